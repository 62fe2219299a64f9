#pragma once
// Building UI trees in code: a canvas with its scaler, rectangles placed by anchors, images and labels.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/render/sprite.h"

namespace Engine {

class World;
class Transform;
class RectTransform;
class Image;
class Label;
class ParticleSystem;

namespace Ui {

// A screen overlay canvas that keeps a reference resolution (match 0: width, 1: height).
RectTransform* CreateCanvas(World& world, std::string name, Transform* parent, Vector2 referenceResolution,
                            float matchWidthOrHeight = 0.5f, int sortingOrder = 0);
// A rectangle under parent: anchored at anchor (min = max), pivot at its centre unless given.
RectTransform* CreateRect(std::string name, RectTransform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                          Vector2 pivot = {0.5f, 0.5f});
// A rectangle that fills its parent, inset by a margin on every side.
RectTransform* CreateStretched(std::string name, RectTransform* parent, float margin = 0);
Image* AddImage(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color = Color::White());
Label* AddLabel(RectTransform& rect, std::string text, float fontSize, Color color = Color::White());
// A particle system drawn in the rectangle's space by the canvas (CanvasParticles); it waits to be played.
ParticleSystem* AddParticles(RectTransform& rect);

}  // namespace Ui

// The screen pixel of a normalized point of a rectangle (0.5, 0.5: its centre), after laying out its chain.
Vector2 ScreenPointOf(RectTransform& rect, Vector2 normalized = {0.5f, 0.5f});
// The point of a rectangle's local space under a screen pixel (the inverse of ScreenPointOf), after
// laying out its chain; a world-space canvas maps it through its camera onto the rectangle's plane.
Vector2 LocalPointOf(RectTransform& rect, Vector2 screen);

}  // namespace Engine
