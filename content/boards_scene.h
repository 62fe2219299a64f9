#pragma once
// The board screens alive: the development scene "boards" (`velorin --scene boards`) runs a backend in
// memory, fills its boards with made-up players (a season of results, three past days with cups) and tours
// the screens: the world rating scrolled to the own row (from 0 s), the country board (5 s), the countries
// (9 s), yesterday's pedestal (13 s) and the gem calendar of day 9 (18 s). A touch or a click stops the
// tour where it is. Nothing is written to the player's folder.
//
// What the popups stand on is built the way the "System" scene holds it (BuildBoardsStage), so tests use
// the same stage with functions of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/data/player_data.h"
#include "platform/cloud/functions.h"

namespace Engine {
class GameObject;
class MainThreadQueue;
class Transform;
class World;
}  // namespace Engine
namespace Framework {
class Director;
class Pool;
}  // namespace Framework
namespace Server {
class Backend;
}
namespace Velorin {
class Balance;
class Player;
namespace Data {
struct BalanceData;
}
}  // namespace Velorin

namespace Content {

struct BoardsStage {
    Framework::Director* director = nullptr;
    Velorin::Balance* balance = nullptr;
    Velorin::Player* player = nullptr;
    Framework::Pool* popups = nullptr;
};

// Under parent: a director whose scene holds the "Balance" (this tree), the "Player" (this account and
// record, kept in memory: the player object never wakes, so it reads and writes no file), the sprite sets
// and the "Popups" pool. The world's cloud services must be registered before.
BoardsStage BuildBoardsStage(Engine::World& world, Engine::Transform* parent,
                             std::shared_ptr<const Velorin::Data::BalanceData> tree, const std::string& uid,
                             const Velorin::Data::PlayerData& record);

// The cloud functions of a backend in this process, called as one player: each call is answered at once
// by the backend and the answer posted to the main-thread queue.
class BackendFunctions : public Platform::Functions {
public:
    BackendFunctions(Server::Backend& backend, Engine::MainThreadQueue& mainThread, std::string uid)
        : backend_(backend), mainThread_(mainThread), uid_(std::move(uid)) {}
    void Call(const std::string& name, const std::string& dataJson,
              std::function<void(const Platform::Answer<std::string>&)> done) override;

private:
    Server::Backend& backend_;
    Engine::MainThreadQueue& mainThread_;
    std::string uid_;
};

Engine::GameObject* BuildBoardsScene(Engine::World& world);

}  // namespace Content
