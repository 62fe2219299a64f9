#pragma once
// One gem pack of the shop: its picture (one per place in the list), the gems and the store's price; a
// tap asks for it (Clicked with the gems).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "game/data/offer_data.h"
#include "game/item.h"

namespace Engine {
class Image;
class Label;
struct Sprite;
}  // namespace Engine

namespace Velorin {

class ShopItem : public Item {
public:
    // --- template data (the labels and the icon are parts of the item's own tree) ---
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;  // by place; the last serves the places beyond
    Engine::Image* gemsIcon = nullptr;
    Engine::Label* gemsLabel = nullptr;
    Engine::Label* priceLabel = nullptr;

    int32_t index = 0;
    Data::ShopOfferData shopOfferData;
    Engine::Event<int32_t> Clicked;

    void Init(int32_t index, const Data::ShopOfferData& offer, const std::string& price);
    void OnButtonClick();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Velorin
