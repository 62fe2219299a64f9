/*
 * Poses an object tree at one moment of a clip. Each track finds its target by path from the root,
 * and the curves that have keys overwrite the matching position, scale, angle or alpha. Nothing is
 * kept between calls, so times can be sampled in any order.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Engine {
namespace {
bool Has(const AnimationCurve& c) { return !c.keys().empty(); }
}  // namespace

void AnimationClip::Sample(GameObject& root, float time) const {
    // The clip's length must not be negative, since std::clamp needs its bounds in order.
    float t = std::clamp(time, 0.0f, length);
    for (const AnimationTrack& track : tracks) {
        Transform* target = root.transform().Find(track.path);
        // A track whose child is not there is skipped, and the others still play.
        if (!target) continue;
        GameObject& go = target->gameObject();
        if (Has(track.positionX) || Has(track.positionY) || Has(track.positionZ)) {
            if (auto* rt = go.GetComponent<RectTransform>(); rt && rt->parentRect()) {
                // Starts from the current position, so an axis without keys goes back as it was.
                Vector2 p = rt->anchoredPosition();
                if (Has(track.positionX)) p.x = track.positionX.Evaluate(t);
                if (Has(track.positionY)) p.y = track.positionY.Evaluate(t);
                rt->SetAnchoredPosition(p);
                if (Has(track.positionZ)) {
                    Vector3 lp = target->localPosition();
                    target->SetLocalPosition({lp.x, lp.y, track.positionZ.Evaluate(t)});
                }
            } else {
                Vector3 p = target->localPosition();
                if (Has(track.positionX)) p.x = track.positionX.Evaluate(t);
                if (Has(track.positionY)) p.y = track.positionY.Evaluate(t);
                if (Has(track.positionZ)) p.z = track.positionZ.Evaluate(t);
                target->SetLocalPosition(p);
            }
        }
        if (Has(track.scaleX) || Has(track.scaleY)) {
            Vector3 s = target->localScale();
            if (Has(track.scaleX)) s.x = track.scaleX.Evaluate(t);
            if (Has(track.scaleY)) s.y = track.scaleY.Evaluate(t);
            target->SetLocalScale(s);
        }
        if (Has(track.angle)) target->SetLocalAngle(track.angle.Evaluate(t));
        if (Has(track.alpha)) {
            float a = track.alpha.Evaluate(t);
            // The first component found wins, so a graphic beside a canvas group keeps its own
            // colour alpha.
            if (auto* g = go.GetComponent<CanvasGroup>()) g->alpha = a;
            else if (auto* gr = go.GetComponent<Graphic>()) gr->color.a = a;
            else if (auto* sr = go.GetComponent<SpriteRenderer>()) sr->color.a = a;
        }
    }
}

}  // namespace Engine
