/*
 * Wraps a pooled effect's label so that senders can set, read and replay a short text, even when
 * there is no label.
 */
#include "game/screens/message.h"

#include "engine/game_object.h"
#include "engine/ui/label.h"

namespace Velorin {
namespace {
// Text returns a reference, so the case without a label needs a string that outlives the call.
const std::string kNoText;
}

void Message::Awake() {
    Effect::Awake();
    // A label set beforehand is kept; the search only fills an empty handle.
    if (!label) label = gameObject().GetComponentInChildren<Engine::Label>(true);
}

const std::string& Message::Text() const { return label ? label->text : kNoText; }

void Message::SetText(std::string text) {
    if (!label) return;
    label->SetText(std::move(text));
    label->GetTextInfo();
}

void Message::Replay() {
    if (gameObject().activeInHierarchy()) Play({});
}

}  // namespace Velorin
