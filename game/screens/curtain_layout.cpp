/*
 * Chooses between two reference rectangles by which gives the larger scale, and derives from the
 * winner a canvas size in units that every other fit is measured against. Arrange is the one path
 * for this, run on enable and again from LateUpdate when the screen differs from the recorded one.
 * Painting deep space is kept apart from it and waits for a steady size, so dragging a window edge
 * does not repaint on every frame. Awake has to run before the bars first move, because their
 * cover is worked out from the places recorded there.
 */
#include "game/screens/curtain_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "framework/animated_bars.h"

namespace Velorin {
namespace {

using Engine::Vector2;

constexpr float kMostScale = 4;         // no layer is blown up further
constexpr float kScaleStep = 1.03f;     // the bars' field grows by this much until it covers
// From 1 to the limit of 4 this makes at most 47 tries, as 1.03 to the power 47 is just over 4.
constexpr float kSampleSpacing = 20;    // canvas units between the border points tested for cover
constexpr float kShapeTolerance = 1.25f;  // deep space is painted again past this change of aspect

void ScaleUniformly(Engine::Component& c, float k) { c.transform().SetLocalScale({k, k, 1}); }

// Points along the border of a rectangle of that size about the origin.
std::vector<Vector2> BorderPoints(Vector2 size) {
    std::vector<Vector2> points;
    Vector2 half = size * 0.5f;
    const Vector2 corners[] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    for (int side = 0; side < 4; ++side) {
        Vector2 a = corners[side], b = corners[(side + 1) % 4];
        // A 1080-unit side gives 54 points, 20 apart. The far corner is left out because the next
        // side starts with it, and the minimum of 1 keeps the corner of a side with no length.
        int n = std::max(1, static_cast<int>(std::ceil((b - a).Magnitude() / kSampleSpacing)));
        for (int i = 0; i < n; ++i) points.push_back(a + (b - a) * (static_cast<float>(i) / n));
    }
    return points;
}

}  // namespace

void CurtainLayout::Awake() {
    scaler_ = GetComponent<Engine::CanvasScaler>();
    // A bar without a rectangle still gets an entry, so that index i here matches index i in the
    // bars' own list.
    barHomes_.clear();
    // The bars sit at home until they first sweep; their own places are kept from now on.
    if (bars)
        for (const Framework::AnimatedBars::Bar& bar : bars->bars)
            barHomes_.push_back(bar.rt ? bar.rt->anchoredPosition() : Vector2{});
}

void CurtainLayout::OnEnable() { Arrange({world().screen().width, world().screen().height}); }

void CurtainLayout::LateUpdate() {
    Engine::ScreenSize screen{world().screen().width, world().screen().height};
    if (!(screen == arranged_)) {
        Arrange(screen);
        steadyFor_ = 0;
        return;
    }
    steadyFor_ += world().time().unscaledDeltaTime;
    // The order matters: SpaceShapeIsOff reads space without a check of its own.
    if (paintSpace && space && steadyFor_ >= repaintAfter && !(painted_ == screen) && SpaceShapeIsOff(screen)) {
        // Recorded before painting, so one screen size is painted for at most once in a row,
        // whatever shape comes back.
        painted_ = screen;
        space->sprite = paintSpace(screen);
        FitSpace(canvasSize_);
    }
}

void CurtainLayout::Arrange(Engine::ScreenSize screen) {
    // A size of zero would end in divisions by zero; the last good arrangement stays in force.
    if (screen.width <= 0 || screen.height <= 0) return;
    arranged_ = screen;
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // The smaller ratio keeps the whole reference on screen. With the default references,
    // 1920x1080 gives 0.5625 for tall and 1 for wide, so wide wins and the canvas is 1920x1080
    // units; 1080x2400 gives 1 and 0.9, so tall wins with 1080x2400. A tie goes to tall.
    float tallScale = std::min(w / tallReference.x, h / tallReference.y);
    float wideScale = std::min(w / wideReference.x, h / wideReference.y);
    wide_ = wideScale > tallScale;
    float scale = wide_ ? wideScale : tallScale;
    canvasSize_ = {w / scale, h / scale};
    if (scaler_) {
        scaler_->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler_->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
        scaler_->referenceResolution = wide_ ? wideReference : tallReference;
    }
    for (const Part& part : parts) {
        if (!part.rt) continue;
        const Place& place = wide_ ? part.wide : part.tall;
        part.rt->SetAnchors(place.anchor, place.anchor);
        part.rt->SetAnchoredPosition(place.position);
        part.rt->SetSizeDelta(place.size);
    }
    for (const Cover& cover : covers) {
        if (!cover.rt || cover.size.x <= 0 || cover.size.y <= 0) continue;
        // Never below 1, so a layer larger than the canvas keeps its size. A layer of 1200x2000 on
        // a canvas of 1920x1080 gets max(1, 1.6, 0.54) = 1.6.
        float k = std::max({1.0f, canvasSize_.x / cover.size.x, canvasSize_.y / cover.size.y});
        ScaleUniformly(*cover.rt, std::min(k, kMostScale));
    }
    if (bars) ScaleUniformly(*bars, BarsScale(canvasSize_));
    FitSpace(canvasSize_);
}

// The least scale of the bars' field at which the bars, at home, hold every point of the canvas's border
// (their union has no holes, so they then hold the whole canvas).
float CurtainLayout::BarsScale(Vector2 canvas) const {
    if (!bars || barHomes_.empty()) return 1;
    std::vector<Vector2> border = BorderPoints(canvas);
    auto held = [&](Vector2 p) {
        for (size_t i = 0; i < bars->bars.size() && i < barHomes_.size(); ++i) {
            const Engine::RectTransform* rt = bars->bars[i].rt.Get();
            if (!rt) continue;
            // Turning the point back by the bars' angle puts it in the bar's own frame, where the
            // test is a plain half-width and half-height check.
            Vector2 q = (p - barHomes_[i]).Rotated(-bars->angle);
            Vector2 half = rt->sizeDelta() * 0.5f;
            if (std::fabs(q.x) <= half.x && std::fabs(q.y) <= half.y) return true;
        }
        return false;
    };
    // Growing the field by k is the same as shrinking the point by k, so the bars themselves need
    // not be touched while searching.
    for (float k = 1; k < kMostScale; k *= kScaleStep)
        if (std::all_of(border.begin(), border.end(), [&](Vector2 p) { return held(p / k); })) return k;
    return kMostScale;
}

void CurtainLayout::FitSpace(Vector2 canvas) {
    if (!space || !space->sprite || !space->sprite->texture) return;
    auto* rt = space->GetComponent<Engine::RectTransform>();
    if (!rt) return;
    Vector2 picture{static_cast<float>(space->sprite->texture->width()),
                    static_cast<float>(space->sprite->texture->height())};
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta(picture);
    // The larger ratio covers both axes and lets the other overflow: a 1080x1920 picture on a
    // 1920x1080 canvas is scaled by 1.78 to about 1920x3413. Unlike a cover's, this scale may fall
    // below 1.
    ScaleUniformly(*rt, std::max(canvas.x / picture.x, canvas.y / picture.y));
}

bool CurtainLayout::SpaceShapeIsOff(Engine::ScreenSize screen) const {
    if (!space->sprite || !space->sprite->texture) return true;
    float painted = static_cast<float>(space->sprite->texture->width()) / space->sprite->texture->height();
    float now = static_cast<float>(screen.width) / screen.height;
    // The larger aspect is divided by the smaller, so the change is at least 1 in either
    // direction. From 1080x1920 to 1080x2160 it is 1.125 and the picture stays; to 1920x1080 it is
    // 3.16 and it is painted again.
    float change = painted > now ? painted / now : now / painted;
    return change > kShapeTolerance;
}

}  // namespace Velorin
