#pragma once
// Fills a list from a pool: Wave(n) takes n instances of one family in order (reusing the ones it
// already holds), lets each wave in one after the other on real time, and gives back the rest.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"

namespace Engine {
class AudioSource;
}

namespace Framework {

class Fitable;
class Pool;
class Poolable;

class Items : public Engine::Component {
public:
    // What a list entry does for the wave; entries that do not implement it just appear.
    class Entry {
    public:
        virtual ~Entry() = default;
        virtual void Wave() = 0;
        virtual void SetEven(bool even) = 0;
    };

    using EachFn = std::function<void(int index, Poolable* item)>;

    Engine::Event<int, Poolable*> ItemPreparing;  // the first time an instance is used by this list
    Engine::Event<Poolable*> ItemRefusing;        // on destruction, for every instance ever prepared
    Engine::Handle<Fitable> fitable;
    Engine::Handle<Pool> pool;
    std::string itemName;
    float waveTimeDelta = 0.03f;  // real seconds between two items
    std::vector<Engine::Handle<Poolable>> items;
    std::vector<Engine::Handle<Poolable>> preparedItems;
    Engine::Handle<Engine::AudioSource> audioSource;

    // Stops a running wave and starts a new one; instantly: no waves, no waits, no sound.
    void Wave(int itemsCount, EachFn onEach = {}, std::function<void()> onCompleted = {}, bool instantly = false);
    int Count() const { return static_cast<int>(items.size()); }
    // Null outside the list.
    Poolable* GetAt(int index) const;

protected:
    void OnDestroy() override;

private:
    Engine::Routine Wave_Routine(int itemsCount, EachFn onEach, std::function<void()> onCompleted, bool instantly);
    bool IsPrepared(const Poolable* item) const;

    Engine::RoutineHandle wave_;
};

}  // namespace Framework
