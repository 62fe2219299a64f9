#pragma once
// Messages of the whole game ("LoadingAds", "AdsRemoved", ...): taken from the "Messages" pool and put
// in the global message column, the object tagged "GlobalOma", when there is one; they leave the column
// when they return to their pool.
#include <string_view>

namespace Engine {
class World;
}
namespace Framework {
class Pool;
class Poolable;
}  // namespace Framework

namespace Velorin {

class OrderedMessagesAdvanced;

// The column tagged "GlobalOma", or null.
OrderedMessagesAdvanced* GlobalOma(const Engine::World& world);
// The message taken (null, with the pool's error line, when there is none; null without a pool).
Framework::Poolable* ShowGlobalMessage(Framework::Pool* messages, std::string_view name);

}  // namespace Velorin
