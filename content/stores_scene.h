#pragma once
// The stores: a development scene that drives the embedded advertising network, store and store app
// through the services of the world (app/services.h), as the game does. Buttons show a rewarded or an
// interstitial advert, buy gems or the removal of adverts, ask for a review, an update or the store page,
// and every report is written on the screen. VELORIN_STORES_OPEN (advert, interstitial, purchase, rate,
// update, store) opens one of them by itself as soon as it can, for screenshots.
namespace Engine {
class World;
class GameObject;
}  // namespace Engine

namespace Content {

Engine::GameObject* BuildStoresScene(Engine::World& world);

}  // namespace Content
