/*
 * Builds the start-up popups from a small table of looks and gathers these and the other popup
 * families into one pool. RegisterPopupTemplates stores a builder under a resource path for each
 * look, then lets the board, monetization, profile and victory code add theirs. BuildPopupsPool
 * looks those paths up again while it fills the pool's configuration, so registration has to come
 * first. The hierarchy of a popup is made by BuildPopup, when its template's builder runs on a
 * root object.
 */
#include "content/popups.h"

#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/board_popups.h"
#include "content/monetization_popups.h"
#include "content/profile_popups.h"
#include "content/victory_popup_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/localize.h"
#include "framework/pool.h"
#include "framework/popup_gear.h"
#include "game/popup.h"
#include "platform/localization.h"

namespace Content {
namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::Vector2;
using Result = Framework::PopupGear::Result;
using Side = Framework::PopupGear::Side;

constexpr Vector2 kReference{1080, 1920};
constexpr Vector2 kFormSize{900, 660};
constexpr Vector2 kButtonSize{340, 130};
constexpr Color kAgree = Color::FromBytes(46, 214, 160);
constexpr Color kDecline = Color::FromBytes(112, 120, 168);

struct Answer {
    const char* name;
    const char* term;
    Result result;
    bool agree;  // drawn in the colour of going on
};

// All that differs between the popups of this file; the sizes, the timing and the layout are the
// same for each and sit in BuildPopup.
struct PopupLook {
    const char* name;
    Side from;
    Side to;
    bool agreeMechanic;
    std::vector<Answer> answers;
};

// The name serves as the template's name, as the end of its resource path and as the stem of its
// title and message terms, so renaming a popup here also changes the terms it looks for. The
// answers are laid out from left to right in the order given.
const PopupLook kPopups[] = {
    {"NoServerConnection", Side::Up, Side::Down, false, {{"Retry", "Popups/Retry", Result::Agree, true}}},
    {"Update", Side::Up, Side::Down, false, {{"Ok", "Popups/Ok", Result::Close, true}}},
    {"GDPRCompliance", Side::Left, Side::Right, true,
     {{"Disagree", "Popups/Disagree", Result::Disagree, false}, {"Agree", "Popups/Agree", Result::Agree, true}}},
};

// The label starts empty and gets its words from the Localize component. It takes no touches
// itself, so a caption lying over a button does not catch the tap meant for that button.
Engine::Label* AddText(RectTransform& parent, const char* name, Vector2 position, Vector2 size, const std::string& term,
                       float fontSize, bool bold) {
    RectTransform* rt = Engine::Ui::CreateRect(name, &parent, {0.5f, 0.5f}, position, size);
    Engine::Label* label = Engine::Ui::AddLabel(*rt, "", fontSize, Color::FromBytes(232, 244, 255));
    label->bold = bold;
    label->raycastTarget = false;
    // The term follows the language.
    rt->gameObject().AddComponent<Framework::Localize>()->SetTerm(term);
    return label;
}

// Panels are drawn once and shared by every popup: painting them is the slow part of building one.
std::shared_ptr<Engine::Sprite> FormPanel() {
    static auto panel = Art::MakePanel(static_cast<int>(kFormSize.x), static_cast<int>(kFormSize.y), 48,
                                       Color::FromBytes(38, 44, 92), Color::FromBytes(18, 20, 48),
                                       Color::FromBytes(110, 150, 255));
    return panel;
}

std::shared_ptr<Engine::Sprite> ButtonPanel(bool agree) {
    // The second colour is the face at 60 percent: kAgree (46, 214, 160) gives about (28, 128,
    // 96). Both panels are painted on the first call, whichever one is asked for, and stay for the
    // life of the program.
    auto make = [](Color c) {
        return Art::MakePanel(static_cast<int>(kButtonSize.x), static_cast<int>(kButtonSize.y), 56, c,
                              Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f), Color(1, 1, 1, 0.4f));
    };
    static auto agreeing = make(kAgree);
    static auto declining = make(kDecline);
    return agree ? agreeing : declining;
}

Framework::Button* AddAnswerButton(RectTransform& form, const Answer& answer, Vector2 position) {
    RectTransform* rt = Engine::Ui::CreateRect(answer.name, &form, {0.5f, 0.5f}, position, kButtonSize);
    Engine::Ui::AddImage(*rt, ButtonPanel(answer.agree));
    AddText(*rt, "Caption", {0, 0}, kButtonSize, answer.term, 50, true);
    return rt->gameObject().AddComponent<Framework::Button>();
}

