// The named sprite sets of the "System" scene: found through the director after start-up, answering
// before their objects wake (as dependencies are injected), and holding what the game names them by.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "content/art/art.h"
#include "content/startup_scene.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "framework/director.h"
#include "framework/sprites.h"
#include "game/data/balance_data.h"
#include "platform/localization.h"

namespace {

// The same names serve twice: the director is asked for them in the started game, and each is also
// the last part of a template path under "Prefabs/System/".
const char* const kSets[] = {"Avatars", "Flags", "Icons", "Languages", "Offers", "Planets"};

// Gives each test its own world with the shipped assets and a loaded localization registered as a
// service, so a set can be made from its template without starting the game.
struct SpriteSetsTest : ::testing::Test {
    SpriteSetsTest() {
        // The asset root comes before Load, because localization was constructed on these same
        // resources.
        world.resources().SetAssetRoot(VELORIN_ASSETS_DIR);
        localization.Load();
        world.SetService(&localization);
    }
    // The members are still alive in the destructor body, so the service is withdrawn before
    // localization, and then the world, are destroyed.
    ~SpriteSetsTest() override { world.ClearService(&localization); }
    // The set as its template makes it, not yet woken.
    Framework::Sprites* Instantiate(const char* name) {
        // Registration is repeated on every call, so a test may ask for several sets, or for the
        // same one twice as the flags check does.
        Content::RegisterSceneTemplates(world);
        const Engine::Template* t = world.resources().Find(std::string("Prefabs/System/") + name);
        // Null means either that no template has this path or that its object carries no Sprites
        // component.
        return t ? world.Instantiate(*t)->GetComponent<Framework::Sprites>() : nullptr;
    }
    // Checks the set while collecting: each entry must have a sprite, and looking its name up must
    // give that same sprite.
    std::set<std::string> Names(const Framework::Sprites& sprites) {
        std::set<std::string> names;
        for (const auto& config : sprites.GetConfigs()) {
            EXPECT_TRUE(config.sprite) << config.name;
            EXPECT_EQ(sprites.Get(config.name), config.sprite) << config.name;
            names.insert(config.name);
        }
        // A std::set drops repeats, so three entries of which two share a name would leave two
        // names and fail here.
        EXPECT_EQ(names.size(), sprites.GetConfigs().size()) << "no name twice";
        return names;
    }

    Engine::World world;
    // Must stay declared after world: its initializer takes the world's resources, and reverse
    // destruction lets it go first.
    Platform::Localization localization{world.resources()};
};

TEST_F(SpriteSetsTest, TheDirectorFindsEverySetAfterStartUp) {
    std::string error;
    Engine::GameObject* root =
        Content::BuildStartupScene(world, Testing::ReadAll(VELORIN_SOURCE_DIR "/config/build.json"), error);
    ASSERT_TRUE(root) << error;
    Framework::Director* director = Framework::Director::Of(world);
    ASSERT_TRUE(director);
    // "Planets" stands for the whole scene here: the loop ends once the director knows it, or
    // after 600 steps of 1/60 s, which is 10 s. Running out is not reported here but by the
    // assertions on each set below.
    for (int frame = 0; frame < 600 && !director->Get("Planets"); ++frame) world.Step(1.0 / 60);
    for (int frame = 0; frame < 600 && director->IsSceneTransitionInProgress(); ++frame) world.Step(1.0 / 60);
    for (const char* name : kSets) {
        auto* sprites = director->Get<Framework::Sprites>(name);
        ASSERT_TRUE(sprites) << name;
        EXPECT_FALSE(sprites->GetConfigs().empty()) << name;
        EXPECT_TRUE(sprites->gameObject().activeInHierarchy()) << name << " lives in the active System scene";
    }
    EXPECT_TRUE(director->Get<Framework::Sprites>("Planets")->Get("Planet_3"));
    // The scene is taken down inside the test, with one more step run, while the localization
    // service is still registered.
    world.Destroy(root);
    world.Step(1.0 / 60);
}

TEST_F(SpriteSetsTest, EachSetHoldsWhatTheGameNamesItsSpritesBy) {
    // Avatars by number, in the art's order.
    Framework::Sprites* avatars = Instantiate("Avatars");
    ASSERT_TRUE(avatars);
    auto art = Content::Art::Set("Avatars");
    // Equal sizes together with the loop below leave no room for extra avatars. Names count from 1
    // while the art counts from 0, so sprite 0 answers to "1" and "0" must find nothing.
    ASSERT_EQ(avatars->GetConfigs().size(), art->sprites().size());
    for (size_t i = 0; i < art->sprites().size(); ++i)
        EXPECT_EQ(avatars->Get(std::to_string(i + 1)), art->sprites()[i]) << "avatar " << i + 1;
    EXPECT_FALSE(avatars->Get("0"));
    Names(*avatars);

    // Flags, icons and planets: every sprite of the art under its own name.
    for (const char* name : {"Flags", "Icons", "Planets"}) {
        Framework::Sprites* sprites = Instantiate(name);
        ASSERT_TRUE(sprites) << name;
        std::set<std::string> names = Names(*sprites);
        // This goes one way only: every sprite of the art must be in the set, but a name the art
        // lacks would not fail here.
        for (const auto& sprite : Content::Art::Set(name)->sprites())
            EXPECT_TRUE(names.count(sprite->name)) << name << " lacks " << sprite->name;
    }
    std::set<std::string> flags = Names(*Instantiate("Flags"));
    for (const char* code : {"DE", "FR", "GB", "JP", "UA", "Unknown"}) EXPECT_TRUE(flags.count(code)) << code;

    // Offers: a picture for every offer of the shipped balance, by its id.
    Velorin::Data::BalanceData balance;
    std::string error;
    ASSERT_TRUE(Velorin::Data::FromJson(Testing::ReadAll(VELORIN_ASSETS_DIR "/balance/balance.json"), balance, error)) << error;
    ASSERT_FALSE(balance.offers.empty());
    Framework::Sprites* offers = Instantiate("Offers");
    // Offer ids are numbers in the balance, while sets are keyed by text, hence to_string.
    for (const auto& offer : balance.offers) EXPECT_TRUE(offers->Get(std::to_string(offer.id))) << offer.id;

    // Languages: a flag for every language of the localization, under its name.
    Framework::Sprites* languages = Instantiate("Languages");
    ASSERT_FALSE(localization.Languages().empty());
    for (const auto& language : localization.Languages()) {
        // The set is keyed by the language's name but the art by its code, so comparing the two
        // sprites proves that the right flag was put under each name.
        auto flag = languages->Get(language.name);
        ASSERT_TRUE(flag) << language.name;
        EXPECT_EQ(flag, Content::Art::Get("Languages", language.code)) << language.name;
    }
}

TEST_F(SpriteSetsTest, ASetAnswersBeforeAndAfterItsObjectWakes) {
    Framework::Sprites* planets = Instantiate("Planets");
    ASSERT_TRUE(planets);
    // An assertion rather than an expectation, since the lookup that follows only proves something
    // while the object is still inactive.
    ASSERT_FALSE(planets->gameObject().activeInHierarchy());
    auto before = planets->Get("Planet_0");
    EXPECT_TRUE(before) << "as it is when dependencies are injected";
    EXPECT_FALSE(planets->Get("Planet_99"));
    planets->gameObject().SetActive(true);
    // Waking must not swap the sprite or change what is missing: the known name gives the same
    // sprite, the unknown one still none.
    EXPECT_EQ(planets->Get("Planet_0"), before);
    EXPECT_FALSE(planets->Get("Planet_99"));
}

}  // namespace
