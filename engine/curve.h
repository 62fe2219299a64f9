#pragma once
// Designer curves (Hermite keyframes) and colour gradients.
#include <vector>

#include "engine/color.h"

namespace Engine {

struct Keyframe {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line between two keys (tangents set to the slope).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
    // Smooth start and end (tangents zero).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Clamped at the ends; 0 for a curve without keys.
    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    void AddKey(Keyframe k);
    float Duration() const { return keys_.empty() ? 0 : keys_.back().time - keys_.front().time; }

private:
    std::vector<Keyframe> keys_;
};

struct GradientColorKey {
    Color color;
    float time = 0;
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    static Gradient TwoColors(Color from, Color to);
    // Linear blend between keys, clamped at the ends; white without keys.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colors_;
    std::vector<GradientAlphaKey> alphas_;
};

}  // namespace Engine
