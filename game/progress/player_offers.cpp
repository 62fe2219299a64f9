// Offers: the record holds one UTF-16 code unit per owned and per equipped offer id. Ids below 20 are
// trails, ids above 20 skins; one of each is equipped.
#include <cassert>

#include "game/progress/player.h"

namespace Velorin {
namespace {

// Both comparisons with it are strict, so id 20 itself falls in neither class.
constexpr int32_t kClassLimit = 20;

char16_t Unit(int32_t offerId) {
    assert(offerId > 0 && offerId <= 0xFFFF && "an offer id is one UTF-16 code unit");
    return static_cast<char16_t>(offerId);
}

bool SameClass(int32_t a, int32_t b) { return (a < kClassLimit && b < kClassLimit) || (a > kClassLimit && b > kClassLimit); }

// Gives the first id of the wanted class in stored order, or -1 without a record or when none of
// that class is equipped.
int32_t FirstEquiped(const Data::PlayerData* data, bool trail) {
    if (!data || !data->equiped) return -1;
    for (char16_t unit : *data->equiped)
        if (trail ? unit < kClassLimit : unit > kClassLimit) return unit;
    return -1;
}

}  // namespace

void Player::Buy(int32_t offerId, int32_t price) {
    auto data = GetData();
    if (!data) return;
    char16_t unit = Unit(offerId);
    if (data->gems >= price) {
        // value_or hands back a copy, so emplace can replace the optional's own string with it; an
        // absent list becomes an empty one.
        std::u16string& bought = data->bought.emplace(data->bought.value_or(u""));
        if (bought.find(unit) == std::u16string::npos) bought += unit;
        if (price > 0) {
            LogEvent("spend_virtual_currency", {{"item_name", std::to_string(offerId)}, {"value", std::to_string(price)}});
            data->gems -= price;
            GemsChanged.Invoke(data->gems);
        }
    }
    UploadProfile();
    Bought.Invoke(int64_t{offerId});
}

void Player::Equip(int32_t offerId) {
    auto data = GetData();
    if (!data) return;
    char16_t unit = Unit(offerId);
    std::u16string& equiped = data->equiped.emplace(data->equiped.value_or(u""));
    // The former id of the same class goes before the new one is added: with 1 and 21 equipped,
    // Equip(22) leaves 1 and 22.
    std::erase_if(equiped, [offerId](char16_t other) { return SameClass(other, offerId); });
    equiped += unit;
    UploadProfile();
    Equiped.Invoke(int64_t{offerId});
}

bool Player::IsBought(int32_t offerId) const {
    auto data = GetData();
    return data && data->bought && data->bought->find(Unit(offerId)) != std::u16string::npos;
}

bool Player::IsEquiped(int32_t offerId) const {
    auto data = GetData();
    return data && data->equiped && data->equiped->find(Unit(offerId)) != std::u16string::npos;
}

int32_t Player::GetSkinId() const { return FirstEquiped(GetData().get(), false); }
int32_t Player::GetTrailId() const { return FirstEquiped(GetData().get(), true); }

void Player::FillEmptyOfferIds() {
    auto data = GetData();
    if (!data) return;
    // A price of 0 passes the gem check at a balance of zero and skips the spending event. The
    // list holds one trail and three skins, so both ids equipped below are owned. Each list is
    // filled only while empty, so a later call keeps the player's choice.
    if (data->bought.value_or(u"").empty())
        for (int32_t id : {1, 21, 22, 25}) Buy(id, 0);
    if (data->equiped.value_or(u"").empty()) {
        Equip(1);
        Equip(21);
    }
}

}  // namespace Velorin
