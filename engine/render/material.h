#pragma once
// How a renderer's pixels are treated: a tint and named float properties. Drawing reads "_Glow" (above 1
// adds an additive pass of that much extra light) and "_Saturation" (1 as drawn, 0 grey).
#include <map>
#include <string>
#include <string_view>

#include "engine/color.h"

namespace Engine {

class Material {
public:
    explicit Material(std::string name = "Default") : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    Color color = Color::White();

    void SetFloat(std::string_view property, float value);
    // fallback when the property was never set.
    float GetFloat(std::string_view property, float fallback = 0) const;
    bool HasProperty(std::string_view property) const;

    // The values drawing uses: glow 1 and saturation 1 when unset.
    float glow() const { return GetFloat("_Glow", 1); }
    float saturation() const { return GetFloat("_Saturation", 1); }

private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace Engine