// A dimmed backdrop that takes every touch, and a panel with a title, a message and the answers.
void BuildPopup(Engine::GameObject& root, const PopupLook& look) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->Stretch();
    auto* gear = root.AddComponent<Framework::PopupGear>();
    gear->present = {Engine::AnimationCurve::EaseInOut(0, 0, 1, 1), 0.45f, look.from, true, 0.5f};
    gear->unpresent = {Engine::AnimationCurve::EaseInOut(0, 0, 1, 1), 0.35f, look.to, 0.5f};
    gear->agreeMechanic = look.agreeMechanic;
    root.AddComponent<Velorin::Popup>();

    RectTransform* behind = Engine::Ui::CreateStretched("Behind", rt);
    Engine::Ui::AddImage(*behind, nullptr, Color::FromBytes(4, 6, 16));
    auto* dim = behind->gameObject().AddComponent<Engine::CanvasGroup>();
    dim->alpha = 0.75f;
    dim->blocksRaycasts = false;

    RectTransform* form = Engine::Ui::CreateRect("Form", rt, {0.5f, 0.5f}, {0, 60}, kFormSize);
    Engine::Ui::AddImage(*form, FormPanel());
    form->gameObject().AddComponent<Engine::CanvasGroup>();
    form->gameObject().AddComponent<Framework::Button>();
    // For "Update" this gives the terms "Popups/UpdateTitle" and "Popups/UpdateMessage".
    std::string base = std::string("Popups/") + look.name;
    AddText(*form, "Title", {0, 220}, {800, 110}, base + "Title", 72, true);
    AddText(*form, "Message", {0, 30}, {780, 260}, base + "Message", 46, false);
    float spacing = kButtonSize.x + 60;
    // Centres the row of buttons. The step is 340 + 60 = 400, so one answer stands at x = 0 and
    // two stand at -200 and 200. Two take 740 of the form's 900 units, while three would take 1140
    // and stick out. A look needs at least one answer, since the unsigned size minus one wraps
    // round for an empty list.
    float x = -spacing * static_cast<float>(look.answers.size() - 1) / 2;
    for (const Answer& answer : look.answers) {
        // The gear learns which button gives which result here, so these buttons need no click
        // handler of their own.
        gear->buttons.push_back({answer.name, AddAnswerButton(*form, answer, {x, -220}), answer.result});
        x += spacing;
    }
}

}  // namespace

void RegisterPopupTemplates(Engine::World& world) {
    for (const PopupLook& look : kPopups) {
        // The builder runs later, after this loop has ended. It keeps a pointer to the table's
        // entry, which is valid because kPopups lives as long as the program.
        const PopupLook* l = &look;
        world.resources().Register(std::string("Prefabs/Popups/") + look.name,
                                   Engine::Template{look.name, true, [l](Engine::GameObject& root) { BuildPopup(root, *l); }});
    }
    RegisterBoardPopupTemplates(world);
    // Has to come after the loop above: both register "Prefabs/Popups/Update", and the later
    // template is the one meant to stay.
    RegisterMonetizationPopups(world);
    RegisterProfilePopupTemplates(world);
    RegisterVictoryPopup(world);
}

void BuildPopupsPool(Engine::GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->sortingOrder = 50;  // over the game's screens, under the curtain
    auto* scaler = root.AddComponent<Engine::CanvasScaler>();
    scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = kReference;
    // The whole reference area stays on screen, so a portrait form fits a landscape window or a tall phone.
    scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
    rt->SetSizeDelta(kReference);
    auto* pool = root.AddComponent<Framework::Pool>();
    // "Update" comes in through kPopups alone, as MonetizationPopupNames leaves it out, so the
    // pool does not get it twice. A popup that is registered but missing from these lists would
    // have a template and no place in the pool.
    std::vector<std::string> names;
    for (const PopupLook& look : kPopups) names.push_back(look.name);
    for (const char* name : BoardPopupNames()) names.push_back(name);
    for (const char* name : MonetizationPopupNames()) names.push_back(name);
    for (const char* name : ProfilePopupNames()) names.push_back(name);
    names.push_back(kVictoryPopupName);
    // The path is put together just as at registration, so a name here must match its template's
    // path to the letter.
    for (const std::string& name : names)
        pool->objectsConfigs.push_back({name, root.world().resources().Find("Prefabs/Popups/" + name), 1, false, "Self", false});
}

}  // namespace Content
