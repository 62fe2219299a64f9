#pragma once
// A service installed on one world (physics, navigation) that the world's components find through their
// world. The lookup is a short list keyed by the world, so that worlds side by side in one process keep
// their own services. Main thread only.
#include <utility>
#include <vector>

namespace Engine {

class World;

template <class T>
class WorldService {
public:
    WorldService(const WorldService&) = delete;
    WorldService& operator=(const WorldService&) = delete;

    // The service of this kind installed on the world (the one made last), or null.
    static T* Of(const World& world) {
        auto& list = Entries();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->first == &world) return it->second;
        return nullptr;
    }

protected:
    WorldService(const World& world, T* self) : self_(self) { Entries().emplace_back(&world, self); }
    ~WorldService() {
        auto& list = Entries();
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->second == self_) {
                list.erase(it);
                break;
            }
    }

private:
    static std::vector<std::pair<const World*, T*>>& Entries() {
        static std::vector<std::pair<const World*, T*>> list;
        return list;
    }
    T* self_;
};

}  // namespace Engine
