/*
 * Evaluates keyframe curves and colour gradients at a given time. The constructors sort their keys
 * by time and AddKey inserts at the sorted place, so the lookups rely on ascending order without
 * checking it. A curve finds the two keys around the time and blends them with a cubic, while a
 * gradient runs its colour keys and its alpha keys separately through one shared sampler and joins
 * the results.
 */
#include "engine/curve.h"

#include <algorithm>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep the order they were given in, which decides the values
    // on either side of a jump.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time would divide by zero, so they get flat tangents instead.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) { return AnimationCurve({{t0, v}, {t1, v}}); }

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe k) {
    // The new key goes after existing keys of the same time, just as if it had been appended and
    // stably sorted.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than time. With time strictly between the first and last key, that
    // is neither the first key nor the end, so the key before it exists too.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    // Cubic Hermite weights: the h00 and h01 pair blends the values, the h10 and h11 pair the
    // tangents. Tangents are slopes per unit of time, hence the factor dt below. With zero
    // tangents and values 0 and 10, t = 0.25 gives h01 = 0.15625 and a result of 1.5625.
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
    std::stable_sort(colors_.begin(), colors_.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphas_.begin(), alphas_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Gradient Gradient::TwoColors(Color from, Color to) {
    // The alphas become keys of their own because Evaluate samples opacity from the alpha list; an
    // empty list would give 1.
    return Gradient({{from, 0}, {to, 1}}, {{from.a, 0}, {to.a, 1}});
}

namespace {
template <class Key, class Value, class Get, class Mix>
Value Sample(const std::vector<Key>& keys, float time, Value fallback, Get get, Mix mix) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // The first key at or after time closes the segment. With keys at 0, 0.5 and 1, a time of 0.6
    // stops at i = 2 with t = 0.2.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float t = span > 0 ? (time - keys[i - 1].time) / span : 1;
            return mix(get(keys[i - 1]), get(keys[i]), t);
        }
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float time) const {
    Color c = Sample(colors_, time, Color::White(), [](const GradientColorKey& k) { return k.color; },
                     [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
    float alpha = Sample(alphas_, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
                         [](float a, float b, float t) { return a + (b - a) * t; });
    return c.WithAlpha(alpha);
}

}  // namespace Engine
