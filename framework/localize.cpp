/*
 * Keeps the label in step with both term and language: SetTerm and LanguageChanged each lead to
 * Apply, and the subscription lasts from OnEnable to OnDisable.
 */
#include "framework/localize.h"

#include "engine/game_object.h"
#include "engine/ui/label.h"
#include "platform/localization.h"

namespace Framework {

void Localize::SetTerm(std::string term) {
    term_ = std::move(term);
    Apply();
}

void Localize::Apply() {
    auto* label = GetComponent<Engine::Label>();
    if (!label) return;
    Platform::Localization* localization = Platform::Localization::Of(world());
    // Without a localization service the raw term is shown.
    label->SetText(term_.empty() ? std::string() : localization ? localization->Translate(term_) : term_);
}

void Localize::OnEnable() {
    if (Platform::Localization* localization = Platform::Localization::Of(world()))
        localization->LanguageChanged.Subscribe([this] { Apply(); }, this);
    // The language may have changed while this was disabled and unsubscribed.
    Apply();
}

void Localize::OnDisable() {
    if (Platform::Localization* localization = Platform::Localization::Of(world()))
        localization->LanguageChanged.UnsubscribeOwner(this);
}

}  // namespace Framework
