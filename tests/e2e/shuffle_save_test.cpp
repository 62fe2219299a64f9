// velorin-tool shuffle-save as the content developer runs it: a layout description in, a layout file out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/world/shuffle.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using Testing::ProgramResult;
using Testing::RunProgram;

// Sun and a black hole placed by hand, two planets and the second zone left to the draws.
const char* const kDescription = R"({
  "area": 45,
  "bodies": [
    {"name": "Sun", "picture": "Sun", "x": 0, "y": 0, "bodyRadius": 5, "proximityRadius": 8,
     "plasmaBelts": [10, 12], "asteroidBelts": [15]},
    {"name": "Gargantua 1", "picture": "Gargantua", "x": -25, "y": 20, "bodyRadius": 3, "proximityRadius": 5},
    {"name": "Planet 1", "bodyRadius": 1.5, "proximityRadius": 3, "plasmaBelts": [3.5]},
    {"name": "Planet 2", "bodyRadius": 2, "proximityRadius": 4}
  ],
  "zones": [{"x": -30, "y": -20, "radius": 3}, {"radius": 3}],
  "space": [{"nebula": 0, "r": 0.3, "g": 0.4, "b": 0.9, "a": 1}, {"nebula": 2, "r": 1, "g": 0.5, "b": 0.5, "a": 0.6}]
})";

// Read in binary so that two layouts are compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a folder with the valid description already in it. The clean-up sits in the
// destructor, so it runs even when an ASSERT leaves the test early.
class ShuffleSaveTest : public ::testing::Test {
protected:
    ShuffleSaveTest() : dir(Testing::TempDir("shuffle_save")) { Write("layout.json", kDescription); }
    ~ShuffleSaveTest() override { fs::remove_all(dir); }

    // The temporary stream is closed at the end of its statement, so the file is complete when the
    // path is returned and can go straight into a call of Tool.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    // The subcommand is put first, so options that belong before it, such as --root, cannot be
    // given through this helper.
    ProgramResult Tool(std::vector<std::string> args) {
        args.insert(args.begin(), "shuffle-save");
        return RunProgram(VELORIN_TOOL, args);
    }
    // The layout is read back with the game's own reader. A failure is only an EXPECT, because
    // ASSERT cannot be used in a function that returns a value; the caller then goes on with
    // whatever was read.
    Velorin::Shuffle Saved(const std::string& name) {
        Velorin::Shuffle s;
        std::string error;
        EXPECT_TRUE(Velorin::ShuffleFromJson(ReadWhole(dir / "out" / "Shuffles" / name), s, error)) << error;
        return s;
    }
    std::string Out() const { return (dir / "out").string(); }

    fs::path dir;
};

