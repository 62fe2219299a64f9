#pragma once
// Where a finger goes to tap something a script names, found afresh in the world each time it is asked.
// The best target is a button (a Framework::Button or an Engine::Pressable) that takes taps, is not faded
// out, and whose centre a pointer would reach (the topmost graphic there is the button or one of its
// parts); then any other UI element seen and reached so at its centre; last an object of the world, at its position seen through
// the main camera. Only objects active in the hierarchy count.
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace App {

struct TapTarget {
    Engine::Vector2 screen;  // pixels, bottom-left origin, as pointers report them
};

// The target of that object name, or none with why not in note (empty when nothing has the name).
std::optional<TapTarget> FindTapTargetByName(Engine::World& world, std::string_view name, std::string& note);
// The same, only among the object and what lies below it.
std::optional<TapTarget> FindTapTargetIn(Engine::GameObject& root, std::string_view name, std::string& note);
// The button one of whose labels shows the text (rich-text tags aside, spaces at the ends ignored).
std::optional<TapTarget> FindTapTargetByText(Engine::World& world, std::string_view text, std::string& note);

}  // namespace App
