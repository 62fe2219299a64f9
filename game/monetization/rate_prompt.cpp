/*
 * Decides from the score and the earlier showings whether a review is due, then runs the
 * platform's review flow after a delay. ShowRatePromptIfDue starts the routine, the routine calls
 * RequestReview, and that chains two callbacks: one receives the review info, the other the end of
 * the flow. Only a flow that ends without an error marks the profile as Rated and saves it.
 */
#include "game/monetization/rate_prompt.h"

#include <bit>
#include <cstdint>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/data/balance_data.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "platform/store_prompts/store_prompts.h"

namespace Velorin {

bool IsRatePromptDue(RateState state, int32_t rateShown, int64_t totalScore, int64_t rateInterval) {
    // Also keeps the division below from dividing by zero and the unsigned cast from seeing a
    // negative value.
    if (rateInterval <= 0 || totalScore < 0) return false;
    if (state == RateState::NotShown) return totalScore >= rateInterval;
    if (state != RateState::Later) return false;
    // floor(log2(n)) of n = totalScore / rateInterval + 1 >= 1, in whole numbers.
    auto steps = static_cast<uint64_t>(totalScore / rateInterval) + 1;
    // With an interval of 100, a score of 100 gives steps 2 and level 1, 300 gives 4 and 2, and
    // 700 gives 8 and 3. At 300 the prompt is due while rateShown is 0 or 1, so each further
    // showing needs roughly double the score.
    int32_t level = static_cast<int32_t>(std::bit_width(steps)) - 1;
    return rateShown < level;
}

void RatePrompt::InjectDependencies() {
    if (!player && director) player = director->Get<Player>("Player");
}

bool RatePrompt::ShowRatePromptIfDue() {
    if (world().application().isEditor) return false;
    Player* p = player.Get();
    auto data = p ? p->GetData() : nullptr;
    Balance* balance = p ? p->balance.Get() : nullptr;
    if (!balance && director) balance = director->Get<Balance>("Balance");
    if (!data || !p->profile || !balance) return false;
    if (!IsRatePromptDue(p->profile->rateState, p->profile->rateShown, data->totalScore,
                         balance->GetData()->rateInterval))
        return false;
    // A second call during the delay restarts the wait, so the two lead to one request.
    StopRoutine(waiting_);
    waiting_ = StartRoutine(Review_Routine());
    // True means that the request is scheduled; the flow can still fail later.
    return true;
}

Engine::Routine RatePrompt::Review_Routine() {
    co_await Engine::RealSeconds{kDelay};
    RequestReview();
}

void RatePrompt::RequestReview() {
    Platform::ReviewService* review = Platform::ReviewService::Of(world());
    if (!review) {
        Engine::Log::Error("[RatePrompt] There is no review service");
        return;
    }
    // Both callbacks may arrive after this object is gone, so they hold a handle and do nothing
    // once it is empty.
    Engine::Handle<RatePrompt> self = this;
    review->RequestReviewFlow(
        [self, review](Platform::ReviewErrorCode code, const Platform::ReviewInfo& info) {
            if (!self) return;
            if (code != Platform::ReviewErrorCode::NoError) {
                Engine::Log::Error(std::string("[RatePrompt] RequestReviewFlow: ") +
                                   Platform::ReviewErrorCodeName(code));
                return;
            }
            review->LaunchReviewFlow(info, [self](Platform::ReviewErrorCode done) {
                RatePrompt* prompt = self.Get();
                if (!prompt) return;
                if (done != Platform::ReviewErrorCode::NoError) {
                    Engine::Log::Error(std::string("[RatePrompt] LaunchReviewFlow: ") +
                                       Platform::ReviewErrorCodeName(done));
                    return;
                }
                Player* p = prompt->player.Get();
                if (!p || !p->profile) return;
                // Rated makes IsRatePromptDue return false from now on.
                p->profile->rateState = RateState::Rated;
                p->SaveCache();
            });
        });
}

}  // namespace Velorin
