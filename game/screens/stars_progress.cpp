/*
 * Places star, record and UFO marks along a score bar and repaints the stars as the score moves.
 * Init sets the stars out by their fractions and arms the new-record message for the round. Set
 * hands the score to the bar, and Refresh reads it back from there to colour the stars and test
 * the record. SetRecord and SetUfo divide by the bar's maximum, so they need SetMax first and
 * again after it changes.
 */
#include "game/screens/stars_progress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "framework/pool.h"
#include "framework/progress.h"
#include "game/screens/message.h"
#include "game/screens/ordered_messages_advanced.h"

namespace Velorin {

float StarsProgress::BarWidth() const {
    Engine::RectTransform* bar = scoreProgress ? scoreProgress->barRt.Get() : nullptr;
    if (bar) return bar->sizeDelta().x;
    return starsRoot ? starsRoot->sizeDelta().x : 0;
}

void StarsProgress::Init(const std::vector<float>& starsPercents) {
    const float width = starsRoot ? starsRoot->sizeDelta().x : BarWidth();
    for (size_t i = 0; i < stars.size(); ++i) {
        Engine::Image* star = stars[i];
        const bool used = i < starsPercents.size();
        star->gameObject().SetActive(used);
        if (!used) continue;
        if (auto* rt = star->GetComponent<Engine::RectTransform>())
            rt->SetAnchoredPosition({starsPercents[i] * width - width / 2, rt->anchoredPosition().y});
        star->color = notEarnedColor;
    }
    // The shorter of the two lists sets the size, so Refresh can index stars by it without running
    // past either.
    starsFlags.assign(std::min(stars.size(), starsPercents.size()), false);
    firstTimeThisRound = true;
}

void StarsProgress::SetMax(float max) {
    if (scoreProgress) scoreProgress->SetMax(max);
    if (maxLabel) maxLabel->SetText(std::to_string(static_cast<int64_t>(max)));
}

// The gain is measured before the bar takes the new value, while Get still gives the old one.
void StarsProgress::Set(float value, bool instant) {
    // A gain that the bar animates throws sparks off its end.
    if (sparks && scoreProgress && !instant && value > scoreProgress->Get()) sparks->Play();
    if (scoreProgress) scoreProgress->Set(value, instant);
    Refresh();
}

void StarsProgress::Refresh() {
    if (!scoreProgress) return;
    const float value = scoreProgress->Get();
    // The stars the bar has passed take the earned colour.
    const float max = scoreProgress->GetMax();
    const float width = starsRoot ? starsRoot->sizeDelta().x : 0;
    for (size_t i = 0; i < starsFlags.size(); ++i) {
        auto* rt = stars[i]->GetComponent<Engine::RectTransform>();
        // Turns the position back into a fraction, -100 of 400 into 0.25. With no width or
        // transform the star waits for a full bar.
        const float at = width > 0 && rt ? (rt->anchoredPosition().x + width / 2) / width : 1;
        starsFlags[i] = max > 0 && value / max >= at;
        stars[i]->color = starsFlags[i] ? earnedColor : notEarnedColor;
    }
    // Whole points decide: 100.9 does not beat a best of 100, 101 does. Without an earlier best
    // there is no message.
    if (best <= 0 || !firstTimeThisRound || std::trunc(value) <= static_cast<float>(best)) return;
    // Cleared before the message is looked up, so a failed lookup is not tried again this round.
    firstTimeThisRound = false;
    Framework::Pool* p = pool.Get();
    Message* m = p ? p->Get<Message>("NewRecord") : nullptr;
    OrderedMessagesAdvanced* column = oma.Get();
    if (!m || !column) return;
    column->Add(m, false);
    // The column may be gone before the message returns, so the callback holds a handle.
    Engine::Handle<OrderedMessagesAdvanced> to = column;
    m->Returned.Subscribe([to](Framework::Poolable* gone) {
        if (OrderedMessagesAdvanced* c = to.Get()) c->Remove(gone);
    });
}

void StarsProgress::SetRecord() {
    const bool has = best > 0;
    if (recordRoot) recordRoot->gameObject().SetActive(has);
    if (recordLabel) {
        recordLabel->gameObject().SetActive(has);
        recordLabel->SetText(std::to_string(best));
    }
    const float max = scoreProgress ? scoreProgress->GetMax() : 0;
    const float width = BarWidth();
    if (has && recordThumbRt && max > 0)
        recordThumbRt->SetAnchoredPosition(
            {std::clamp(static_cast<float>(best) / max, 0.0f, 1.0f) * width - width / 2,
             recordThumbRt->anchoredPosition().y});
    if (auto* rt = maxLabel ? maxLabel->GetComponent<Engine::RectTransform>() : nullptr)
        rt->SetAnchoredPosition(has && best > recordThresholtForTopAnchor ? maxTopAnchor : maxCommonAnchor);
}

void StarsProgress::SetUfo() {
    const float max = scoreProgress ? scoreProgress->GetMax() : 0;
    const float width = BarWidth();
    // Without a maximum there is no scale to place the mark on, so it is hidden.
    if (ufoRoot) ufoRoot->gameObject().SetActive(max > 0);
    if (ufoThumbRt && max > 0)
        ufoThumbRt->SetAnchoredPosition(
            {std::clamp(ufoScore / max, 0.0f, 1.0f) * width - width / 2, ufoThumbRt->anchoredPosition().y});
}

}  // namespace Velorin
