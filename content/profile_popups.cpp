/*
 * Builds the profile and settings popups, the cells of their lists and the player card. Each popup
 * builder makes a frame on the root, adds the popup's component, creates the controls and stores
 * pointers to them in that component, which fills them with data later. Buttons follow one of two
 * paths: Answer ties a button to a closing result in the gear, while OnClick calls a method of the
 * component. The tables of templates near the end feed the registration and the pool's names.
 * AddPlayerCard stands apart, building straight under a given parent.
 */
#include "content/profile_popups.h"

#include <functional>
#include <string>
#include <vector>

#include "content/art/art.h"
#include "content/profile_looks.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/world.h"
#include "framework/button.h"
#include "framework/items.h"
#include "framework/localize.h"
#include "framework/pool.h"
#include "framework/ribbon.h"
#include "game/online/google_sync.h"
#include "game/screens/avatars_popup.h"
#include "game/screens/choice_item.h"
#include "game/screens/delete_profile_popup.h"
#include "game/screens/languages_popup.h"
#include "game/screens/nickname_popup.h"
#include "game/screens/nickname_text.h"
#include "game/screens/pause_popup.h"
#include "game/screens/player_card.h"
#include "game/screens/player_popup.h"
#include "game/screens/player_view.h"
#include "game/screens/settings_popup.h"
#include "game/monetization/skin_item.h"