TEST_F(ShuffleSaveTest, SavesTheDescribedLayoutAsTheGameReadsIt) {
    auto r = Tool({(dir / "layout.json").string(), "--gen", "4", "--seed", "11", "--out", Out()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Only what has no place in the description is drawn, here the two planets and the second
    // zone. Messages count zones from 1.
    EXPECT_NE(r.output.find("drew \"Planet 1\" at ("), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("drew zone 2 at ("), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[NavMesh] Saved \"" + Out() + "/Shuffles/Shuffle_4.json\""), std::string::npos) << r.output;

    Velorin::Shuffle s = Saved("Shuffle_4.json");
    // The entries are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(s.entities.size(), 4u);
    std::vector<std::string> names;
    for (auto& e : s.entities) names.push_back(e.name);
    // The order of the description is kept, and the checks by index below rely on it.
    EXPECT_EQ(names, (std::vector<std::string>{"Sun", "Gargantua 1", "Planet 1", "Planet 2"}));
    const auto& sun = s.entities[0];
    EXPECT_EQ(sun.spriteName, "Sun");
    EXPECT_EQ(sun.bodyRadius, 5);
    EXPECT_EQ(sun.pbr, (std::vector<float>{10, 12}));
    // There is one entry for each plasma belt, so the belts at 10 and 12 give two.
    EXPECT_EQ(sun.pb.size(), 2u);
    EXPECT_EQ(sun.abr, (std::vector<float>{15}));
    EXPECT_EQ(s.entities[1].x, -25);
    EXPECT_EQ(s.entities[1].y, 20);
    EXPECT_EQ(s.entities[2].pbr, (std::vector<float>{3.5f}));
    // Zone 1 was placed by hand, so it must come back unchanged; zone 2 was drawn and can only be
    // checked by its distances.
    EXPECT_EQ(sun.f1_x, -30);
    EXPECT_EQ(sun.f1_y, -20);
    for (auto& e : s.entities) EXPECT_TRUE(e.f2_x == sun.f2_x && e.f2_y == sun.f2_y) << "every record repeats the zones";
    ASSERT_EQ(s.spaceColors.size(), 2u);
    EXPECT_EQ(s.spaceColors[1].nebula, 2);
    EXPECT_EQ(s.spaceColors[1].a, 0.6f);

    // Drawn places keep every disc out of the other bodies' rings and belts, every ring and belt off the
    // start zones, and all inside the area.
    struct Reach {
        float disc, reach;
    };
    // In the order of the description. The reach is the outermost ring or belt: 15 for the Sun
    // from its asteroid belt, 3.5 for Planet 1 from its plasma belt, and the proximity radius for
    // the two bodies without belts.
    const Reach bodies[] = {{5, 15}, {3, 5}, {1.5f, 3.5f}, {2, 4}};
    auto distance = [](float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); };
    for (size_t i = 0; i < 4; ++i) {
        const auto& a = s.entities[i];
        // The small tolerance absorbs float rounding. Gargantua at (-25, 20) is about 32 from the
        // centre, and with its reach of 5 it ends at 37, well inside 45.
        EXPECT_LE(std::hypot(a.x, a.y) + bodies[i].reach, 45.0f + 1e-4f) << a.name;
        // Each pair is tested both ways, since the sum is not symmetric: the Sun's disc and
        // Gargantua's reach need 5 + 5 = 10, but Gargantua's disc and the Sun's reach need 3 + 15
        // = 18.
        for (size_t j = 0; j < 4; ++j)
            if (i != j) EXPECT_GE(distance(a.x, a.y, s.entities[j].x, s.entities[j].y), bodies[i].disc + bodies[j].reach);
        // The 3 is the radius of the drawn zone, so its centre must be at least 15 + 3 = 18 from
        // the Sun.
        EXPECT_GE(distance(a.x, a.y, sun.f2_x, sun.f2_y), bodies[i].reach + 3) << a.name;
    }

    // The same seed draws the same layout, another seed another one.
    std::string first = ReadWhole(dir / "out" / "Shuffles" / "Shuffle_4.json");
    // Each run writes over the same file, which is why the first text had to be read before this
    // one.
    ASSERT_EQ(Tool({(dir / "layout.json").string(), "--gen", "4", "--seed", "11", "--out", Out()}).exitCode, 0);
    EXPECT_EQ(ReadWhole(dir / "out" / "Shuffles" / "Shuffle_4.json"), first);
    ASSERT_EQ(Tool({(dir / "layout.json").string(), "--gen", "4", "--seed", "12", "--out", Out()}).exitCode, 0);
    EXPECT_NE(ReadWhole(dir / "out" / "Shuffles" / "Shuffle_4.json"), first);
}

