// The rocket HUD's offer strip: rockets and trails in two tabs, tried on by a tap, bought and equipped
// through the player; each tab keeps its place and selection while the strip is open.
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/effect.h"
#include "framework/items.h"
#include "framework/pool.h"
#include "framework/scroll_roller.h"
#include "game/monetization/offer_actions.h"
#include "game/monetization/offer_item.h"
#include "game/progress/player.h"
#include "game/run/param.h"
#include "game/screens/rocket_hud.h"
#include "platform/localization.h"

namespace Velorin {

// Copies the matching offers, and their places in the result become the strip's cell indexes: ids
// 25, 7 and 31 give tab 0 the cells 0 (id 25) and 1 (id 31). An offer with id 20 lands in neither
// tab.
std::vector<Data::OfferData> RocketHUD::TabOffers(const std::vector<Data::OfferData>& all, int32_t index) {
    std::vector<Data::OfferData> out;
    for (const Data::OfferData& offer : all)
        if (index == 0 ? offer.id > 20 : offer.id < 20) out.push_back(offer);
    return out;
}

float RocketHUD::ParamValue(const Data::ParamsData& p, const std::string& id) {
    const std::pair<const char*, float> values[] = {{"h", p.health},   {"s", p.maxSpeed},   {"a", p.acceleration},
                                                    {"t", p.turn},     {"r", p.reaper},     {"b", p.bullet},
                                                    {"sw", p.shockWave}, {"f", p.forsage}, {"sm", p.slowMotion},
                                                    {"sh", p.shield}};
    // id is a std::string, so the comparison with key is by characters and not by pointer.
    for (auto& [key, value] : values)
        if (id == key) return value;
    return 0;
}

// A null offer, or one without multipliers, leaves that side of the bars as it was. Callers use
// this to change one side only: a tap passes just the possible offer, an equip just the current
// one.
void RocketHUD::SetParameters(const Data::OfferData* current, const Data::OfferData* possible, bool flush) {
    for (Param* bar : parameters) {
        if (current && current->prms) bar->SetCurrent(ParamValue(*current->prms, bar->Id()));
        if (possible && possible->prms) bar->SetPossible(ParamValue(*possible->prms, bar->Id()));
        if (flush) bar->Flush();
    }
}

// The pointer leads into the list that offers() returned, so it is good only while that list stays
// unchanged; use it at once and don't store it.
const Data::OfferData* RocketHUD::WornRocket() const {
    const std::vector<Data::OfferData>* all = offers ? offers() : nullptr;
    const Player* p = player.Get();
    if (!all || !p) return nullptr;
    for (const Data::OfferData& offer : *all)
        if (offer.id > 20 && p->IsEquiped(offer.id)) return &offer;
    return nullptr;
}

void RocketHUD::StripOpened(bool open) {
    // Opening or closing, the cells' effects go back: a closed strip's cells leave the screen.
    ReturnCellEffects();
    if (open) {
        normalizedPositions[0] = normalizedPositions[1] = {};
        smoothWaveForSkins = smoothWaveForTrails = true;
        // With no tab open, SelectTab skips its saving step; otherwise it could store an old
        // scroll place over the positions just zeroed.
        tab = -1;
        SelectTab(0);
        return;
    }
    if (offersItems) offersItems->Wave(0, {}, {}, true);
    tab = -1;
    selected = -1;
}

void RocketHUD::SelectTab(int32_t index) {
    if (index < 0 || index > 1) return;
    // True only when the other tab is open, so a fresh strip (tab -1) saves nothing. The saving
    // must come before FillOffers, which sets selected to -1 and replaces the cells.
    if (tab == 1 - index) {
        if (offersScrollRect) normalizedPositions[tab] = offersScrollRect->normalizedPosition();
        selectedIndexes[tab] = selected;
    }
    tab = index;
    for (int32_t i = 0; i < 2; ++i)
        if (Framework::Button* b = tabButtons[i]) {
            b->Selected = i == index;
            b->SetState(i == index ? "Selected" : "Normal");
        }
    FillOffers(index);
}

void RocketHUD::FillOffers(int32_t index) {
    selected = -1;
    // The effects are children of the cells, so they go back to the pool before Wave replaces
    // those cells.
    ReturnCellEffects();
    const std::vector<Data::OfferData>* all = offers ? offers() : nullptr;
    if (!offersItems || !all) return;
    // One subscription serves every later fill; a second would run PrepareCell twice for a cell
    // and double its handlers. It is made before the first Wave so that the first cells are heard
    // too.
    if (!cellsHeard_) {
        cellsHeard_ = true;
        offersItems->ItemPreparing.Subscribe(
            [this](int, Framework::Poolable* p) {
                if (auto* cell = dynamic_cast<OfferItem*>(p)) PrepareCell(*cell);
            },
            this);
    }
    const std::vector<Data::OfferData> list = TabOffers(*all, index);
    bool& smoothWave = index == 0 ? smoothWaveForSkins : smoothWaveForTrails;
    const Player* p = player.Get();
    int32_t equipped = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (p && p->IsEquiped(list[i].id)) equipped = static_cast<int32_t>(i);
    if (parametersGo) parametersGo->SetActive(index == 0);
    if (equipped >= 0) {
        SetName(list[equipped]);
        if (list[equipped].prms) SetParameters(&list[equipped], nullptr, true);
    }
    // The first fill of a tab after opening selects the worn offer, or nothing (-1) when none is
    // worn; later fills restore the stored selection. With the rocket in cell 3 worn, the strip
    // opens on 3; pick 5, visit the trails and come back, and 5 is selected again.
    const int32_t wanted = smoothWave ? equipped : selectedIndexes[index];
    const bool rollToEquipped = smoothWave;
    // smoothWave is a reference, so this spends the flag of this tab alone. rollToEquipped keeps
    // the old value for the roll at the end.
    smoothWave = false;
    offersItems->Wave(
        static_cast<int>(list.size()),
        [list](int i, Framework::Poolable* poolable) {
            if (auto* cell = dynamic_cast<OfferItem*>(poolable)) cell->Init(i, list[static_cast<size_t>(i)]);
        },
        {}, true);
    // Place and selection follow Wave because both apply to the new cells; Select looks its cell
    // up in them.
    if (offersScrollRect) offersScrollRect->SetNormalizedPosition(normalizedPositions[index]);
    Select(wanted);
    // A fresh strip rolls to what the player wears.
    if (rollToEquipped && equipped >= 0) RollTo(equipped);
}

void RocketHUD::PrepareCell(OfferItem& cell) {
    cell.Clicked.Subscribe(
        [this](int32_t i, const Data::OfferData& offer) {
            SetName(offer);
            Select(i);
            RollTo(i);
            Try.Invoke(offer.id);
            // A trail changes nothing of the rocket: the bars show the rocket worn.
            SetParameters(nullptr, offer.id > 20 ? &offer : WornRocket(), false);
        },
        this);
    cell.Buy.Subscribe(
        [this](int32_t i, const Data::OfferData& offer) {
            RollTo(i);
            Buy.Invoke(offer.id);
            if (Player* p = player.Get()) BuyOffer(*p, offer);
            RecomputeStages();
            PutCellEffect("Bought", boughtEffect, i);
            Select(i);
        },
        this);
    cell.Equip.Subscribe(
        [this](int32_t i, const Data::OfferData& offer, bool bought) {
            RollTo(i);
            Equip.Invoke(offer.id);
            if (Player* p = player.Get()) EquipOffer(*p, offer);
            // The rocket put on becomes the bars' current side; without flush they are not made to
            // jump there.
            if (offer.id > 20) SetParameters(&offer, nullptr, false);
            RecomputeStages();
            // Just bought: its "Bought" effect says enough.
            if (!bought) PutCellEffect("Equiped", equipedEffect, i);
            Select(i);
        },
        this);
}

// Null for an index out of range, -1 included, so callers may pass selected or an unchecked index
// and test only the result.
OfferItem* RocketHUD::Cell(int32_t index) const {
    if (!offersItems || index < 0 || index >= offersItems->Count()) return nullptr;
    return dynamic_cast<OfferItem*>(offersItems->GetAt(index));
}

// The buy and equip handlers call this before Select, which picks the buttons to show from the
// cells' stages; in the other order they would follow the old stage.
void RocketHUD::RecomputeStages() {
    if (!offersItems) return;
    for (int i = 0; i < offersItems->Count(); ++i)
        if (OfferItem* cell = Cell(i)) cell->ComputeStage();
}

// The slot is emptied first, so at most one effect of a kind is tracked, and the slot stays empty
// when the cell, the pool or the named family is missing.
void RocketHUD::PutCellEffect(const char* name, Engine::Handle<Framework::Effect>& slot, int32_t index) {
    ReturnCellEffect(slot);
    OfferItem* cell = Cell(index);
    Framework::Pool* p = pool.Get();
    if (!cell || !p || !p->familyByName.count(name)) return;
    // On the cell, so that it rolls with the strip; the pool takes it back from there.
    auto* effect = p->Get<Framework::Effect>(name, false, &cell->transform());
    if (!effect) return;
    if (auto* rt = effect->GetComponent<Engine::RectTransform>()) {
        // Both anchors in the middle with a zero offset keep the effect centred whatever the
        // cell's size.
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition({});
    }
    slot = effect;
}

void RocketHUD::ReturnCellEffect(Engine::Handle<Framework::Effect>& slot) {
    // One that ended by itself is back in the pool already.
    if (Framework::Effect* e = slot.Get(); e && e->gameObject().activeSelf()) e->Return();
    slot = nullptr;
}

void RocketHUD::ReturnCellEffects() {
    ReturnCellEffect(equipedEffect);
    ReturnCellEffect(boughtEffect);
}

void RocketHUD::ShowBoosterTutorial(int32_t index) {
    boosterTutorialIndex = index;
    ShowBoosterParts(index, false);
}

// The argument's type picks the overload: true shows every part, while 1 shows only the second
// portion.
void RocketHUD::ShowBoosterTutorial(bool on) {
    boosterTutorialIndex = -1;
    ShowBoosterParts(-1, on);
}

void RocketHUD::ShowBoosterParts(int32_t only, bool all) {
    for (size_t i = 0; i < alignPortions.size(); ++i) {
        // A non-negative index overrides all. With three portions, 1 gives off, on, off, and 7
        // turns all three off.
        const bool on = only >= 0 ? static_cast<int32_t>(i) == only : all;
        const AlignPortion& portion = alignPortions[i];
        if (portion.tutorialRoot) portion.tutorialRoot->gameObject().SetActive(on);
        for (Engine::Label* label : {portion.caption, portion.text1})
            if (label) label->gameObject().SetActive(on);
    }
}

void RocketHUD::Select(int32_t index) {
    // An index without a cell becomes -1, which leaves no cell highlighted and hides both the buy
    // and equip buttons.
    selected = Cell(index) ? index : -1;
    if (offersItems)
        for (int i = 0; i < offersItems->Count(); ++i)
            if (OfferItem* cell = Cell(i); cell && cell->button) {
                cell->button->Selected = i == selected;
                cell->button->SetState(i == selected ? "Selected" : "Normal");
            }
    UpdateBuyEquipButton();
}

// The two buttons are never shown together: a Bought cell gets equip, an Equiped one neither, any
// other stage buy. Without a cell both hide and the price keeps its last text.
void RocketHUD::UpdateBuyEquipButton() {
    const OfferItem* cell = Cell(selected);
    const OfferItem::Stage stage = cell ? cell->CurrentStage() : OfferItem::Stage::Undefined;
    if (equipButton) equipButton->gameObject().SetActive(cell && stage == OfferItem::Stage::Bought);
    if (buyButton)
        buyButton->gameObject().SetActive(cell && stage != OfferItem::Stage::Bought && stage != OfferItem::Stage::Equiped);
    if (priceLabel && cell && cell->priceLabel) {
        priceLabel->SetText(cell->priceLabel->text);
        priceLabel->color = cell->priceLabel->color;
    }
}

void RocketHUD::SetName(const Data::OfferData& offer) {
    if (nameLabel) {
        const Platform::Localization* localization = Platform::Localization::Of(world());
        // Id 23 gives the term RocketsNames/Name_23, which is itself shown in quotes when there is
        // no localization.
        const std::string term = Engine::Format("RocketsNames/Name_{0}", offer.id);
        nameLabel->SetText("\"" + (localization ? localization->Translate(term) : term) + "\"");
    }
    if (nameButton) nameButton->Jellify(1);
}

// An index without a cell is ignored, so the right button on an empty strip, which asks for -1,
// does nothing.
void RocketHUD::RollTo(int32_t index, bool instantly) {
    if (offersScrollRoller && Cell(index)) offersScrollRoller->RollFor(index, Framework::ScrollRoller::RollType::Center, instantly);
}

void RocketHUD::OnLeftButtonClick() {
    if (!offersScrollRect) return;
    // The position runs from 0 to 1, and the 0.01 margin counts a strip resting almost at the end
    // as being there.
    if (offersScrollRect->normalizedPosition().x <= 0.01f) offersScrollRect->SetVelocity({400, 0});
    else RollTo(0);
}

void RocketHUD::OnRightButtonClick() {
    if (!offersScrollRect || !offersItems) return;
    if (offersScrollRect->normalizedPosition().x >= 0.99f) offersScrollRect->SetVelocity({-400, 0});
    else RollTo(offersItems->Count() - 1);
}

// Buy and equip make the same call on the selected cell, which is not told which button was
// pressed.
void RocketHUD::OnBuyButtonClick() {
    if (OfferItem* cell = Cell(selected)) cell->RepeatedClick();
}

void RocketHUD::OnEquipButtonClick() {
    if (OfferItem* cell = Cell(selected)) cell->RepeatedClick();
}

}  // namespace Velorin
