/*
 * Fills a list with pooled items, one by one with a delay or all in one go. A wave reuses the
 * items already listed, takes more from the pool as needed, and returns the surplus once the last
 * item is set up. Preparation is tracked per object in preparedItems, separately from the list, so
 * an item that goes back to the pool and returns is not announced again.
 */
#include "framework/items.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "framework/fitable.h"
#include "framework/pool.h"

namespace Framework {

void Items::Wave(int itemsCount, EachFn onEach, std::function<void()> onCompleted, bool instantly) {
    // Two waves would edit items at once; a wave stopped here never reaches its onCompleted.
    StopRoutine(wave_);
    wave_ = StartRoutine(Wave_Routine(itemsCount, std::move(onEach), std::move(onCompleted), instantly));
    if (audioSource && itemsCount > 0 && !instantly) audioSource->Play();
}

Poolable* Items::GetAt(int index) const {
    return index >= 0 && index < Count() ? items[index].Get() : nullptr;
}

bool Items::IsPrepared(const Poolable* item) const {
    return std::any_of(preparedItems.begin(), preparedItems.end(), [&](auto& h) { return h.Get() == item; });
}

Engine::Routine Items::Wave_Routine(int itemsCount, EachFn onEach, std::function<void()> onCompleted, bool instantly) {
    if (itemsCount > 0 && pool) {
        // Wanting 10 items when 6 have been produced makes 4 more up front, rather than during the
        // wave.
        int missing = itemsCount - pool->GetProducedCount(itemName);
        if (missing > 0) {
            pool->ProduceAndRegister(itemName, missing);
            if (fitable) fitable->FitAll();
        }
        if (fitable) fitable->EstimateAndFit(itemsCount);
    }
    for (int i = 0; i < itemsCount; ++i) {
        Poolable* item = GetAt(i);
        if (!item) {  // beyond the list, or destroyed by someone else
            item = pool ? pool->Get<Poolable>(itemName) : nullptr;
            // Leaving the loop still runs the trimming, the final fit and onCompleted.
            if (!item) break;  // the pool has said why
            if (i < Count()) items[i] = item;
            else items.emplace_back(item);
        }
        auto* entry = dynamic_cast<Entry*>(item);
        if (!instantly && entry) entry->Wave();
        if (!IsPrepared(item)) {
            preparedItems.emplace_back(item);
            ItemPreparing.Invoke(i, item);
        }
        if (onEach) onEach(i, item);
        // Positions count from one here: index 1, the second item, is even.
        if (entry) entry->SetEven(i % 2 == 1);
        if (!instantly) co_await Engine::RealSeconds{waveTimeDelta};
    }
    // Going from 8 items to 5 returns the last three. The max with 0 ends the loop at an empty
    // list when itemsCount is negative.
    while (Count() > std::max(itemsCount, 0)) {
        if (Poolable* surplus = items.back().Get(); surplus && pool) pool->Return(surplus);
        items.pop_back();
    }
    if (fitable) fitable->FitOnlyActive();
    if (onCompleted) onCompleted();
}

void Items::OnDestroy() {
    // Covers items prepared earlier but no longer listed, and skips those already destroyed.
    for (auto& h : preparedItems)
        if (Poolable* item = h.Get()) ItemRefusing.Invoke(item);
}

}  // namespace Framework
