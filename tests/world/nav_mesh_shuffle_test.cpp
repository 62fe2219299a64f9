/*
 * Checks the loading, choosing and saving of map layouts, called shuffles, through NavMesh. A
 * layout travels as JSON text: LoadShuffle finds the config for a number or tutorial step, reads
 * its text, checks it against the map and only then changes bodies, zones and background layers.
 * SaveShuffle goes the other way, from the map to a file. ReshuffleIfChanged sits above both and
 * loads only when the total score yields a new layout number. The tests share one small map of
 * four bodies, and compare text snapshots of it where nothing may change.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/world/mission.h"
#include "game/world/shuffle_choice.h"
#include "map_fixture.h"

using namespace Velorin;
using MapTest::MapFixture;
using MapTest::NamedSprite;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Reads in binary mode so the text comes back byte for byte. A file that does not open gives an
// empty string.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LayoutTest : public MapFixture {
protected:
    // The numbers after the position are the body's radius, its plasma belts and its asteroid
    // belts: the Sun has radius 4, two plasma belts and one asteroid belt. The order matters,
    // since saved records are later read by index: 0 Sun, 1 Gargantua 2, 2 Sunny, 3 Planet.
    LayoutTest() {
        sun = AddBody("Sun", {0, 0}, 4, 2, 1);
        gargantua = AddBody("Gargantua 2", {20, 0}, 3);
        sunny = AddBody("Sunny", {-20, 0}, 2, 3);
        planet = AddBody("Planet", {0, 20}, 1.5f, 1);
    }
    // The folder is set only by tests that called Folder(), so the others have nothing to remove.
    ~LayoutTest() override {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    // Sun and Gargantua 2 by name, Sunny asking for the sun's picture, a record for no body of the map, and
    // Planet not named at all.
    Shuffle Layout() {
        Shuffle s;
        // The first number of a colour is the index of its nebula picture, the rest are red,
        // green, blue and alpha.
        s.spaceColors = {{2, 0.1f, 0.2f, 0.3f, 1}, {1, 0.9f, 0.8f, 0.7f, 0.5f}};
        s.entities.push_back(Record("Sun", {1, 2}, 0, "Sun"));
        // Both flags are false on purpose: the Sun's two plasma belts must still rotate, because
        // the number of flags counts and not their values.
        s.entities.back().pb = {false, false};
        s.entities.back().ab = {true};
        s.entities.push_back(Record("Gargantua 2", {21, 3}, 2.5f, "Gargantua"));
        s.entities.push_back(Record("Sunny", {-21, -3}, 0, "Sun"));
        s.entities.back().pb = {true, true};  // shorter than its three belts
        s.entities.push_back(Record("Moon", {5, 5}));
        return s;
    }

    // Everything a layout can change, as text.
    std::string Snapshot() {
        // Sprites are written as addresses, so a picture swapped for another of the same name
        // still shows as a change.
        std::ostringstream out;
        for (const auto& b : navMesh->obstacleBundles) {
            Entity* e = b.entity.Get();
            Vector3 p = e->transform().position();
            out << e->gameObject().name() << " " << p.x << "," << p.y << " r" << e->BodyRadius() << " "
                << e->BodySpriteRenderer()->sprite.get() << "\n";
            for (auto* belt : e->PlasmaBelts) out << " p" << belt->Rotate() << belt->GetClockwise() << belt->coef;
            for (auto* belt : e->AsteroidBelts) out << " a" << belt->Rotate() << belt->GetClockwise() << belt->coef;
            out << "\n";
        }
        out << zones->GetFirstPoint().x << "," << zones->GetFirstPoint().y << " " << zones->GetSecondPoint().x << ","
            << zones->GetSecondPoint().y << "\n";
        for (auto& layer : navMesh->spaceRenderers)
            out << layer->color.r << layer->color.g << layer->color.b << layer->color.a << layer->sprite.get() << "\n";
        return out.str();
    }

    // The process id and the test's name keep parallel runs apart, and leftovers are cleared
    // first. The folder is not created here, so a successful save also shows that SaveShuffle
    // makes the directories it needs. The path is kept in the member for the destructor.
    std::filesystem::path Folder() {
        folder = std::filesystem::temp_directory_path() /
                 ("velorin_layouts_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        return folder;
    }

    Entity *sun, *gargantua, *sunny, *planet;
    std::filesystem::path folder;
};

// Compares pointers, not names: the sprite must be one of the very pictures the random draw picks
// from.
bool Drawn(const NavMesh& nav, const std::shared_ptr<Engine::Sprite>& s) {
    for (auto& r : nav.planetsRandom)
        if (r == s) return true;
    return false;
}

// The picture of a body depends on its own name. "Sun" must match exactly, "Gargantua 2" need only
// contain the black hole's name, and any other body named by a record gets a random planet
// whatever its spriteName asks for.
TEST_F(LayoutTest, LaysTheCastOutTheSunAndBlackHolesByNameOtherPlanetsDrawn) {
    AddLayout(0, ShuffleToJson(Layout()));
    Engine::LogCapture log;
    navMesh->LoadShuffle(0, TutorialSteps::None);

    EXPECT_EQ(sun->transform().position(), Vector3(1, 2, 0));
    EXPECT_EQ(sun->BodySpriteRenderer()->sprite, planets->Get("Sun"));
    EXPECT_EQ(gargantua->BodySpriteRenderer()->sprite, planets->Get("Gargantua")) << "by name: it holds Gargantua";
    EXPECT_TRUE(Drawn(*navMesh, sunny->BodySpriteRenderer()->sprite)) << "Sunny is not the Sun";
    EXPECT_EQ(sun->BodyRadius(), 4) << "bodyRadius 0 keeps the scene's radius";
    EXPECT_EQ(gargantua->BodyRadius(), 2.5f);
    EXPECT_EQ(planet->transform().position(), Vector3(0, 20, 0)) << "a body no record names stays";
    EXPECT_EQ(planet->BodySpriteRenderer()->sprite->name, "Scene");
    // An unknown body is only a message, not an error that stops the load: the other records were
    // applied all the same.
    EXPECT_TRUE(log.Contains("[NavMesh] The layout names no body of the map: \"Moon\""));

    EXPECT_EQ(zones->GetFirstPoint(), Vector2(-30, -31));
    EXPECT_EQ(zones->GetSecondPoint(), Vector2(30, 31));
    EXPECT_EQ(navMesh->spaceRenderers[0]->color, Engine::Color(0.1f, 0.2f, 0.3f, 1));
    // Layer 0 takes nebula 2 and layer 1 takes nebula 1, so an index mixed up with the layer's own
    // position would show.
    EXPECT_EQ(navMesh->spaceRenderers[0]->sprite, navMesh->nebulas[2]);
    EXPECT_EQ(navMesh->spaceRenderers[1]->sprite, navMesh->nebulas[1]);

    // During play the belts named by the record rotate (the flags' values do not matter, their number
    // does), all belts of a body turn one way, at the balance's coefficient.
    std::vector<bool> sunnyRotates;
    for (auto* belt : sunny->PlasmaBelts) {
        sunnyRotates.push_back(belt->Rotate());
        EXPECT_EQ(belt->GetClockwise(), sunny->PlasmaBelts[0]->GetClockwise());
        EXPECT_EQ(belt->coef, 0.5f);
    }
    // Two flags for three belts: the first two rotate and the third stays still.
    EXPECT_EQ(sunnyRotates, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(sun->PlasmaBelts[0]->Rotate() && sun->PlasmaBelts[1]->Rotate() && sun->AsteroidBelts[0]->Rotate());
    EXPECT_EQ(sun->AsteroidBelts[0]->GetClockwise(), sun->PlasmaBelts[0]->GetClockwise());
    // Planet has a belt but no record, so its belt neither rotates nor gets the balance's
    // coefficient.
    EXPECT_FALSE(planet->PlasmaBelts[0]->Rotate());
    EXPECT_EQ(planet->PlasmaBelts[0]->coef, 0);
}

// Twelve bodies make a false failure rare: if the draws are even and independent, all twelve agree
// in 2 of 4096 runs.
TEST_F(LayoutTest, BeltDirectionsAreDrawnPerBodyAtEachLoad) {
    Shuffle s;
    for (int i = 0; i < 12; ++i) {
        AddBody("Moon " + std::to_string(i), {0, 40.0f + i}, 1, 1);
        s.entities.push_back(Record("Moon " + std::to_string(i), {0, 40.0f + i}));
        s.entities.back().pb = {false};
    }
    AddLayout(0, ShuffleToJson(s));
    navMesh->LoadShuffle(0, TutorialSteps::None);
    int clockwise = 0;
    // Counts only names that begin with "Moon", since the fixture's own bodies have belts too but
    // no record in this layout.
    for (auto& b : navMesh->obstacleBundles)
        if (!b.entity->PlasmaBelts.empty() && b.entity->gameObject().name().rfind("Moon", 0) == 0)
            clockwise += b.entity->PlasmaBelts[0]->GetClockwise();
    EXPECT_GT(clockwise, 0);
    EXPECT_LT(clockwise, 12) << "each way about half of the time";
}

TEST_F(LayoutTest, OutsidePlayOnlyTheLayoutIsApplied) {
    // Marks the application as the editor, where the load places bodies and pictures but leaves
    // the belts still with a coefficient of 0, although Sunny's record carries two flags.
    world.application().isEditor = true;
    AddLayout(0, ShuffleToJson(Layout()));
    navMesh->LoadShuffle(0, TutorialSteps::None);
    EXPECT_EQ(sun->transform().position(), Vector3(1, 2, 0));
    EXPECT_EQ(gargantua->BodySpriteRenderer()->sprite, planets->Get("Gargantua"));
    for (auto* belt : sunny->PlasmaBelts) {
        EXPECT_FALSE(belt->Rotate());
        EXPECT_EQ(belt->coef, 0);
    }
}

TEST_F(LayoutTest, OrdinaryNumbersGoModuloTheLayoutsAndTutorialStepsByStep) {
    for (int gen = 0; gen < 3; ++gen) {
        Shuffle s;
        // The Sun's x tells which layout was loaded: 10, 11 or 12 for the ordinary ones, 50 for
        // the tutorial's.
        s.entities.push_back(Record("Sun", {10.0f + gen, 0}, 0, "Sun"));
        AddLayout(gen, ShuffleToJson(s));
    }
    Shuffle tutorial;
    tutorial.entities.push_back(Record("Sun", {50, 0}, 0, "Sun"));
    world.resources().RegisterText("Shuffles/Shuffle_Thrust_Turn.json", ShuffleToJson(tutorial));
    navMesh->tutorialShufflesConfigs.push_back({100, TutorialSteps::Thrust_Turn, "Shuffles/Shuffle_Thrust_Turn.json"});
    // The tutorial's config is kept in its own list and must not count here, or it would shift the
    // modulo of the ordinary numbers.
    EXPECT_EQ(navMesh->GetShuffleConfigsCount(), 3);

    // 7 modulo 3 layouts is 1, which puts the Sun at 11.
    navMesh->LoadShuffle(7, TutorialSteps::None);
    EXPECT_EQ(sun->transform().position().x, 11);
    navMesh->LoadShuffle(100, TutorialSteps::Thrust_Turn);
    EXPECT_EQ(sun->transform().position().x, 50);

    Engine::LogCapture log;
    // The number 100 does have a tutorial config, but for another step. The step decides, so
    // nothing is loaded.
    navMesh->LoadShuffle(100, TutorialSteps::Shield);
    EXPECT_TRUE(log.ContainsError("[NavMesh] No layout for the tutorial step \"Shield\": the map keeps its layout"));
    // The count stays 3, so 4 still becomes 1, but no config carries that number now. The lookup
    // goes by gen and not by position in the list, and the Sun stays where the tutorial put it.
    navMesh->shufflesConfigs[1].gen = 5;  // no config for 1 any more
    navMesh->LoadShuffle(4, TutorialSteps::None);
    EXPECT_TRUE(log.ContainsError("[NavMesh] No layout 1: the map keeps its layout"));
    EXPECT_EQ(sun->transform().position().x, 50);
}

// Tells two cases apart: a text that is registered but empty is skipped in silence, while a path
// with no text is an error. Neither may touch the map.
TEST_F(LayoutTest, AnEmptyTextKeepsTheLayoutAndAMissingOneIsLogged) {
    AddLayout(0, "");
    navMesh->shufflesConfigs.push_back({1, TutorialSteps::None, "Shuffles/Nowhere.json"});
    std::string before = Snapshot();
    Engine::LogCapture log;
    navMesh->LoadShuffle(0, TutorialSteps::None);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(log.Texts().empty());
    navMesh->LoadShuffle(1, TutorialSteps::None);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(log.ContainsError("[NavMesh] No layout text \"Shuffles/Nowhere.json\": the map keeps its layout"));
}

TEST_F(LayoutTest, ALayoutThatDoesNotReadOrDoesNotFitTheMapChangesNothing) {
    std::string good = ShuffleToJson(Layout());
    // Works on a copy and changes the first occurrence only, which is why the errors for repeated
    // keys name entities[0]. If the pattern is not in the text, find gives npos and replace
    // throws, so a changed JSON format cannot turn a case into an unbroken layout unnoticed.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        return t.replace(t.find(from), from.size(), to);
    };
    struct Case {
        std::string text, error;
    };
    // Each text breaks one thing: the syntax, a key, a type, a picture's name, or a nebula index
    // on either side of the valid range 0 to 2.
    const Case cases[] = {
        {"{\"spaceColors\": [", "not JSON"},
        {replaced("\"f1_x\"", "\"f0_x\""), "entities[0] lacks \"f1_x\""},
        {replaced("\"bodyRadius\": 0.0", "\"bodyRadius\": \"0\""), "entities[0].bodyRadius is not a number"},
        {replaced("\"spriteName\": \"Sun\"", "\"spriteName\": \"Sol\""),
         "entities[0].spriteName \"Sol\" is not a picture of \"Planets\""},
        {replaced("\"nebula\": 1", "\"nebula\": 3"), "spaceColors[1].nebula 3 is not one of the 3 nebulas"},
        {replaced("\"nebula\": 2", "\"nebula\": -1"), "spaceColors[0].nebula -1 is not one of the 3 nebulas"},
    };
    // One config serves all the cases. Each case registers its text again under the same path, and
    // the load must pick up the latest one.
    world.resources().RegisterText("Shuffles/Shuffle_0.json", "");
    navMesh->shufflesConfigs.push_back({0, TutorialSteps::None, "Shuffles/Shuffle_0.json"});
    std::string before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        world.resources().RegisterText("Shuffles/Shuffle_0.json", c.text);
        Engine::LogCapture log;
        navMesh->LoadShuffle(0, TutorialSteps::None);
        auto errors = log.TextsStartingWith("[NavMesh] Layout \"Shuffles/Shuffle_0.json\": ");
        // Exactly one error per load: the first problem ends the reading.
        ASSERT_EQ(errors.size(), 1u) << (log.Texts().empty() ? "" : log.Texts()[0]);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("; the map keeps its layout"), std::string::npos) << errors[0];
        // The fault may sit in a late part of the text while the first records are good, so an
        // unchanged map means the whole layout is checked before the first change is made.
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(LayoutTest, ExtraBackgroundLayersAreLeftOut) {
    Shuffle s = Layout();
    // One colour more than the map's two layers. The surplus gives a message, and the layers that
    // exist still get their pictures.
    s.spaceColors.push_back({0, 1, 1, 1, 1});
    AddLayout(0, ShuffleToJson(s));
    Engine::LogCapture log;
    navMesh->LoadShuffle(0, TutorialSteps::None);
    EXPECT_TRUE(log.Contains("[NavMesh] The layout tints 3 background layers, the map has 2: the rest are left out"));
    EXPECT_EQ(navMesh->spaceRenderers[1]->sprite, navMesh->nebulas[1]);
}

TEST_F(LayoutTest, TheMapChangesOncePerIntervalOfTotalScoreAndNotInBetween) {
    struct Case {
        int64_t score, interval;
        int32_t count, number;
    };
    // The score divided by the interval, rounded down, is taken modulo the count: 7500 / 1000 = 7,
    // and 7 modulo 3 is 1. An interval of 0 gives 0 instead of a division by zero, a count of 0
    // leaves out the modulo, so 250 / 100 stays 2, and a negative score gives 0.
    for (Case c : {Case{7500, 1000, 3, 1}, Case{7500, 0, 3, 0}, Case{99, 100, 3, 0}, Case{100, 100, 3, 1},
                   Case{299, 100, 3, 2}, Case{300, 100, 3, 0}, Case{250, 100, 0, 2}, Case{-5, 100, 3, 0}}) {
        SCOPED_TRACE(std::to_string(c.score) + " / " + std::to_string(c.interval));
        EXPECT_EQ(ShuffleNumber(c.score, c.interval, c.count), c.number);
    }

    for (int gen = 0; gen < 3; ++gen) {
        Shuffle s;
        s.entities.push_back(Record("Sun", {10.0f + gen, 0}, 0, "Sun"));
        s.entities.push_back(Record("Sunny", {-20, 0}));
        s.entities.back().pb = {true, true, true};
        AddLayout(gen, ShuffleToJson(s));
    }
    auto* mission = root->AddComponent<Mission>();
    mission->navMesh = navMesh;
    // No layout has been chosen yet. Since -1 is not a number ShuffleNumber gave above, the first
    // call finds a change and loads.
    ASSERT_EQ(mission->ShuffleGen(), -1);

    EXPECT_TRUE(ReshuffleIfChanged(*mission, 7500, 1000));
    EXPECT_EQ(mission->ShuffleGen(), 1);
    EXPECT_EQ(sun->transform().position().x, 11);
    // What the last load drew stays while the number stays.
    auto marker = NamedSprite("Marker");
    // Sets by hand what a load would overwrite, the picture and the belts' coefficient, so that a
    // needless reload cannot pass unseen.
    sunny->BodySpriteRenderer()->sprite = marker;
    for (auto* belt : sunny->PlasmaBelts) belt->SetCoef(7);
    // 7999 / 1000 is still 7 and so still layout 1; at 8000 the quotient is 8 and the number 2.
    EXPECT_FALSE(ReshuffleIfChanged(*mission, 7999, 1000));
    EXPECT_EQ(sunny->BodySpriteRenderer()->sprite, marker);
    EXPECT_EQ(sunny->PlasmaBelts[2]->coef, 7);

    EXPECT_TRUE(ReshuffleIfChanged(*mission, 8000, 1000));
    EXPECT_EQ(mission->ShuffleGen(), 2);
    EXPECT_NE(sunny->BodySpriteRenderer()->sprite, marker);
    EXPECT_EQ(sunny->PlasmaBelts[2]->coef, 0.5f);
    // The same score with an interval of 0 gives number 0, which differs from 2 and so loads
    // again.
    EXPECT_TRUE(ReshuffleIfChanged(*mission, 8000, 0));
    EXPECT_EQ(mission->ShuffleGen(), 0);
}

TEST_F(LayoutTest, SavesUnderTheNumberOrTheTutorialStepsName) {
    navMesh->dataPath = Folder();
    EXPECT_EQ(navMesh->ShufflePath(4, TutorialSteps::None), folder / "Shuffles" / "Shuffle_4.json");
    // With a tutorial step the number 102 does not appear in the file's name; the step's name
    // replaces it.
    EXPECT_EQ(navMesh->ShufflePath(102, TutorialSteps::Thrust_Turn), folder / "Shuffles" / "Shuffle_Thrust_Turn.json");
    ASSERT_TRUE(navMesh->SaveShuffle(4, TutorialSteps::None));
    ASSERT_TRUE(navMesh->SaveShuffle(102, TutorialSteps::Thrust_Turn));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Shuffles" / "Shuffle_4.json"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "Shuffles" / "Shuffle_Thrust_Turn.json"));

    // Without a data path the asset root is the base, and the Shuffles folder below it stays the
    // same.
    navMesh->dataPath.clear();
    world.resources().SetAssetRoot(folder / "assets");
    EXPECT_EQ(navMesh->ShufflePath(0, TutorialSteps::None), folder / "assets" / "Shuffles" / "Shuffle_0.json")
        << "beside the text assets the layouts are read from";
}

TEST_F(LayoutTest, ASavedLayoutLoadsBackOntoTheMap) {
    // Matters for the comparison at the end: during play the load would draw the belts' directions
    // anew, and the second save would then differ from the first.
    world.application().isEditor = true;  // the design tool's side
    navMesh->dataPath = Folder();
    // Values unlike the fixture's own, so the saved text can only have them from the map as it
    // stands now.
    sun->transform().SetPosition({3, 4, 0});
    sun->SetBodyRadius(4.5f);
    sun->PlasmaBelts[0]->SetClockwise(true);
    sun->BodySpriteRenderer()->sprite = planets->Get("Sun");
    gargantua->BodySpriteRenderer()->sprite = planets->Get("Gargantua");
    zones->SetFirstPoint({-5, -6});
    zones->SetSecondPoint({7, 8});
    navMesh->spaceRenderers[0]->color = Engine::Color(0.2f, 0.4f, 0.6f, 0.8f);
    navMesh->spaceRenderers[0]->sprite = navMesh->nebulas[2];
    ASSERT_TRUE(navMesh->SaveShuffle(0, TutorialSteps::None));

    std::string text = ReadWhole(folder / "Shuffles" / "Shuffle_0.json");
    Shuffle saved;
    std::string error;
    ASSERT_TRUE(ShuffleFromJson(text, saved, error)) << error;
    ASSERT_EQ(saved.entities.size(), 4u);
    const ShuffleEntityConfig& s = saved.entities[0];
    EXPECT_EQ(s.name, "Sun");
    EXPECT_EQ(s.bodyRadius, 4.5f);
    // On saving, the flags are the belts' directions: the first was set clockwise above, the
    // second was left as it was.
    EXPECT_EQ(s.pb, (std::vector<bool>{true, false}));
    EXPECT_EQ(s.pbr, (std::vector<float>{6, 7}));
    EXPECT_EQ(s.abr, (std::vector<float>{9}));
    // The zones' corners are stored in the entity records, so the last record too holds the second
    // corner's y of 8.
    EXPECT_EQ(saved.entities[3].f2_y, 8);
    EXPECT_EQ(saved.entities[1].spriteName, "Gargantua");
    // The names count from 1 and the indices from 0, so Nebula_3 is saved as 2.
    EXPECT_EQ(saved.spaceColors[0].nebula, 2) << "from the picture's name Nebula_3";

    // Scatter the map, then load what was saved.
    for (auto& b : navMesh->obstacleBundles) b.entity->transform().SetPosition({99, 99, 0});
    gargantua->BodySpriteRenderer()->sprite = nullptr;
    zones->SetFirstPoint({0, 0});
    navMesh->spaceRenderers[0]->color = Engine::Color::White();
    navMesh->spaceRenderers[0]->sprite = navMesh->nebulas[0];
    // Loading reads the registered text and not the file on disk, so the saved text is handed over
    // here.
    world.resources().RegisterText("Shuffles/Shuffle_0.json", text);
    navMesh->shufflesConfigs.push_back({0, TutorialSteps::None, "Shuffles/Shuffle_0.json"});
    navMesh->LoadShuffle(0, TutorialSteps::None);
    EXPECT_EQ(sun->transform().position(), Vector3(3, 4, 0));
    EXPECT_EQ(gargantua->BodySpriteRenderer()->sprite, planets->Get("Gargantua"));
    EXPECT_EQ(zones->GetFirstPoint(), Vector2(-5, -6));
    EXPECT_EQ(navMesh->spaceRenderers[0]->color, Engine::Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(navMesh->spaceRenderers[0]->sprite, navMesh->nebulas[2]);
    ASSERT_TRUE(navMesh->SaveShuffle(0, TutorialSteps::None));
    Shuffle again;
    ASSERT_TRUE(ShuffleFromJson(ReadWhole(folder / "Shuffles" / "Shuffle_0.json"), again, error)) << error;
    // Saved again it is the same layout, but for the pictures the other planets drew at the load.
    EXPECT_NE(again.entities[2].spriteName, "Scene");
    // Sunny and Planet both have a record this time, so both drew a random picture. Putting the
    // old name back leaves the rest of the two layouts to be compared in full.
    again.entities[2].spriteName = again.entities[3].spriteName = "Scene";
    EXPECT_EQ(ShuffleToJson(again), ShuffleToJson(saved));
}

TEST_F(LayoutTest, AMapThatIsNotALayoutIsNotSaved) {
    navMesh->dataPath = Folder();
    // The index is worked out from the picture's name, so a background that is not a nebula cannot
    // be written down and the save is refused.
    navMesh->spaceRenderers[1]->sprite = NamedSprite("Clouds");
    Engine::LogCapture log;
    EXPECT_FALSE(navMesh->SaveShuffle(1, TutorialSteps::None));
    EXPECT_TRUE(log.ContainsError("[NavMesh] Not saving: background layer 1 shows \"Clouds\", not one of the 3 nebulas"));
    // The name has the right form, but its index would be 3 and the map has only 0 to 2.
    navMesh->spaceRenderers[1]->sprite = NamedSprite("Nebula_4");
    EXPECT_FALSE(navMesh->SaveShuffle(1, TutorialSteps::None));
    // Makes the background valid again, so that the position set next is the only reason left to
    // refuse.
    navMesh->spaceRenderers[1]->sprite = NamedSprite("Nebula_3");
    // JSON has no number for infinity. The save reads its own text back before it writes, and so
    // finds the record that would not load.
    sun->transform().SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
    EXPECT_FALSE(navMesh->SaveShuffle(1, TutorialSteps::None));
    EXPECT_TRUE(log.ContainsError("it would not read back (entities[0].x is not a number)"));
    // None of the three refusals may leave a file behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(folder / "Shuffles" / "Shuffle_1.json"));
}

}  // namespace
