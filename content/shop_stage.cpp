/*
 * Assembles, in code, the player, store services, pools and screen that the shop's popups work
 * with. Objects with wiring to do are created inactive, registered by name in one scene, and
 * switched on only after that scene has gone to the director, so nothing wakes half built. The
 * balance tree comes from the caller; ShippedBalance reads it from the data folder or falls back
 * to a small built-in one. The gem counter is built on the lower canvas and bound to the player
 * and the popups once both exist.
 */
#include "content/shop_stage.h"

#include <string>

#include "content/art/art.h"
#include "content/message_templates.h"
#include "content/monetization_objects.h"
#include "content/popups.h"
#include "content/shop_looks.h"
#include "content/sprite_sets.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/director.h"
#include "framework/pool.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/monetization/advertiser.h"
#include "game/monetization/purchaser.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "game/screens/gems.h"
#include "game/screens/gems_effect.h"
#include "game/screens/ordered_messages_advanced.h"

namespace Content {
namespace {

namespace Ui = Engine::Ui;
using Engine::RectTransform;

// Both canvases are laid out against this portrait size, so the positions and sizes below are in
// its units, not in screen pixels.
constexpr Engine::Vector2 kReference{1080, 1920};
constexpr int kHudOrder = 10;    // under the popups (50)
constexpr int kAboveOrder = 60;  // over them, under the curtain

}  // namespace

// The gem counter at the top right: a panel with the gem and the count, and the layer its gems fly in.
Velorin::Gems* BuildGems(RectTransform& hud, RectTransform& above) {
    RectTransform* root = Ui::CreateRect("Gems", &hud, {1, 1}, {-190, -90}, {300, 110});
    // Switched off while it is wired: Gems must not wake before its panel, label and flight layer
    // are set.
    root->gameObject().SetActive(false);
    auto* gems = root->gameObject().AddComponent<Velorin::Gems>();
    gems->panel = Ui::CreateRect("Panel", root, {0.5f, 0.5f}, {}, {260, 96});
    Ui::AddImage(*gems->panel, Shop::Panel({260, 96}, 48, Shop::kRowTop, Shop::kRowBottom, Shop::kGold));
    gems->button = gems->panel->gameObject().AddComponent<Framework::Button>();
    Shop::AddPicture(*gems->panel, "Gem", {-90, 0}, {80, 80}, Art::Get("Icons", "Gem"));
    gems->label = Shop::AddText(*gems->panel, "Count", {30, 0}, {180, 90}, "0", 52, Shop::kGold, true);
    gems->widthPerCharacter = 14;
    RectTransform* flight = Ui::CreateRect("Flight", root, {0.5f, 0.5f}, {}, kReference);
    // The same holds for the effect, which needs its sprite before it wakes. Switching the layer
    // back on below has no effect yet, because the root above it is still off; both come alive
    // with the root.
    flight->gameObject().SetActive(false);
    gems->gemsEffect = flight->gameObject().AddComponent<Velorin::GemsEffect>();
    gems->gemsEffect->gemSprite = Art::Get("Icons", "Gem");
    flight->gameObject().SetActive(true);
    // The counter sits on the HUD canvas (10), which the popups (50) cover; this canvas (60) is
    // the place where it can show over them.
    gems->aboveParent = &above.gameObject();
    gems->raisingPopups = {"Victory", "Calendar", "Sale", "Shop", "WatchAds"};
    root->gameObject().SetActive(true);
    return gems;
}

namespace {

std::shared_ptr<Velorin::Data::BalanceData> FallbackTree() {
    auto tree = std::make_shared<Velorin::Data::BalanceData>();
    tree->shop = {{"gems5000", 5000}};
    tree->store = {{1, 30, 0}};
    tree->offers = {{1, 0, 1, false, {}},    {2, 150, 2, false, {}},  {21, 0, 1, false, {}},
                    {22, 150, 1, false, {}}, {23, 250, 2, false, {}}, {24, 400, 2, false, {}},
                    {28, 2000, 4, true, {}}};
    return tree;
}

}  // namespace

std::shared_ptr<Velorin::Data::BalanceData> ShippedBalance(Engine::World& world) {
    // Without a text, error stays empty and the warning gives no reason; a text that does not
    // parse adds the parser's message. The tree that failed to parse is dropped, so no half-read
    // values mix with the fallback.
    std::optional<std::string> text = world.resources().LoadText("balance/balance.json");
    auto tree = std::make_shared<Velorin::Data::BalanceData>();
    std::string error;
    if (text && Velorin::Data::FromJson(*text, *tree, error)) return tree;
    Engine::Log::Warning("[Shop] The readable balance is not here" +
                         (error.empty() ? std::string() : ": " + error) +
                         "; a small tree of its own stands in");
    return FallbackTree();
}

ShopStage BuildShopStage(Engine::World& world, Engine::Transform* parent,
                         std::shared_ptr<const Velorin::Data::BalanceData> tree,
                         const std::function<void(Velorin::Player&)>& configurePlayer) {
    ShopStage stage;
    stage.director = world.CreateObject("Director", parent)->AddComponent<Framework::Director>();
    auto scene = std::make_unique<Framework::Director::Scene>();
    // Creates an object under parent and registers it under the same name. It writes through
    // scene, which is moved to the director further down, so it must not be called after that.
    auto object = [&](const char* name, bool active = true) {
        Engine::GameObject* go = world.CreateObject(name, parent, active);
        scene->SetObject(name, go);
        return go;
    };

    // Nothing in this function switches the balance on; the player gets a direct pointer to it
    // instead.
    stage.balance = object("Balance", false)->AddComponent<Velorin::Balance>();
    stage.balance->balanceData = std::move(tree);

    Engine::GameObject* playerGo = object("Player", false);
    stage.player = playerGo->AddComponent<Velorin::Player>();
    stage.player->balance = stage.balance;

    for (const char* set : {"Offers", "Icons"}) BuildSpriteSet(*object(set), set);

    RegisterMessageTemplates(world);
    Engine::GameObject* messagesGo = object("Messages", false);
    BuildMessagesPool(*messagesGo);
    stage.messages = messagesGo->GetComponent<Framework::Pool>();

    RectTransform* hud = Ui::CreateCanvas(world, "HUD", parent, kReference, 0.5f, kHudOrder);
    RectTransform* above = Ui::CreateCanvas(world, "AbovePopups", parent, kReference, 0.5f, kAboveOrder);
    stage.hud = hud;
    // Hung from the top middle of the upper canvas, so that messages stay readable while a popup
    // is open.
    RectTransform* column = Ui::CreateRect("GlobalOma", above, {0.5f, 1}, {0, -330}, {900, 400});
    column->gameObject().tag = "GlobalOma";
    column->gameObject().AddComponent<Velorin::OrderedMessagesAdvanced>();
    stage.gems = BuildGems(*hud, *above);

    RegisterPopupTemplates(world);
    Engine::GameObject* popupsGo = object("Popups", false);
    BuildPopupsPool(*popupsGo);
    stage.popups = popupsGo->GetComponent<Framework::Pool>();

    Engine::GameObject* purchaserGo = object("Purchaser", false);
    BuildPurchaser(*purchaserGo);
    stage.purchaser = purchaserGo->GetComponent<Velorin::Purchaser>();
    Engine::GameObject* advertiserGo = object("Advertiser", false);
    BuildAdvertiser(*advertiserGo);
    stage.advertiser = advertiserGo->GetComponent<Velorin::Advertiser>();

    // The scene must be complete here: scene is empty after the move, and the objects switched on
    // below may look for one another through the director.
    stage.director->scenes.emplace_back("System", std::move(scene));
    if (configurePlayer) {
        configurePlayer(*stage.player);
        playerGo->SetActive(true);
    } else {
        stage.player->profile = std::make_shared<Velorin::PlayerProfile>();
        auto record = std::make_shared<Velorin::Data::PlayerData>();
        record->gems = 1200;
        record->totalScore = 4200;
        // The numbers are stored as character codes, one per element: four elements with the
        // values 1, 21, 22 and 25, not digits. What is equipped is also among what is bought.
        record->bought = std::u16string{1, 21, 22, 25};
        record->equiped = std::u16string{1, 21};
        stage.player->profile->playerData = record;
    }
    // Comes after both branches, when the player has been set up one way or the other.
    stage.gems->Bind(stage.player, stage.popups, nullptr);
    messagesGo->SetActive(true);
    popupsGo->SetActive(true);
    advertiserGo->SetActive(true);
    purchaserGo->SetActive(true);
    // What the director's enabling of the stage does for the purchaser.
    stage.purchaser->Init(stage.director);
    // Init has to come first, as it hands over the director; the enabling call comes last, when
    // the purchaser is fully connected.
    stage.purchaser->InjectDependencies();
    stage.purchaser->OnEnabledInStage();
    return stage;
}

}  // namespace Content
