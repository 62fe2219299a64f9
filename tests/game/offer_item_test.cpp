// Offer cells: the stage of an offer for this player, how it shows, what taps on it ask for; and what the
// list does with the requests.
#include "game/monetization/offer_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/button.h"
#include "framework/pool.h"
#include "framework/sprites.h"
#include "game/monetization/offer_actions.h"
#include "game/progress/player.h"
#include "player_fixture.h"

namespace {

using Stage = Velorin::OfferItem::Stage;
using Velorin::Data::OfferData;

// One offer cell wired to a new player, a sprite set and a popup pool. What the cell asks for is
// written to `events` as text such as "buy 5:24", the cell's index and the offer's id, so a test
// can compare a whole sequence at once.
class OfferItemTest : public ::testing::Test {
protected:
    OfferItemTest() {
        player = w.MakePlayer();  // a new player owns 1, 21, 22 and 25 and wears 1 and 21
        // The set, the pool and the cell are each created inactive and filled before
        // SetActive(true), so they wake with their references in place.
        Engine::GameObject* setGo = w.world.CreateObject("Offers", nullptr, false);
        sprites = setGo->AddComponent<Framework::Sprites>();
        for (int id : {2, 21, 24, 28})
            sprites->spritesConfigs.push_back(
                {std::to_string(id), Engine::Sprite::Create(std::to_string(id), {}, 1, {})});
        setGo->SetActive(true);
        Engine::GameObject* poolGo = w.world.CreateObject("Popups", nullptr, false);
        popups = poolGo->AddComponent<Framework::Pool>();
        // The pool is given the address of `sale`, which is declared further down but already
        // built: members are initialized before the constructor's body runs.
        popups->objectsConfigs.push_back({"Sale", &sale, 1, false, "Self", false});
        poolGo->SetActive(true);

        Engine::GameObject* go = w.world.CreateObject("Cell", nullptr, false);
        button = go->AddComponent<Framework::Button>();
        cell = go->AddComponent<Velorin::OfferItem>();
        cell->iconImage = w.world.CreateObject("Icon", &go->transform())->AddComponent<Engine::Image>();
        cell->priceLabel = w.world.CreateObject("Price", &go->transform())->AddComponent<Engine::Label>();
        // A colour of the label's own, so the stage table can tell it from notEnoughColor and see
        // it come back after an offer that was too dear.
        cell->priceLabel->color = Engine::Color::FromBytes(10, 200, 10);
        cell->equipedGo = w.world.CreateObject("Equiped", &go->transform());
        cell->player = player;
        cell->offers = sprites;
        cell->popups = popups;
        go->SetActive(true);
        cell->Clicked.Subscribe([this](int32_t i, const OfferData& o) { Note("clicked", i, o); });
        cell->Buy.Subscribe([this](int32_t i, const OfferData& o) { Note("buy", i, o); });
        // `bought` tells an equip that follows a purchase from one of an offer the player already
        // had.
        cell->Equip.Subscribe([this](int32_t i, const OfferData& o, bool bought) {
            Note(bought ? "equip bought" : "equip", i, o);
        });
    }
    void Note(const char* what, int32_t index, const OfferData& o) {
        events.push_back(std::string(what) + " " + std::to_string(index) + ":" + std::to_string(o.id));
    }
    void SetGems(int64_t gems) { player->GetData()->gems = gems; }
    // A press and release of the cell's button, as a finger makes them.
    void Tap() {
        // The order matters: the press has to come before the click, because the cell remembers
        // whether it was selected when pressed and OnButtonClick acts on that. The release goes
        // back to the state the Selected flag asks for.
        button->SetState("Pressed");
        button->SetState(button->Selected ? "Selected" : "Normal");
        cell->OnButtonClick();
    }
    // Sets the flag as well as the state, since Tap reads the flag to choose the state after its
    // release.
    void Select() {
        button->Selected = true;
        button->SetState("Selected");
    }

