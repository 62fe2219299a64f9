#pragma once
// One country board in the countries list: its flag, its code and its number of players.
#include <functional>
#include <string>

#include "game/item.h"
#include "game/online/rating_data.h"

namespace Engine {
class Image;
class Label;
}  // namespace Engine
namespace Framework {
class Sprites;
}

namespace Velorin {

class CountryItem : public Item {
public:
    using Clicked = std::function<void(const std::string& name)>;

    // Template data, in the row's own tree.
    Engine::Image* flagImage = nullptr;
    Engine::Label* nameLabel = nullptr;
    Engine::Label* sizeLabel = nullptr;

    Data::CountryInfo info;

    void Init(Framework::Sprites* flagSet, const Data::CountryInfo& country, Clicked onClicked);

protected:
    void Awake() override;

private:
    Clicked clicked_;
};

}  // namespace Velorin