namespace Content {
namespace {

using namespace Looks;
namespace Ui = Engine::Ui;


// Replaces whatever action the button had, so a button holds one action set this way. The actions
// below capture a raw pointer to the popup or card, which works because the button lives in that
// component's own hierarchy and goes away with it.
void OnClick(Framework::Button* button, std::function<void()> action) { button->onClick = std::move(action); }


// A cell shows a brighter face while it is the one chosen.
const RowLook kChoiceLook{Color(0.62f, 0.68f, 0.9f), Color(0.62f, 0.68f, 0.9f), Color(0.62f, 0.68f, 0.9f), kAgree, {}};
// All four colours are equal, so a skin cell looks the same in every state; the check mark is what
// tells the equipped one.
const RowLook kSkinLook{Color(1, 1, 1, 0.12f), Color(1, 1, 1, 0.12f), Color(1, 1, 1, 0.12f), Color(1, 1, 1, 0.12f), {}};

// A level bar: the back and the fill in the rank's colour; the score text under it when asked.
Engine::Label* AddLevelBar(RectTransform& parent, Vector2 position, Vector2 size, Engine::Image*& back, Engine::Image*& fill,
                           bool withScore) {
    back = AddPicture(parent, "LevelBack", position, size, Art::Get("UI", "White"), Color(1, 1, 1, 0.22f));
    // The white picture has to stretch to a long thin bar; with its proportions kept it would
    // shrink to a small square in the middle.
    back->preserveAspect = false;
    fill = AddPicture(parent, "LevelFill", position, size, Art::Get("UI", "White"));
    fill->preserveAspect = false;
    // The fill has the full size of the back and is cut off from the side by its fill amount, so
    // the owner changes that amount and not the width.
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Horizontal;
    // Null without a score. The text hangs 40 units below the bar's centre and is as wide as the
    // bar.
    return withScore ? AddWrappedText(parent, "LevelScore", position + Vector2{0, -40}, {size.x, 56}, "", 36, kText) : nullptr;
}

// A row of the profile: a soft panel the width of the form.
RectTransform* AddBubble(RectTransform& list, const char* name, float height) {
    // Anchor and pivot are both at the top centre, and each row starts at zero: the Ribbon on the
    // parent list sets the rows one under another.
    RectTransform* row = Ui::CreateRect(name, &list, {0.5f, 1}, {0, 0}, {860, height}, {0.5f, 1});
    Ui::AddImage(*row, Art::Get("UI", "White"), Color(1, 1, 1, 0.07f))->raycastTarget = false;
    AddPlainButton(row->gameObject());  // its jelly as it appears
    return row;
}

Engine::Label* AddRowText(RectTransform& row, const char* name, float fontSize, Color color = kText) {
    // Leaves 24 units free at either side: a row of 860 gives a text of 812. The row's size must
    // be final before this call, since it is read once.
    Engine::Label* label = AddWrappedText(row, name, {0, 0}, row.sizeDelta() - Vector2{48, 0}, "", fontSize, color);
    label->alignment = Engine::HorizontalAlignment::Left;
    return label;
}

// --- cells ---

void BuildAvatarCell(Engine::GameObject& root) {
    RectTransform* rt = BuildRow(root, {180, 180}, kChoiceLook, Art::Get("UI", "Disc"));
    auto* item = root.AddComponent<Velorin::ChoiceItem>();
    // The picture is 24 units smaller than the disc, which leaves a rim of 12 where the colour of
    // the chosen cell shows.
    item->image = AddPicture(*rt, "Avatar", {0, 0}, {156, 156}, nullptr);
}

void BuildLanguageCell(Engine::GameObject& root) {
    // The size must agree with the cell size that BuildLanguages passes to its grid, and likewise
    // for the avatar cell and BuildAvatars.
    RectTransform* rt = BuildRow(root, {380, 140}, kChoiceLook,
                                 Panel(380, 140, 48, Color(1, 1, 1, 0.55f), Color(1, 1, 1, 0.3f), Color(1, 1, 1, 0.6f)));
    auto* item = root.AddComponent<Velorin::ChoiceItem>();
    item->image = AddPicture(*rt, "Flag", {-120, 0}, {96, 64}, nullptr);
    item->caption = AddWrappedText(*rt, "Name", {50, 0}, {230, 90}, "", 46, kText, true);
    item->caption->alignment = Engine::HorizontalAlignment::Left;
}

void BuildSkinCell(Engine::GameObject& root) {
    RectTransform* rt = BuildRow(root, {120, 120}, kSkinLook, Art::Get("UI", "Disc"));
    auto* item = root.AddComponent<Velorin::SkinItem>();
    item->iconImage = AddPicture(*rt, "Offer", {0, 0}, {100, 100}, nullptr);
    // The mark sits over the lower right edge of the picture. The item keeps its object, not its
    // image, as it is shown or hidden as a whole.
    item->equipedGo = &AddPicture(*rt, "Equiped", {40, -40}, {44, 44}, Sign("Check"), kAgree)->gameObject();
}

// --- popups ---

void BuildPause(Engine::GameObject& root) {
    // Wide enough that a long caption ("Einstellungen") clears the pills' icons.
    const Vector2 formSize{840, 820};
    Frame f = BuildFrame(root, formSize, Side::Up, Side::Up);
    auto* popup = root.AddComponent<Velorin::PausePopup>();
    // Set on the component while the popup is being built, before it is ever shown. The builders
    // of the avatars, nickname and player popups leave this field at its default.
    popup->pause = true;
    popup->musicPause = true;
    AddTerm(*f.form, "Title", {0, 300}, {680, 110}, "Pause/Title", 80, kText, true);
    // Resume needs no handler, because the gear closes the popup with Close. The two pills below
    // only call the component, which decides what happens to the popup.
    Answer(f, "Resume", AddTermPill(*f.form, "Resume", {0, 120}, {660, 140}, "Pause/Resume", kAgree, Sign("Resume")), Result::Close);
    OnClick(AddTermPill(*f.form, "Settings", {0, -60}, {660, 140}, "Pause/Settings", kFace, Sign("Gear")),
            [popup] { popup->OnSettingsButtonClick(); });
    OnClick(AddTermPill(*f.form, "Menu", {0, -240}, {660, 140}, "Pause/Menu", kOff, Sign("Menu")),
            [popup] { popup->OnMenuButtonClick(); });
}

// A switch of the settings: a round button whose icon shows on or off, with its name under it.
Engine::Image* AddSwitch(RectTransform& form, const char* name, Vector2 position, const std::string& term,
                         std::function<void()> action) {
    // The icon is created without a sprite; BuildSettings hands the sprites to the popup, which
    // picks one by the state of the setting.
    Framework::Button* button = AddRoundButton(form, name, position, 180, nullptr, kFace);
    OnClick(button, std::move(action));
    // The button reaches 90 below its centre and the name begins 102 below it (132 less half of
    // 60), so 12 units stay free between them.
    AddTerm(form, (std::string(name) + "Name").c_str(), position + Vector2{0, -132}, {280, 60}, term, 36, kDimText);
    // Relies on AddRoundButton naming its icon child "Icon"; the result is used unchecked, so a
    // renamed child would break the settings popup as it is built.
    return button->transform().Find("Icon")->gameObject().GetComponent<Engine::Image>();
}

void BuildSettings(Engine::GameObject& root) {
    const Vector2 formSize{940, 1660};
    Frame f = BuildFrame(root, formSize, Side::Up, Side::Up);
    auto* popup = root.AddComponent<Velorin::SettingsPopup>();
    popup->pause = true;
    AddCloseButton(f, formSize);
    AddTerm(*f.form, "Title", {0, 720}, {700, 110}, "Settings/Title", 76, kText, true);

    // The switches form a grid of three columns at x = -290, 0 and 290, and two rows at y = 500
    // and 210. The returned icon is kept so that the popup can swap its sprite after a click.
    popup->musicButtonImage = AddSwitch(*f.form, "Music", {-290, 500}, "Settings/Music", [popup] { popup->OnMusicButtonClick(); });
    popup->soundButtonImage = AddSwitch(*f.form, "Sound", {0, 500}, "Settings/Sound", [popup] { popup->OnSoundButtonClick(); });
    popup->vibrationButtonImage =
        AddSwitch(*f.form, "Vibration", {290, 500}, "Settings/Vibration", [popup] { popup->OnVibrationButtonClick(); });
    popup->controlButtonImage =
        AddSwitch(*f.form, "Control", {-290, 210}, "Settings/Controls", [popup] { popup->OnControlButtonClick(); });
    popup->stickButtonImage = AddSwitch(*f.form, "Stick", {0, 210}, "Settings/Stick", [popup] { popup->OnStickButtonClick(); });
    popup->bloomButtonImage = AddSwitch(*f.form, "Bloom", {290, 210}, "Settings/Bloom", [popup] { popup->OnBloomButtonClick(); });
    popup->musicOnSprite = Sign("Music");
    popup->musicOffSprite = Sign("MusicOff");
    popup->soundOnSprite = Sign("Sound");
    popup->soundOffSprite = Sign("SoundOff");
    popup->vibrationOnSprite = Sign("Vibration");
    popup->vibrationOffSprite = Sign("VibrationOff");
    popup->stickOnSprite = Sign("Stick");
    popup->stickOffSprite = Sign("StickOff");
    popup->bloomOnSprite = Sign("Bloom");
    popup->bloomOffSprite = Sign("BloomOff");
    // This switch gets a sprite directly and has no on and off pair among the fields above.
    popup->controlButtonImage->sprite = Sign("Side");

    // Its caption's term is the language shown (the popup sets it).
    Framework::Button* language = AddTermPill(*f.form, "Language", {0, -60}, {760, 130}, "", kFace);
    OnClick(language, [popup] { popup->OnLanguageButtonClick(); });
    // The flag is made a child of the pill, so it moves with it. At x = -290 with a width of 96 it
    // spans -338 to -242, inside the pill's left edge at -380.
    popup->curLanguageImage = AddPicture(*language->GetComponent<RectTransform>(), "Flag", {-290, 0}, {96, 64}, nullptr);
    // AddTermPill puts the Localize on the "Caption" child. The popup keeps it to change the term
    // when another language is chosen.
    popup->curLanguageLocalize = language->transform().Find("Caption")->gameObject().GetComponent<Framework::Localize>();

    Framework::Button* removeAds = AddTermPill(*f.form, "RemoveAds", {0, -215}, {760, 120}, "Settings/RemoveAds", kGold.WithAlpha(0.9f));
    OnClick(removeAds, [popup] { popup->OnRemoveAdsButtonClick(); });
    // The popup keeps the whole object, so the pill can be taken away together with its click
    // area.
    popup->removeAdsGo = &removeAds->gameObject();

    // Groups the sync button and its spinner, so that a single SetActive on this object shows or
    // hides both.
    RectTransform* authed = Ui::CreateRect("ForAuthed", f.form, {0.5f, 0.5f}, {0, -365}, {760, 120});
    popup->forAuthedGo = &authed->gameObject();
    // A plain pill, not a term pill: a Localize on the caption would write to the same label as
    // the link does.
    popup->googleSyncButton = AddPill(*authed, "Sync", {0, 0}, {760, 120}, "", kOff, Sign("Google"));
    OnClick(popup->googleSyncButton, [popup] { popup->OnSyncButtonClick(); });
    // The link writes its button's caption itself ("Sync" or "Unsync").
    auto* sync = popup->googleSyncButton->gameObject().AddComponent<Velorin::GoogleSync>();
    sync->textButtonSync = popup->googleSyncButton->transform().Find("Caption")->gameObject().GetComponent<Engine::Label>();
    popup->googleSync = sync;
    // Created after the pill in the same parent and at the same spot, so it turns on top of it.
    popup->spinnerGo = AddSpinner(*authed, "Spinner", {0, 0}, 100);

    // One area covers both lines of text. They are its children and take no touches, so a tap on
    // either line copies the id.
    Framework::Button* copy = AddHitArea(*f.form, "PlayerId", {0, -520}, {760, 140});
    OnClick(copy, [popup] { popup->OnCopyPlayerIdButtonClick(); });
    RectTransform* copyRt = copy->GetComponent<RectTransform>();
    popup->playerIdGo = &copy->gameObject();
    popup->playerIdLabel = AddWrappedText(*copyRt, "Id", {0, 28}, {740, 60}, "", 38, kText);
    popup->tapToCopyLabel = AddTerm(*copyRt, "TapToCopy", {0, -34}, {740, 50}, "TapToCopy", 32, kDimText);
    // Both the label and its Localize are kept: one to change the colour to copiedColor, the other
    // to change the term.
    popup->tapToCopyLocalize = popup->tapToCopyLabel->GetComponent<Framework::Localize>();
    popup->copiedColor = kAgree;

    OnClick(AddTermPill(*f.form, "Delete", {0, -670}, {460, 100}, "Settings/DeleteProfile", kDanger, Sign("Trash")),
            [popup] { popup->OnDeleteButtonClick(); });
    Framework::Button* version = AddHitArea(*f.form, "Version", {0, -770}, {600, 50});
    OnClick(version, [popup] { popup->FakeClick(); });
    popup->versionLabel = AddWrappedText(*version->GetComponent<RectTransform>(), "Text", {0, 0}, {600, 50}, "", 28, kDimText);
}

void BuildLanguages(Engine::GameObject& root) {
    const Vector2 formSize{900, 760};
    Frame f = BuildFrame(root, formSize, Side::Up, Side::Down);
    auto* popup = root.AddComponent<Velorin::LanguagesPopup>();
    popup->pause = true;
    AddCloseButton(f, formSize);
    AddTerm(*f.form, "Title", {0, 270}, {700, 110}, "Settings/Language", 72, kText, true);
    // Two columns of 380 take 760 of the list's 840 units, leaving 80 for the space around the
    // cells. "LanguageCell" has to be registered before this runs, as the list is made of that
    // row.
    Grid grid = AddGrid(*f.form, "List", {0, -60}, {840, 520}, {380, 140}, 2, "LanguageCell");
    popup->items = grid.list.items;
    popup->buttonGroup = grid.group;
    popup->scrollRoller = grid.list.roller;
}

void BuildAvatars(Engine::GameObject& root) {
    const Vector2 formSize{900, 1160};
    Frame f = BuildFrame(root, formSize, Side::Up, Side::Down);
    auto* popup = root.AddComponent<Velorin::AvatarsPopup>();
    AddCloseButton(f, formSize);
    AddTerm(*f.form, "Title", {0, 460}, {700, 110}, "Avatars/Title", 68, kText, true);
    // Four columns of 180 take 720 of the 840 units. The group makes the cells exclusive, so one
    // avatar is chosen at a time.
    Grid grid = AddGrid(*f.form, "List", {0, 20}, {840, 720}, {180, 180}, 4, "AvatarCell");
    popup->items = grid.list.items;
    popup->buttonGroup = grid.group;
    popup->scrollRoller = grid.list.roller;
    // The choice is confirmed through the gear's Agree, which sets it apart from leaving by the
    // close button or the backdrop.
    Answer(f, "Ok", AddTermPill(*f.form, "Ok", {0, -460}, {420, 130}, "Popups/Ok", kAgree), Result::Agree);
}

void BuildNickname(Engine::GameObject& root) {
    const Vector2 formSize{900, 1080};
    Frame f = BuildFrame(root, formSize, Side::Up, Side::Up);
    auto* popup = root.AddComponent<Velorin::NicknamePopup>();
    // This form has no close button in its corner, so the ways out are Cancel, Ok and the
    // backdrop. The popup holds the backdrop's button to govern that last way itself.
    popup->behindButton = f.behind;
    AddTerm(*f.form, "Title", {0, 440}, {760, 110}, "Nickname/Title", 68, kText, true);

    RectTransform* viewRt = Ui::CreateRect("PlayerView", f.form, {0.5f, 0.5f}, {0, 250}, {760, 200});
    auto* view = viewRt->gameObject().AddComponent<Velorin::PlayerView>();
    // The block is 180 + 24 + 500 = 704 wide, which fits the 760 of its parent.
    AddPlayerView(*view, *viewRt, 180, 500, 54);
    popup->playerView = view;
    // Reads the avatar's position from the view, so it must follow AddPlayerView, which sets it.
    // The area is 10 units larger than the picture and lies on top of it.
    Framework::Button* avatar = AddHitArea(*viewRt, "AvatarButton", view->avatarImage->GetComponent<RectTransform>()->anchoredPosition(),
                                           {190, 190});
    OnClick(avatar, [popup] { popup->OnAvatarButtonClick(); });
    // The offset of 66 puts the sign over the upper right of the avatar: it spans 34 to 98 from
    // the centre, where the picture ends at 90.
    AddPicture(*viewRt, "ChangeAvatar", view->avatarImage->GetComponent<RectTransform>()->anchoredPosition() + Vector2{66, 66},
               {64, 64}, Sign("Edit"));

    RectTransform* field = Ui::CreateRect("Field", f.form, {0.5f, 0.5f}, {0, 20}, {760, 130});
    Ui::AddImage(*field, Panel(760, 130, 44, Color::FromBytes(12, 14, 34), Color::FromBytes(22, 26, 60),
                                       Color::FromBytes(110, 150, 255)));
    auto* input = field->gameObject().AddComponent<Engine::InputField>();
    // Taken from the nickname rules themselves, so the field cannot accept more characters than
    // they allow.
    input->characterLimit = static_cast<int>(Velorin::NicknameText::kMaxLength);
    Engine::Label* text = AddWrappedText(*field, "Text", {0, 0}, {700, 110}, "", 54, kText, true);
    // The field holds a single line, so the wrapping that AddWrappedText switched on is taken
    // back.
    text->enableWordWrapping = false;
    input->textComponent = text;
    // The placeholder lies exactly where the typed text goes; the field takes its object so that
    // it can hide it once there is text.
    input->placeholder = &AddTerm(*field, "Placeholder", {0, 0}, {700, 110}, "Nickname/Placeholder", 48, kDimText)->gameObject();
    popup->nicknameInputField = input;
    AddTerm(*f.form, "Rules", {0, -110}, {780, 110}, "Nickname/Rules", 34, kDimText);

    // Two pills of 420 at -215 and 215 leave a gap of 10 between them.
    Framework::Button* cancel = AddTermPill(*f.form, "Cancel", {-215, -340}, {420, 130}, "Nickname/Cancel", kOff);
    Answer(f, "Cancel", cancel, Result::Close);
    popup->cancelButtonGo = &cancel->gameObject();
    // The popup keeps the Ok button besides its result in the gear, so it can control whether the
    // nickname may be confirmed.
    popup->okButton = AddTermPill(*f.form, "Ok", {215, -340}, {420, 130}, "Popups/Ok", kAgree);
    Answer(f, "Ok", popup->okButton, Result::Agree);
}

void BuildPlayer(Engine::GameObject& root) {
    const Vector2 formSize{960, 1520};
    Frame f = BuildFrame(root, formSize, Side::Up, Side::Up);
    auto* popup = root.AddComponent<Velorin::PlayerPopup>();
    AddCloseButton(f, formSize);

    RectTransform* viewRt = Ui::CreateRect("PlayerView", f.form, {0.5f, 0.5f}, {-30, 590}, {820, 240});
    auto* view = viewRt->gameObject().AddComponent<Velorin::PlayerView>();
    // The block is 220 + 24 + 540 = 784 wide, inside the 820 of its parent. The areas and signs
    // below take their places from the parts made here, so this call has to come first.
    AddPlayerView(*view, *viewRt, 220, 540, 62);
    popup->playerView = view;
    RectTransform* flagRt = view->flagImage->GetComponent<RectTransform>();
    // Shifted 50 to the right of the flag's centre, so that the start of the country's name can be
    // tapped too. The area is 220 wide and the flag about 74.
    popup->flagButton = AddHitArea(*viewRt, "FlagButton", flagRt->anchoredPosition() + Vector2{50, 0}, {220, 90});
    OnClick(popup->flagButton, [popup] { popup->OnDetectCountryButtonClick(); });
    AddPicture(*viewRt, "Locate", flagRt->anchoredPosition() + Vector2{34, -20}, {40, 40}, Sign("Locate"), kGold);
    popup->flagSpinnerGo = AddSpinner(*viewRt, "FlagSpinner", flagRt->anchoredPosition(), 70);
    RectTransform* nickRt = view->nicknameLabel->GetComponent<RectTransform>();
    // Takes both place and size from the label, so the area follows when the view's sizes are
    // changed above.
    popup->nicknameButton = AddHitArea(*viewRt, "NicknameButton", nickRt->anchoredPosition(), nickRt->sizeDelta());
    OnClick(popup->nicknameButton, [popup] { popup->OnNicknameButtonClick(); });
    popup->countryMessageLabel = AddWrappedText(*f.form, "CountryMessage", {0, 370}, {860, 60}, "", 34, Color::FromBytes(255, 140, 150));
    // Hidden until the popup has something to say about the country.
    popup->countryMessageLabel->gameObject().SetActive(false);

    // Everything that depends on loaded data goes under this object, so the popup can hide it in
    // one step while reading or offline. Its top edge is at 650 - 150 = 500 in the form, so the
    // level bar at 595 stands 55 below that edge.
    RectTransform* info = Ui::CreateRect("Info", f.form, {0.5f, 0.5f}, {0, -150}, {900, 1300});
    popup->infoGo = &info->gameObject();
    popup->levelLabel = AddLevelBar(*info, {0, 595}, {820, 22}, popup->levelUpBack, popup->levelUpFill, true);
    popup->gemsLabel = AddWrappedText(*info, "Gems", {300, 555}, {220, 56}, "", 38, Color::FromBytes(255, 150, 240), true);
    popup->gemsLabel->alignment = Engine::HorizontalAlignment::Right;
    popup->ranksColors = RanksColors();

    // Pinned by its top edge 130 below the top of "Info", so the rows grow downwards from a fixed
    // line whatever their number.
    RectTransform* list = Ui::CreateRect("Bubbles", info, {0.5f, 1}, {0, -130}, {900, 1200}, {0.5f, 1});
    auto* ribbon = list->gameObject().AddComponent<Framework::Ribbon>();
    ribbon->space = 14;
    // Creates a row and records it by name, in the order of the calls, which is also the order of
    // the children. A row made with AddBubble alone would be drawn but stay unknown to the popup.
    // The heights below add up to 884; with eight gaps of 14 that makes 996 of the list's 1200.
    auto bubble = [&](const char* name, float height) {
        RectTransform* row = AddBubble(*list, name, height);
        popup->bubbleGos.push_back({name, &row->gameObject()});
        return row;
    };
    RectTransform* total = bubble("Total", 96);
    popup->totalLabel = AddRowText(*total, "Text", 42);
    // The same object is also in bubbleGos, so hiding it through either one affects the other.
    popup->scoreGo = &total->gameObject();
    popup->recordLabel = AddRowText(*bubble("Record", 96), "Text", 42);
    popup->registrationLabel = AddRowText(*bubble("Registered", 84), "Text", 38, kDimText);
    popup->lastOnlineLabel = AddRowText(*bubble("LastOnline", 84), "Text", 38, kDimText);
    // The words never change, so no label is kept; the popup reaches this row by its name in
    // bubbleGos.
    AddTerm(*bubble("OnlineStatus", 84), "Text", {0, 0}, {812, 84}, "Profile/NotOnline", 38, kDimText);
    popup->viewsLabel = AddRowText(*bubble("Views", 84), "Text", 38);
    RectTransform* cups = bubble("Cups", 110);
    // Addresses of the popup's label fields, so that the loop can store each new label in its own
    // field. The two arrays must keep the same order, or a cup would show another cup's count.
    Engine::Label** cupLabels[] = {&popup->goldLabel, &popup->silverLabel, &popup->bronzeLabel};
    const char* cupNames[] = {"Cup_Gold", "Cup_Silver", "Cup_Bronze"};
    AddTerm(*cups, "Caption", {-250, 0}, {320, 80}, "Profile/Cups", 40, kDimText);
    for (int i = 0; i < 3; ++i) {
        // Pairs stand 150 apart, at 0, 150 and 300. Within a pair the cup is centred 36 to the
        // left and the count 34 to the right: the first cup spans -76 to 4 and its count starts at
        // -1.
        float x = 0 + i * 150.0f;
        AddPicture(*cups, cupNames[i], {x - 36, 0}, {80, 80}, Art::Get("Icons", cupNames[i]));
        *cupLabels[i] = AddWrappedText(*cups, "Count", {x + 34, 0}, {70, 80}, "0", 42, kGold, true);
    }
    RectTransform* language = bubble("Language", 96);
    AddTerm(*language, "Caption", {-250, 0}, {320, 80}, "Profile/Language", 40, kDimText);
    // The sprite and the language's name are left empty for the popup to fill.
    popup->languageImage = AddPicture(*language, "Flag", {0, 0}, {84, 56}, nullptr);
    popup->languageLabel = AddWrappedText(*language, "Name", {210, 0}, {320, 80}, "", 42, kText, true);
    popup->languageLabel->alignment = Engine::HorizontalAlignment::Left;

    RectTransform* skins = bubble("Skins", 150);
    // Only the list's items are kept, since the popup just fills them. "SkinCell" must already be
    // registered when this runs.
    popup->skinsItems = AddList(*skins, "List", {0, 0}, {830, 140}, "SkinCell", ListKind::Horizontal).items;
    // Lies in the middle of the same row as the list, so the popup has to switch it off when there
    // are skins to show.
    popup->skinsBubbleFakeGo = &AddTerm(*skins, "None", {0, 0}, {812, 80}, "Profile/NoSkins", 38, kDimText)->gameObject();

    // Belongs to the form and not to "Info", so it stays in place when the profile's data is
    // hidden.
    RectTransform* dev = Ui::CreateRect("Development", f.form, {0.5f, 0.5f}, {0, -700}, {860, 60});
    popup->devGo = &dev->gameObject();
    popup->fpsLabel = AddWrappedText(*dev, "Fps", {-220, 0}, {400, 60}, "", 30, kDimText);
    popup->versionLabel = AddWrappedText(*dev, "Version", {220, 0}, {400, 60}, "", 30, kDimText);

    // The spinner and the offline text are also outside "Info" and created after it: they remain
    // visible when it is hidden, and are drawn over it when it is not.
    popup->readSpinnerGo = AddSpinner(*f.form, "ReadSpinner", {0, 50}, 160);
    Engine::Label* offline = AddTerm(*f.form, "NoConnection", {0, -130}, {820, 120}, "Popups/NoServerConnectionMessage", 40, kDimText);
    popup->noConnectionGo = &offline->gameObject();
    popup->noConnectionGo->SetActive(false);
}

void BuildDeleteProfile(Engine::GameObject& root) {
    const Vector2 formSize{860, 780};
    Frame f = BuildFrame(root, formSize, Side::Up, Side::Down);
    auto* popup = root.AddComponent<Velorin::DeleteProfilePopup>();
    popup->pause = true;
    // The popup gets each way of leaving (the backdrop, the close button, No and Yes), so it can
    // lock them together while the deletion runs.
    popup->behindButton = f.behind;
    popup->closeButton = AddCloseButton(f, formSize);
    AddTerm(*f.form, "Title", {0, 270}, {660, 110}, "DeleteProfile/Title", 64, kText, true);
    // The popup keeps the Localize rather than the label, so a changed message is another term and
    // still follows the language.
    popup->messageLocalize =
        AddTerm(*f.form, "Message", {0, 40}, {760, 300}, "DeleteProfile/Message", 40, kText)->GetComponent<Framework::Localize>();
    // Centred on the same point as the message, so it turns over the text.
    popup->spinnerGo = AddSpinner(*f.form, "Spinner", {0, 40}, 140);
    popup->noButton = AddTermPill(*f.form, "No", {-195, -260}, {380, 130}, "DeleteProfile/No", kOff);
    Answer(f, "No", popup->noButton, Result::Disagree);
    popup->yesButton = AddTermPill(*f.form, "Yes", {195, -260}, {380, 130}, "DeleteProfile/Yes", kDanger);
    // Yes is not given to Answer, so pressing it does not close the popup through the gear. The
    // component starts the deletion and settles when to leave, whereas No closes at once with
    // Disagree.
    OnClick(popup->yesButton, [popup] { popup->OnYesButtonClick(); });
}

struct PopupTemplate {
    const char* name;
    void (*build)(Engine::GameObject&);
};

// The single list of the popups built here: registration and ProfilePopupNames both read it, so a
// new entry gets a template and a place in the pool together.
const PopupTemplate kPopups[] = {
    {"Pause", BuildPause},     {"Settings", BuildSettings}, {"Languages", BuildLanguages},        {"Avatars", BuildAvatars},
    {"Nickname", BuildNickname}, {"Player", BuildPlayer},    {"DeleteProfile", BuildDeleteProfile},
};

}  // namespace

void RegisterProfilePopupTemplates(Engine::World& world) {
    // The cells first: the lists of the popups find them as they are built.
    const PopupTemplate cells[] = {{"AvatarCell", BuildAvatarCell}, {"LanguageCell", BuildLanguageCell}, {"SkinCell", BuildSkinCell}};
    // The array is local, but the templates outlive it without harm: the names are string literals
    // and the builders plain functions.
    for (const PopupTemplate& cell : cells)
        world.resources().Register(std::string("Prefabs/Rows/") + cell.name, Engine::Template{cell.name, true, cell.build});
    for (const PopupTemplate& popup : kPopups)
        world.resources().Register(std::string("Prefabs/Popups/") + popup.name, Engine::Template{popup.name, true, popup.build});
}

std::span<const char* const> ProfilePopupNames() {
    // Static because the returned span owns nothing; a local vector would leave it pointing at
    // freed memory. It is filled on the first call from the same table as the templates.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> v;
        for (const PopupTemplate& popup : kPopups) v.push_back(popup.name);
        return v;
    }();
    return names;
}