    Testing::PlayerWorld w;
    Engine::Template sale{"Sale", false,
                          [](Engine::GameObject& go) { go.AddComponent<Framework::Poolable>(); }};
    Framework::Sprites* sprites = nullptr;
    Framework::Pool* popups = nullptr;
    Framework::Button* button = nullptr;
    Velorin::OfferItem* cell = nullptr;
    Velorin::Player* player = nullptr;
    std::vector<std::string> events;
};

TEST_F(OfferItemTest, TheStageFollowsWhatThePlayerOwnsWearsAndCanAfford) {
    // The rows go through the same cell one after another, so Init also has to undo what the row
    // before left: text, colour, alternative state, saturation and mark. Offer 24 costs 400, so
    // 399 gems give Buyable_NotEnough and 400 give Buyable_Enough. Offer 28 stays ComingSoon
    // although 5000 gems would cover its 2000.
    struct Case {
        OfferData offer;
        int64_t gems;
        Stage stage;
        const char* price;
        bool notEnoughColour;
        const char* alt;
        float saturation;
        bool equipedMark;
    } cases[] = {
        {{21, 0, 1, false, {}}, 0, Stage::Equiped, "", false, "Equiped", 1, true},
        {{22, 150, 1, false, {}}, 0, Stage::Bought, "", false, "", 1, false},
        {{24, 400, 2, false, {}},
         399,
         Stage::Buyable_NotEnough,
         "400<sprite=\"Gem\" index=0>",
         true,
         "Unbought",
         0,
         false},
        {{24, 400, 2, false, {}},
         400,
         Stage::Buyable_Enough,
         "400<sprite=\"Gem\" index=0>",
         false,
         "Unbought",
         0,
         false},
        {{28, 2000, 4, true, {}}, 5000, Stage::ComingSoon, "Coming soon", false, "Unbought", 0, false},
    };
    for (const Case& c : cases) {
        SetGems(c.gems);
        cell->Init(3, c.offer);
        std::string what =
            "offer " + std::to_string(c.offer.id) + " with " + std::to_string(c.gems) + " gems";
        EXPECT_EQ(cell->CurrentStage(), c.stage) << what;
        EXPECT_EQ(cell->priceLabel->text, c.price) << what;
        EXPECT_EQ(cell->GetPriceLabelText(), c.price) << what;
        EXPECT_EQ(cell->priceLabel->color == cell->notEnoughColor, c.notEnoughColour) << what;
        EXPECT_EQ(button->Alt(), c.alt) << what;
        // The fallback of -1 keeps a material without the property from passing for a grey one,
        // which has 0.
        EXPECT_EQ(cell->iconImage->material->GetFloat("_Saturation", -1), c.saturation) << what;
        EXPECT_EQ(cell->equipedGo->activeSelf(), c.equipedMark) << what;
        EXPECT_EQ(cell->IsEquiped(), c.stage == Stage::Equiped) << what;
    }
    // The cell still holds the last row's offer.
    EXPECT_EQ(cell->iconImage->sprite, sprites->Get("28")) << "the icon named by the id";
}

TEST_F(OfferItemTest, IdsBelowTwentyAreTrailsTheOthersSkins) {
    using Type = Velorin::OfferItem::OfferType;
    // 19 and 20 are the two sides of the border.
    for (auto [id, type] :
         {std::pair{1, Type::Trail}, {19, Type::Trail}, {20, Type::Skin}, {21, Type::Skin}}) {
        cell->Init(0, {id, 0, 1, false, {}});
        EXPECT_EQ(cell->offerType, type) << id;
    }
}

TEST_F(OfferItemTest, EachCellGreysItsOwnIcon) {
    Engine::GameObject* go = w.world.CreateObject("Other", nullptr, false);
    go->AddComponent<Framework::Button>();
    auto* other = go->AddComponent<Velorin::OfferItem>();
    other->iconImage = w.world.CreateObject("Icon", &go->transform())->AddComponent<Engine::Image>();
    other->iconImage->material = cell->iconImage->material;  // as a template shares it
    other->player = player;
    go->SetActive(true);
    cell->Init(0, {21, 0, 1, false, {}});
    // Offer 24 is not owned and turns grey after the first cell was drawn in full colour. If both
    // still used one material, this call would set the first cell's saturation to 0 as well.
    other->Init(1, {24, 400, 2, false, {}});
    EXPECT_NE(other->iconImage->material, cell->iconImage->material);
    EXPECT_EQ(cell->iconImage->material->GetFloat("_Saturation", -1), 1);
}

// The first tap raises only Clicked, whatever the stage. The second, on the selected cell, raises
// no further Clicked: it buys and equips an affordable offer, opens the "Sale" popup when gems are
// short, equips an owned one, and does nothing for one that is worn or coming soon.
TEST_F(OfferItemTest, AFirstTapTriesTheOfferATapOnTheSelectedCellActsByStage) {
    struct Case {
        OfferData offer;
        int64_t gems;
        std::vector<std::string> events;
        bool saleOpened;
    } cases[] = {
        {{24, 400, 2, false, {}}, 400, {"clicked 5:24", "buy 5:24", "equip bought 5:24"}, false},
        {{24, 400, 2, false, {}}, 10, {"clicked 5:24"}, true},
        {{22, 150, 1, false, {}}, 0, {"clicked 5:22", "equip 5:22"}, false},
        {{21, 0, 1, false, {}}, 0, {"clicked 5:21"}, false},
        {{28, 2000, 4, true, {}}, 9000, {"clicked 5:28"}, false},
    };
    // Buy and Equip are only written down here, so no gems are spent and nothing changes owner
    // between rows.
    for (const Case& c : cases) {
        events.clear();
        // Returns a popup opened by an earlier row; otherwise IsGot would report that one.
        popups->ReturnAll();
        button->Selected = false;
        button->SetState("Normal");
        SetGems(c.gems);
        cell->Init(5, c.offer);
        Tap();
        EXPECT_FALSE(cell->wasSelectedBeforePressed);
        Select();  // the list selects the tried cell
        Tap();
        EXPECT_TRUE(cell->wasSelectedBeforePressed);
        EXPECT_EQ(events, c.events) << c.offer.id;
        EXPECT_EQ(popups->IsGot("Sale"), c.saleOpened) << c.offer.id;
    }
    events.clear();
    // Equips without a tap and whatever the stage: the cell still holds offer 28, which is coming
    // soon, and the event says bought.
    cell->EquipManually();
    EXPECT_EQ(events, (std::vector<std::string>{"equip bought 5:28"}));
}

TEST_F(OfferItemTest, TheListBuysAndEquipsThroughThePlayerAndSaves) {
    SetGems(1000);
    OfferData offer{24, 400, 2, false, {}};
    // Buying comes first because EquipOffer puts on only what is owned. The price of 400 leaves
    // 600 of the 1000 gems.
    Velorin::BuyOffer(*player, offer);
    Velorin::EquipOffer(*player, offer);
    EXPECT_EQ(player->GetData()->gems, 600);
    EXPECT_TRUE(player->IsBought(24));
    EXPECT_EQ(player->GetSkinId(), 24);
    // Gems are stored under the key "g" in the saved profile.
    EXPECT_NE(w.ProfileJson().find("\"g\":600"), std::string::npos) << "saved";
    // The stage is worked out anew here from what the player now owns and wears.
    cell->Init(0, offer);
    EXPECT_EQ(cell->CurrentStage(), Stage::Equiped);

    // 1400 is more than the 600 left, so the purchase changes nothing and the equip after it finds
    // an offer that is not owned.
    OfferData dear{27, 1400, 4, false, {}};
    Velorin::BuyOffer(*player, dear);
    Velorin::EquipOffer(*player, dear);
    EXPECT_FALSE(player->IsBought(27)) << "too few gems";
    EXPECT_EQ(player->GetSkinId(), 24) << "what is not bought is not worn";
    EXPECT_EQ(player->GetData()->gems, 600);
}

}  // namespace
