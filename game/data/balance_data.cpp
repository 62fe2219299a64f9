// The JSON keys of the balance tree.
#include "game/data/balance_data.h"

#include "framework/json_serializing.h"

namespace Velorin::Data {

using Framework::JsonMapper;

// Each record has one such function, used for writing and reading alike, so the two cannot drift
// apart. The key strings are the stored format: a renamed key no longer finds its value in trees
// written earlier, while a member can be renamed freely.
void Map(JsonMapper& m, RocketData& d) {
    m.Field("h", d.health);
    m.Field("r", d.reaperRadius);
    m.Field("msst", d.maxSpeedSmoothTime);
    m.Field("ms", d.maxSpeed);
    m.Field("fms", d.forsageMaxSpeed);
    m.Field("a", d.acceleration);
    m.Field("fa", d.forsageAcceleration);
    m.Field("fl", d.fuel);
    m.Field("mas", d.maxAngleSpeed);
    m.Field("aa", d.angleAcceleration);
    m.Field("cc", d.camCoef);
    m.Field("pc", d.pivotCoef);
    m.Field("bdmg", d.bulletDamage);
    m.Field("bf", d.bulletFreq);
    m.Field("bs", d.bulletSpeed);
    m.Field("caac", d.cannonAimAngleCoef);
    m.Field("udmg", d.ultaDamage);
    m.Field("dclick", d.doubleClick);
    m.Field("cdmgc", d.criticalDamageCoef);
    m.Field("fdmgc", d.fireDamageCoef);
}

// Keys are local to their record: "s" is the syringe here, speed in UfoData, score in RainData and
// size in RatingData. Within one record they must differ, as "sm", "smt" and "smw" do.
void Map(JsonMapper& m, UltaSpeedData& d) {
    m.Field("sht", d.shieldTime);
    m.Field("swr", d.shockWaveRadius);
    m.Field("e", d.electro);
    m.Field("f", d.fire);
    m.Field("fg", d.forsage);
    m.Field("fgr", d.forsageRecharge);
    m.Field("fgw", d.forsageWasting);
    m.Field("b", d.bullet);
    m.Field("bw", d.bulletWasting);
    m.Field("smt", d.slowMotionTimeScale);
    m.Field("sm", d.slowMotion);
    m.Field("smw", d.slowMotionWasting);
    m.Field("p", d.plasma);
    m.Field("s", d.syringe);
    m.Field("pw", d.plasmaWasting);
}

void Map(JsonMapper& m, DamageData& d) {
    m.Field("a", d.asteroid);
    m.Field("c", d.comet);
    m.Field("m", d.meteor);
}

void Map(JsonMapper& m, UfoShootData& d) {
    m.Field("ti", d.timeInterval);
    m.Field("vt", d.vangaTime);
    m.Field("d", d.distance);
}

// The interval is "int" here but "ti" in UfoShootData, so keys cannot be carried over from one
// record to the other.
void Map(JsonMapper& m, UfoData& d) {
    m.Field("bdmg", d.bulletDamage);
    m.Field("bs", d.bulletSpeed);
    m.Field("std", d.stopingDistance);
    m.Field("a", d.acceleration);
    m.Field("sa", d.stopingAcceleration);
    m.Field("s", d.speed);
    m.Field("scr", d.score);
    m.Field("int", d.timeInterval);
    m.Field("dump", d.dump);
    m.Field("gems", d.gems);
    m.Field("shoot", d.shoot);
}

// Three delays sit side by side: "d" is delay, "fd" forceDelay and "db" delayBetween.
void Map(JsonMapper& m, RainData& d) {
    m.Field("s", d.score);
    m.Field("r", d.range);
    m.Field("c", d.count);
    m.Field("d", d.delay);
    m.Field("fd", d.forceDelay);
    m.Field("db", d.delayBetween);
    m.Field("v", d.velocity);
    m.Field("a", d.angle);
    m.Field("pps", d.periodsPerSecond);
    m.Field("lt", d.lifeTime);
    m.Field("ar", d.angleRange);
    m.Field("exa", d.extrudedAngle);
}

// Spelled out in full, unlike DamageData, where the comet and the meteor are "c" and "m".
void Map(JsonMapper& m, MeteorsData& d) {
    m.Field("comet", d.comet);
    m.Field("meteor", d.meteor);
    m.Field("lightning", d.lightning);
}

void Map(JsonMapper& m, KitsData& d) {
    m.Field("bullet", d.bullet);
    m.Field("shockwave", d.shockwave);
    m.Field("forsage", d.forsage);
    m.Field("slowMotion", d.slowMotion);
    m.Field("shield", d.shield);
    m.Field("med", d.med);
}

void Map(JsonMapper& m, RainsData& d) {
    m.Field("meteors", d.meteors);
    m.Field("kits", d.kits);
}

// The same notions have other keys in UltaSpeedData: the shield is "sh" here and "sht" there, the
// shock wave "sw" here and "swr" there.
void Map(JsonMapper& m, ParamsData& d) {
    m.Field("h", d.health);
    m.Field("ms", d.maxSpeed);
    m.Field("a", d.acceleration);
    m.Field("t", d.turn);
    m.Field("r", d.reaper);
    m.Field("b", d.bullet);
    m.Field("sw", d.shockWave);
    m.Field("f", d.forsage);
    m.Field("sm", d.slowMotion);
    m.Field("sh", d.shield);
}

void Map(JsonMapper& m, OfferData& d) {
    m.Field("id", d.id);
    m.Field("p", d.price);
    m.Field("r", d.rarity);
    m.Field("cs", d.comingSoon);
    m.Field("prms", d.prms);
}

void Map(JsonMapper& m, ShopOfferData& d) {
    m.Field("id", d.id);
    m.Field("gems", d.gems);
}

// "c" is a count here, but a coefficient in LevelUpData and RotationsData.
void Map(JsonMapper& m, StoreOfferData& d) {
    m.Field("id", d.id);
    m.Field("c", d.count);
    m.Field("p", d.price);
}

void Map(JsonMapper& m, LifesData& d) {
    m.Field("m", d.max);
    m.Field("rt", d.refillTime);
    m.Field("pt", d.penaltyTime);
}

void Map(JsonMapper& m, RatingData& d) {
    m.Field("s", d.size);
    m.Field("d", d.delay);
    m.Field("top", d.top);
    m.Field("r", d.radius);
}

// The keys do not contain the members' spelling, so stored trees do not depend on it.
void Map(JsonMapper& m, SaleData& d) {
    m.Field("i", d.interval);
    m.Field("et", d.equipThresholt);
    m.Field("gt", d.gemsThresholt);
}

void Map(JsonMapper& m, LevelUpData& d) {
    m.Field("d", d.delta);
    m.Field("c", d.coef);
    m.Field("r", d.rank);
}

// The smaller step, "mindt", belongs to the fast device and "maxdt" to the slow one, so the step
// and the frame rate run in opposite directions.
void Map(JsonMapper& m, FixedDelta& d) {
    m.Field("mindt", d.minDelta);
    m.Field("maxdt", d.maxDelta);
    m.Field("minFps", d.minFps);
    m.Field("maxFps", d.maxFps);
}

void Map(JsonMapper& m, Optimization& d) {
    m.Field("ct", d.calcTime);
    m.Field("nsFps", d.noStarsFps);
}

void Map(JsonMapper& m, Syringe& d) {
    m.Field("d", d.delay);
    m.Field("l", d.life);
}

// The order of these lines is independent of the struct's, but the member order matters to code
// that fills it by position, as RotationsData{true, 1} does.
void Map(JsonMapper& m, RotationsData& d) {
    m.Field("e", d.enabled);
    m.Field("c", d.speedCoef);
}

// "bp" is a fraction despite the member's name: with a radius of 100, 0.2 leaves the inner 20
// units without effect on turning, so 20 would be wrong.
void Map(JsonMapper& m, StickData& d) {
    m.Field("r", d.radius);
    m.Field("bp", d.biasPercents);
}

// The root of the tree. Single records are std::optional, so an absent one differs from one full
// of zeros, and readers must test it before use. A new member needs a line here as well as in the
// struct, or it is neither written nor read.
void Map(JsonMapper& m, BalanceData& d) {
    m.Field("lifes", d.lifes);
    m.Field("starsPercents", d.starsPercents);
    m.Field("leaderboardSize", d.leaderboardSize);
    m.Field("leaderboardDelay", d.leaderboardDelay);
    m.Field("rating", d.rating);
    m.Field("pld", d.playerDelay);
    m.Field("rocket", d.rocket);
    m.Field("ufo", d.ufo);
    m.Field("ultaSpeed", d.ultaSpeed);
    m.Field("dmg", d.damage);
    m.Field("gdpr", d.gdpr);
    m.Field("ads", d.ads);
    m.Field("fairIndex", d.fairIndex);
    m.Field("cloudFairIndex", d.cloudFairIndex);
    // Position matters: [3, 10, 19] is a shift of 3 hours followed by the hours 10 and 19.
    m.Field("remt", d.reminderTimes);
    m.Field("ratei", d.rateInterval);
    m.Field("sale", d.sale);
    m.Field("shi", d.shuffleInterval);
    m.Field("adsStart", d.adsStart);
    m.Field("ni", d.nicknameInterval);
    m.Field("nfp", d.nicknameForceProbability);
    m.Field("pgm", d.plasmaPerGem);
    // The three lists hold different record types, so an entry cannot be moved between "offers",
    // "shop" and "store" as it stands.
    m.Field("offers", d.offers);
    m.Field("shop", d.shop);
    m.Field("store", d.store);
    m.Field("calendar", d.calendar);
    m.Field("lvlUp", d.levelUp);
    m.Field("blur", d.blurTresholt);
    m.Field("fixedDelta", d.fixedDelta);
    m.Field("opt", d.optimization);
    m.Field("syringe", d.syringe);
    m.Field("rains", d.rains);
    m.Field("rotations", d.rotations);
    m.Field("stick", d.stick);
    m.Field("bnchCnt", d.bunchesCount);
}

namespace {
// Gives a bare list of offers an object as its root, under the same "offers" key that the full
// tree uses.
struct OffersList {
    std::vector<OfferData> offers;
};
void Map(JsonMapper& m, OffersList& d) { m.Field("offers", d.offers); }
}  // namespace

std::string ToJson(const BalanceData& balance, int indent) { return Framework::JsonSerializing::ToJson(balance, indent); }

// Adds nothing of its own: the result, the reason and the handling of out all come from the
// serializer.
bool FromJson(std::string_view text, BalanceData& out, std::string& error) {
    return Framework::JsonSerializing::FromJson(text, out, error);
}

std::string ToJson(const std::vector<OfferData>& offers) {
    // The wrapper holds a copy of the list, so the caller's offers are not touched.
    return Framework::JsonSerializing::ToJson(OffersList{offers});
}

}  // namespace Velorin::Data
