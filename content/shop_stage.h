#pragma once
// What the shop's popups stand on, built the way the "System" scene holds it: a director whose scene has
// the "Balance", the "Player", the "Purchaser", the "Advertiser", the "Popups" and "Messages" pools and
// the sprite sets, and a screen with the gem counter and the global message column over a starry sky.
// The development scene "shop" (shop_scene.h) and the tests use it with the world's store services.
#include <functional>
#include <memory>

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
class World;
}  // namespace Engine
namespace Framework {
class Director;
class Pool;
}  // namespace Framework
namespace Velorin {
class Advertiser;
class Balance;
class Gems;
class Player;
class Purchaser;
namespace Data {
struct BalanceData;
}
}  // namespace Velorin

namespace Content {

// The gem counter at the top right of hud: a panel with the gem and the count; its gems fly in above.
Velorin::Gems* BuildGems(Engine::RectTransform& hud, Engine::RectTransform& above);

struct ShopStage {
    Framework::Director* director = nullptr;
    Velorin::Balance* balance = nullptr;
    Velorin::Player* player = nullptr;
    Velorin::Purchaser* purchaser = nullptr;
    Velorin::Advertiser* advertiser = nullptr;
    Framework::Pool* popups = nullptr;
    Framework::Pool* messages = nullptr;
    Velorin::Gems* gems = nullptr;
    Engine::RectTransform* hud = nullptr;  // the screen under the popups
};

// Under parent, with this balance tree. configurePlayer runs on the player before it wakes (a test sets
// its clock and folder there); without it the player does not wake and keeps an in-memory record that
// is never saved. The purchaser is initialized at once (as when the stage is enabled).
ShopStage BuildShopStage(Engine::World& world, Engine::Transform* parent,
                         std::shared_ptr<const Velorin::Data::BalanceData> tree,
                         const std::function<void(Velorin::Player&)>& configurePlayer = {});

// The shipped balance tree, read from the source of the data folder; an empty tree (with a line) when
// it cannot be read.
std::shared_ptr<Velorin::Data::BalanceData> ShippedBalance(Engine::World& world);

}  // namespace Content
