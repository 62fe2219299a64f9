#pragma once
// The shop alive: `velorin --scene shop` builds the shop's stage (shop_stage.h) on the world's store
// services over a sky with the rocket, with a made-up player (1200 gems, a few offers; nothing of it is
// saved) and tours the screens: the shop (from 0.5 s), a payment for its pack (3 s, confirmed at 5 s, the
// gems flying to the counter), the sale (9 s), one skin bought and equipped (14 s, 17 s), gems for an
// advert (21 s) and the advert itself (23 s, played to its end). A touch or a click stops the tour where it
// is. VELORIN_SHOP_OPEN (shop, sale, offer, watch, advert, purchase, rate) opens only that screen, for
// screenshots.
namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Content {

Engine::GameObject* BuildShopScene(Engine::World& world);

}  // namespace Content