TEST_F(ShuffleSaveTest, TutorialLayoutsAreNamedAfterTheStepAndTheDataFolderIsTheDefault) {
    // Only the root itself is made here; the folders assets and Shuffles below it are left to the
    // tool.
    fs::create_directories(dir / "root");
    auto r = RunProgram(VELORIN_TOOL, {"--root", (dir / "root").string(), "shuffle-save", (dir / "layout.json").string(),
                                       "--step", "Thrust_Turn", "--seed", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(dir / "root" / "assets" / "Shuffles" / "Shuffle_Thrust_Turn.json")) << r.output;
}

TEST_F(ShuffleSaveTest, GivenPlacesThatCrowdEachOtherAreSavedWithAWarning) {
    // A and B are 2 apart, less than a disc of 1 plus a ring of 3, so each lies in the other's
    // ring. Zone 2 is 4 from A, less than 3 + 2, so they overlap.
    Write("crowded.json", R"({"bodies": [{"name": "A", "x": 0, "y": 0, "bodyRadius": 1, "proximityRadius": 3},
                                          {"name": "B", "x": 2, "y": 0, "bodyRadius": 1, "proximityRadius": 3}],
                              "zones": [{"x": 20, "y": 0, "radius": 2}, {"x": 0, "y": 4, "radius": 2}]})");
    // No seed is given, as every body and zone has its place and nothing is left to draw.
    auto r = Tool({(dir / "crowded.json").string(), "--gen", "0", "--out", Out()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("velorin-tool: warning: \"A\" lies in the ring or belts of \"B\""), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("velorin-tool: warning: \"A\"'s ring or belts overlap zone 2"), std::string::npos) << r.output;
    // A rocket starting in zone 1 faces the map's target at the origin and would meet B at once.
    EXPECT_NE(r.output.find("velorin-tool: warning: \"B\" stands in the run-up of zone 1"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("\"A\" stands in the run-up of zone 1"), std::string::npos) << "A stands beside it";
    EXPECT_TRUE(fs::is_regular_file(dir / "out" / "Shuffles" / "Shuffle_0.json"));
}

TEST_F(ShuffleSaveTest, ADescriptionThatCannotBeLaidOutSaysWhyAndWritesNothing) {
    // Valid by itself, so a case built on it fails only for what it adds. Used twice, it clashes
    // by name.
    const std::string body = R"({"name": "P", "x": 0, "y": 0, "bodyRadius": 1, "proximityRadius": 2})";
    // Far enough out that their run-ups towards the origin stay clear of the small area.
    const std::string zones = R"("zones": [{"x": 0, "y": 21, "radius": 1}, {"x": 0, "y": -21, "radius": 1}])";
    // The rest goes in after the zones and so must begin with a comma. No area is written, and a
    // body without x and y is then refused.
    auto with = [&](const std::string& bodies, const std::string& rest = "") {
        return "{\"bodies\": [" + bodies + "], " + zones + rest + "}";
    };
    struct Case {
        std::string text, error;
    };
    // These messages count from 0, as in bodies[1], unlike the zone numbers in the warnings. A
    // proximity radius may not be below the body radius, hence "at least 3" for a body of 3. The
    // byte FF occurs nowhere in UTF-8, so a name holding it is refused as not JSON.
    const Case cases[] = {
        {"{\"bodies\": [", "not JSON"},
        {"[1]", "the description is not a JSON object"},
        {"{" + zones + "}", "the description lacks \"bodies\""},
        {with(R"({"name": "P", "x": 0, "y": 0, "proximityRadius": 2})"), "bodies[0] lacks \"bodyRadius\""},
        {with(R"({"name": "P", "x": "0", "y": 0, "bodyRadius": 1, "proximityRadius": 2})"), "bodies[0].x is not a number"},
        {with(R"({"name": "P", "x": 0, "bodyRadius": 1, "proximityRadius": 2})"), "bodies[0] has \"x\" but no \"y\""},
        {with(R"({"name": "P", "x": 0, "y": 0, "bodyRadius": 0, "proximityRadius": 2})"),
         "bodies[0].bodyRadius is not a number above 0"},
        {with(R"({"name": "P", "x": 0, "y": 0, "bodyRadius": 3, "proximityRadius": 2})"),
         "bodies[0].proximityRadius is not a number of at least 3"},
        {with(body + ", " + body), "bodies[1].name \"P\" is taken"},
        {with(R"({"name": "P", "x": 0, "y": 0, "bodyRadius": 1, "proximityRadius": 2, "plasmaBelts": [3, -1]})"),
         "bodies[0].plasmaBelts[1] is not a radius above 0"},
        {"{\"bodies\": [" + body + "], \"zones\": [{\"x\": 1, \"y\": 1, \"radius\": 1}]}", "zones holds 1 zones, not 2"},
        {with(body, R"(, "space": [{"nebula": -1, "r": 0, "g": 0, "b": 0, "a": 1}])"),
         "space[0].nebula is not a nebula index from 0"},
        {with(body, R"(, "space": [{"nebula": 0, "r": 0, "g": 2, "b": 0, "a": 1}])"), "space[0].g is above 1"},
        {with(R"({"name": "P", "bodyRadius": 1, "proximityRadius": 2})"), "some positions are missing"},
        {with(std::string(R"({"name": "P)") + "\xff" + R"(", "x": 0, "y": 0, "bodyRadius": 1, "proximityRadius": 2})"),
         "not JSON"},
        {std::string(100, '[') + std::string(100, ']'), "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Every case writes over bad.json, so the trace with the expected error is what tells the
        // cases apart.
        auto r = Tool({Write("bad.json", c.text).string(), "--gen", "0", "--out", Out()});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("velorin-tool: \"" + (dir / "bad.json").string() + "\": "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output;
    }

    // This cannot succeed with any seed. In an area of radius 3 a ring of 2 keeps each centre
    // within 1 of the origin, so two centres are at most 2 apart, but disc and ring need 1 + 2 =
    // 3.
    auto full = Tool({Write("full.json", "{\"area\": 3, \"bodies\": [{\"name\": \"P\", \"bodyRadius\": 1, "
                                         "\"proximityRadius\": 2}, {\"name\": \"Q\", \"bodyRadius\": 1, "
                                         "\"proximityRadius\": 2}], " + zones + "}").string(),
                      "--gen", "0", "--seed", "3", "--out", Out()});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.output.find("no room for \"Q\" in the area of radius 3 after 20000 draws"), std::string::npos)
        << full.output;

    auto missing = Tool({(dir / "nowhere.json").string(), "--gen", "0", "--out", Out()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot read \"" + (dir / "nowhere.json").string() + "\""), std::string::npos);
    auto folder = Tool({dir.string(), "--gen", "0", "--out", Out()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.output.find("it is a folder"), std::string::npos) << folder.output;
    // All runs above share this output folder, so one check covers every refusal.
    EXPECT_FALSE(fs::exists(dir / "out")) << "nothing was written";
}

TEST_F(ShuffleSaveTest, WrongArgumentsAreRefused) {
    std::string layout = (dir / "layout.json").string();
    // The cases include neither or both of --gen and --step, numbers outside the range, a missing
    // value, two descriptions, and none at all.
    const std::vector<std::vector<std::string>> cases = {
        {layout},
        {layout, "--gen", "1", "--step", "Shield"},
        {layout, "--gen", "100"},
        {layout, "--gen", "-1"},
        {layout, "--step", "None"},
        {layout, "--gen", "1", "--seed", "x"},
        {layout, "--gen"},
        {layout, layout, "--gen", "1"},
        {layout, "--gen", "1", "--frobnicate"},
        {"--gen", "1"},
    };
    for (const auto& args : cases) {
        auto r = Tool(args);
        // Wrong arguments end with 2, while a description that cannot be used ends with 1.
        EXPECT_EQ(r.exitCode, 2) << r.output;
        // Searching backwards from position 0 can only match at the start, so the message has to
        // be the first thing printed.
        EXPECT_EQ(r.output.rfind("velorin-tool: ", 0), 0u) << r.output;
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
