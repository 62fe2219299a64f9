/*
 * Finds the tagged message column by searching the world's roots, and ties a pooled message to it
 * from the moment it is taken until its Returned event.
 */
#include "game/screens/global_messages.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "framework/pool.h"
#include "game/screens/ordered_messages_advanced.h"

namespace Velorin {

OrderedMessagesAdvanced* GlobalOma(const Engine::World& world) {
    for (Engine::Transform* root : world.roots())
        for (auto* column : root->gameObject().GetComponentsInChildren<OrderedMessagesAdvanced>(true))
            if (column->gameObject().tag == "GlobalOma") return column;
    return nullptr;
}

Framework::Poolable* ShowGlobalMessage(Framework::Pool* messages, std::string_view name) {
    if (!messages) return nullptr;
    auto* message = messages->Get<Framework::Poolable>(name);
    OrderedMessagesAdvanced* column = message ? GlobalOma(message->world()) : nullptr;
    // Without a column the message is still out and goes to the caller.
    if (!column) return message;
    column->Add(message, false);
    // The column may be destroyed before the message returns, so the callback holds a handle.
    Engine::Handle<OrderedMessagesAdvanced> held = column;
    message->Returned.Subscribe([held](Framework::Poolable* m) {
        if (OrderedMessagesAdvanced* c = held.Get()) c->Remove(m);
    });
    return message;
}

}  // namespace Velorin
