/*
 * Runs a popup's way in and way out through one slide routine that calls a member function when it
 * ends. OnGet leads to Present, whose end may wait for the jelly before OnPresented; Close raises
 * Closed and starts Unpresent, whose end raises Unpresented and calls Return. CurrentStage guards
 * clicks and Close, and jellyToken_ marks a pending jelly. Awake must come first: both slides are
 * built from the resting position and backdrop alpha it reads.
 */
#include "framework/popup_gear.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/button.h"

namespace Framework {
namespace {

using Engine::Vector2;

// Where c sits in the alpha window [lo, hi], 0..1; a window of no width is a step at hi.
float InWindow(float c, float lo, float hi) {
    // The step also keeps the division below from a zero width. With coef 0 on a linear curve the
    // window is [0, 0], so a form coming in is opaque from its first frame.
    if (hi <= lo) return c >= hi ? 1.0f : 0.0f;
    return Engine::Mathf::Clamp01((c - lo) / (hi - lo));
}

}  // namespace

void PopupGear::Awake() {
    if (Engine::Transform* f = transform().Find("Form")) {
        formRt = f->gameObject().GetComponent<Engine::RectTransform>();
        formButton = f->gameObject().GetComponent<Button>();
        if (!form) form = f->gameObject().GetComponent<Engine::CanvasGroup>();
    }
    if (formRt) formAwakePosition = formRt->anchoredPosition();
    if (Engine::Transform* b = transform().Find("Behind")) behindCg = b->gameObject().GetComponent<Engine::CanvasGroup>();
    // A button may outlive the popup, so its handlers hold the gear by handle.
    Engine::Handle<PopupGear> self = this;
    for (const ButtonConfig& config : buttons) {
        if (!config.button) continue;
        config.button->Clicked.Subscribe([self](Button* b) {
            if (PopupGear* gear = self.Get()) gear->Button_OnClicked(b);
        });
        if (config.name == "Behind")
            config.button->StateChanged.Subscribe([self](Button*, const std::string&, const std::string& state, bool alted) {
                PopupGear* gear = self.Get();
                if (gear && gear->formButton) gear->formButton->SetState(state, alted);
            });
    }
    // The backdrop's own alpha is its full level for both fades; 0, or no backdrop, turns off the
    // steps that touch it.
    behindAlpha = behindCg ? behindCg->alpha : 0;
}

void PopupGear::Start() {
    if (formBehindScreenPositions.empty()) ComputeBehindScreenPositions();
}

void PopupGear::ComputeBehindScreenPositions() {
    if (!formRt) return;
    auto* canvas = gameObject().GetComponentInParent<Engine::Canvas>();
    auto* scaler = canvas ? canvas->GetComponent<Engine::CanvasScaler>() : nullptr;
    auto* canvasRt = canvas ? canvas->GetComponent<Engine::RectTransform>() : nullptr;
    Engine::Rect canvasRect = canvasRt ? canvasRt->rect() : Engine::Rect{};
    const Engine::Screen& screen = world().screen();
    // The height comes from the scaler's reference if there is one, then the laid-out canvas, then
    // the screen. A 1920 by 1080 overlay with reference height 720 gives aspect 1.78 and halfWidth
    // 640.
    float height = scaler ? scaler->referenceResolution.y
                          : (canvasRect.height > 0 ? canvasRect.height : static_cast<float>(screen.height));
    // An overlay canvas is the screen: its proportions are known before its first layout.
    bool overlay = !canvas || canvas->renderMode == Engine::Canvas::RenderMode::ScreenSpaceOverlay;
    float aspect = overlay || canvasRect.height <= 0
                       ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                       : canvasRect.width / canvasRect.height;
    Vector2 size = formRt->rect().Size();
    Vector2 pivot = formRt->pivot();
    Vector2 p0 = formAwakePosition;
    float halfWidth = height * aspect / 2;
    // Half the canvas plus the pivot's share of the form. With height 1080, a form 400 high and
    // pivot 0.5, Up is 540 + 200 = 740 and Down is -740, both at the resting x.
    formBehindScreenPositions = {
        {Side::None, p0},
        {Side::Up, {p0.x, height / 2 + size.y * pivot.y}},
        {Side::Down, {p0.x, -(height / 2 + size.y * pivot.y)}},
        {Side::Left, {-(halfWidth + size.x * pivot.x), p0.y}},
        {Side::Right, {halfWidth + size.x * pivot.x, p0.y}},
    };
}

Vector2 PopupGear::BehindScreenPosition(Side side) const {
    auto it = formBehindScreenPositions.find(side);
    return it == formBehindScreenPositions.end() ? formAwakePosition : it->second;
}

void PopupGear::OnProduce(Pool* p) {
    Poolable::OnProduce(p);
    ComputeBehindScreenPositions();
}

void PopupGear::OnGet() {
    // Raises Got before the slide is set up, so a subscriber can still choose the side with
    // SetFrom.
    Poolable::OnGet();
    clearEvents = true;
    transform().SetAsLastSibling();
    Present();
}

void PopupGear::OnReturn() {
    Poolable::OnReturn();
    // The base has already emptied its own events; the gear's three are kept after Close(false).
    if (!clearEvents) return;
    Presented.Clear();
    Closed.Clear();
    Unpresented.Clear();
}

void PopupGear::Present() {
    CurrentStage = Stage::Presenting;
    if (behindAlpha > 0) behindCg->blocksRaycasts = true;
    StopJellyWait();
    if (formBehindScreenPositions.empty()) ComputeBehindScreenPositions();
    StartSlide({present.time, &present.position, BehindScreenPosition(present.from), formAwakePosition, 0, behindAlpha,
                0, 1, present.opaqueOnCoef},
               &PopupGear::PresentSlideEnded);
}

void PopupGear::PresentSlideEnded() {
    if (!present.jellify || !formButton) {
        OnPresented();
        return;
    }
    // Subscribed before Jellify starts, so an end reported at once is not missed. The handler
    // drops itself first, or a later jelly of the same button would raise Presented again.
    jellyToken_ = formButton->Jellified.Subscribe([this](Button*) {
        StopJellyWait();
        OnPresented();
    });
    formButton->Jellify(present.from == Side::Right || present.from == Side::Up ? -1.0f : 1.0f);
}

void PopupGear::StopJellyWait() {
    if (jellyToken_ && formButton) formButton->Jellified.Unsubscribe(jellyToken_);
    jellyToken_ = 0;
}

void PopupGear::OnPresented() {
    CurrentStage = Stage::Presented;
    Presented.Invoke(this, result);
}

void PopupGear::Button_OnClicked(Button* button) {
    // Once the popup leaves, its answer is the one Closed carried.
    if (CurrentStage != Stage::Presenting && CurrentStage != Stage::Presented) return;
    auto it = std::find_if(buttons.begin(), buttons.end(), [&](const ButtonConfig& c) { return c.button == button; });
    if (it == buttons.end()) return;
    result = it->forceResult;
    if (result != Result::None) Close(true);
}

void PopupGear::Close(bool clear) {
    // Only a popup on screen closes: a second close would raise Closed again and restart the way out.
    if (CurrentStage != Stage::Presenting && CurrentStage != Stage::Presented) return;
    clearEvents = clear;
    if (behindAlpha > 0) behindCg->blocksRaycasts = false;
    // With present.from Left, Agree leaves to the Right and Disagree goes back to the Left. The
    // side is settled before Closed is raised, so a subscriber's SetTo has the last word.
    if (agreeMechanic) {
        Side from = present.from;
        if (result != Result::Agree) unpresent.to = from;
        else if (from == Side::Left) unpresent.to = Side::Right;
        else if (from == Side::Up) unpresent.to = Side::Down;
    }
    OnClose();
    Unpresent();
}

void PopupGear::OnClose() { Closed.Invoke(this, result); }

void PopupGear::Unpresent() {
    CurrentStage = Stage::Unpresenting;
    // If Close came during the jelly, its end would otherwise set the stage back to Presented
    // while the form slides out.
    StopJellyWait();
    if (formBehindScreenPositions.empty()) ComputeBehindScreenPositions();
    StartSlide({unpresent.time, &unpresent.position, formAwakePosition, BehindScreenPosition(unpresent.to), behindAlpha,
                0, 1, 0, unpresent.transparentFromCoef},
               &PopupGear::OnUnpresented);
}

void PopupGear::OnUnpresented() {
    CurrentStage = Stage::None;
    Unpresented.Invoke(this, result);
    // Comes last because giving the popup back leads to OnReturn, which may clear the subscribers
    // just told.
    Return();
}

void PopupGear::StartSlide(Slide slide, void (PopupGear::*onEnd)()) {
    // One slide at a time: a Close during the way in replaces that slide, and its onEnd is not
    // called.
    StopRoutine(slide_);
    slide_ = StartRoutine(Slide_Routine(slide, onEnd));
}

Engine::Routine PopupGear::Slide_Routine(Slide slide, void (PopupGear::*onEnd)()) {
    // Presenting fades in until the curve reaches C(coef); unpresenting fades out once it passes C(coef).
    float ck = slide.curve->Evaluate(slide.coef);
    // Linear curve, coef 0.5: on the way in the window is [0, 0.5], so c = 0.25 gives alpha 0.5;
    // on the way out it is [0.5, 1], so c = 0.75 gives 1 - 0.5 = 0.5.
    float lo = slide.formFrom < slide.formTo ? 0 : ck;
    float hi = slide.formFrom < slide.formTo ? ck : 1;
    float t = 0;
    for (;;) {
        float u = slide.time > 0 ? Engine::Mathf::Clamp01(t / slide.time) : 1.0f;
        float c = slide.curve->Evaluate(u);
        float along = Engine::Mathf::Clamp01(c);
        if (formRt) formRt->SetAnchoredPosition(Vector2::Lerp(slide.from, slide.to, along));
        if (form) form->alpha = slide.formFrom + (slide.formTo - slide.formFrom) * InWindow(c, lo, hi);
        if (behindAlpha > 0) behindCg->alpha = slide.behindFrom + (slide.behindTo - slide.behindFrom) * along;
        // Waiting before the end test leaves the final pose up for one frame before onEnd runs.
        co_await Engine::NextFrame{};
        if (u >= 1) {
            (this->*onEnd)();
            co_return;
        }
        t += world().time().unscaledDeltaTime;
    }
}

bool PopupGear::IsTopmost() const {
    // Free popups wait inactive among the siblings, so the topmost is the last active one.
    const Engine::Transform* parent = transform().parent();
    if (!parent) return true;
    const auto& siblings = parent->children();
    auto self = std::find(siblings.begin(), siblings.end(), &transform());
    return std::none_of(self + 1, siblings.end(), [](const Engine::Transform* t) { return t->gameObject().activeSelf(); });
}

void PopupGear::Update() {
    // A jelly cut short by a press of the form never reports its end.
    if (jellyToken_ && formButton && !formButton->CurrentJellyTask()) {
        StopJellyWait();
        OnPresented();
    }
    bool back = world().input().GetKeyDown(Engine::KeyCode::Escape);
    // Among siblings one press closes one popup: a popup sliding out is still active and keeps
    // those beneath it from answering.
    if (back && IsTopmost() && CurrentStage != Stage::Unpresenting)
        Close(true);
}

}  // namespace Framework
