#pragma once
// The result scene (velorin --scene victory): the game as it starts, on the player's data folder; the
// scene taps Play itself and ends the first run with a made-up result (180 plasma in 1:23.40, a total of
// 2300 before it: two gems, a full bar to the next map, level 9 on its way to 10), so the real result
// popup comes out and the run is reported to the ratings. Once every bubble is out, answers of made-up
// rivals follow the real ones: the world's place #5 up from #12, the country's #7 kept, today's "---".
namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Content {

Engine::GameObject* BuildVictoryScene(Engine::World& world);

}  // namespace Content