Velorin::PlayerCard* AddPlayerCard(Engine::RectTransform& parent) {
    RectTransform* rt = Ui::CreateRect("PlayerCard", &parent, {0.5f, 0.5f}, {0, 0}, {640, 190});
    Ui::AddImage(*rt, Panel(640, 190, 60, Color::FromBytes(38, 44, 92, 230), Color::FromBytes(18, 20, 48, 230),
                                     Color::FromBytes(110, 150, 255)));
    auto* card = rt->gameObject().AddComponent<Velorin::PlayerCard>();
    // Raised by 14 to make room for the level bar under it.
    RectTransform* viewRt = Ui::CreateRect("PlayerView", rt, {0.5f, 0.5f}, {0, 14}, {600, 150});
    auto* view = viewRt->gameObject().AddComponent<Velorin::PlayerView>();
    AddPlayerView(*view, *viewRt, 130, 400, 44);
    card->playerView = view;
    // Starts near the text column: the view's sizes put that column at -123 to 277, and the bar
    // spans -130 to 290. No score text is asked for, so the returned null is dropped.
    AddLevelBar(*rt, {80, -62}, {420, 14}, card->levelUpBack, card->levelUpFill, false);
    card->ranksColors = RanksColors();
    // The button sits on the card's root, beside the panel image. The texts of the view let
    // touches through, so a tap on them reaches the card.
    Framework::Button* button = rt->gameObject().AddComponent<Framework::Button>();
    OnClick(button, [card] { card->OnButtonClick(); });
    return card;
}

}  // namespace Content
