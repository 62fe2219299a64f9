#pragma once
// Lives pace the interstitial adverts between runs: from the balance's adsStart on, every restart with an
// interstitial ready spends a life, and the restart that finds the player on the last life shows the
// advert (unless adverts are off or removed); the lives are refilled once the advert has closed and the
// curtain is down again.
#include <cstdint>

namespace Velorin {

class Advertiser;
class Player;
namespace Data {
struct BalanceData;
}

struct InterstitialPacing {
    bool spendLife = false;
    bool needShowAds = false;
};

// lifes: the count before anything is spent.
InterstitialPacing DecideInterstitial(int32_t lifes, bool interstitialReady, int64_t totalScore,
                                      const Data::BalanceData& balance, bool adsRemoved);

// The decision for the player now, with the life spent when it says so: whether the restart shows the
// interstitial. Called once per restart, before the curtain opens. Without an advertiser no advert is
// ready; without a record or a balance nothing is spent or shown.
bool PaceInterstitial(Player& player, const Advertiser* advertiser);

}  // namespace Velorin
