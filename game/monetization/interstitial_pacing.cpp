/*
 * Splits the pacing of a restart in two: a pure decision made from plain values, and a step that
 * collects those values from the player, spends the life and reports whether to show the advert.
 */
#include "game/monetization/interstitial_pacing.h"

#include "game/data/balance_data.h"
#include "game/monetization/advertiser.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"

namespace Velorin {

InterstitialPacing DecideInterstitial(int32_t lifes, bool interstitialReady, int64_t totalScore,
                                      const Data::BalanceData& balance, bool adsRemoved) {
    InterstitialPacing pacing;
    pacing.spendLife = interstitialReady && totalScore >= balance.adsStart;
    // With an advert ready and adsStart reached, lifes 2 gives spendLife alone, and lifes 1 gives
    // both flags.
    pacing.needShowAds = lifes <= 1 && balance.ads && !adsRemoved && interstitialReady;
    return pacing;
}

bool PaceInterstitial(Player& player, const Advertiser* advertiser) {
    Balance* balance = player.balance.Get();
    if (!balance && player.director) balance = player.director->Get<Balance>("Balance");
    auto data = player.GetData();
    if (!balance || !data) return false;
    // The count is read before SpendLife runs; read afterwards, 2 lives would already count as the
    // last one.
    InterstitialPacing pacing =
        DecideInterstitial(player.GetLifesCount(), advertiser && advertiser->IsInterstitialReady(),
                           data->totalScore, *balance->GetData(), player.IsAdsRemoved());
    if (pacing.spendLife) player.SpendLife();
    return pacing.needShowAds;
}

}  // namespace Velorin
