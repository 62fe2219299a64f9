#pragma once
// Keyframed motion of an object and its children: local position, scale, rotation and alpha, each a
// curve over the clip's seconds (a curve without keys leaves that value alone), plus named events.
#include <string>
#include <vector>

#include "engine/curve.h"

namespace Engine {

class GameObject;

struct AnimationTrack {
    std::string path;  // "" for the animated object itself, else a child path ("Form/Title")
    AnimationCurve positionX, positionY, positionZ;  // anchored position for a UI rectangle
    AnimationCurve scaleX, scaleY;
    AnimationCurve angle;  // degrees
    AnimationCurve alpha;  // a canvas group's alpha, else the graphic's or the sprite's colour alpha
};

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // Poses the objects at a time in seconds (clamped to the clip).
    void Sample(GameObject& root, float time) const;
};

}  // namespace Engine
