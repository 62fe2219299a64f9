/*
 * Checks that a layout survives the trip to JSON and back, and that the reader turns down
 * malformed text with a message naming the spot. Sample() supplies the layout all tests start
 * from. The refusal cases are made by damaging its written form in one place, so a change to the
 * writer's spacing or number format also changes what they search for.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/world/shuffle.h"

using namespace Velorin;

namespace {

// The second entity has empty pb and pbr but filled ab and abr, so empty arrays make the round
// trip too. Values such as 0.1 and 7.3 have no exact binary form and so test how numbers are
// printed.
Shuffle Sample() {
    Shuffle s;
    s.spaceColors = {{2, 0.1f, 0.2f, 0.3f, 1}, {0, 1, 0.5f, 0.25f, 0.75f}};
    ShuffleEntityConfig e;
    e.name = "Gargantua 2";
    e.spriteName = "Gargantua";
    e.x = -12.5f;
    e.y = 7.3f;
    e.bodyRadius = 3.2f;
    e.pb = {true, false};
    e.ab = {false};
    e.pbr = {5.5f, 7};
    e.abr = {9.1f};
    e.f1_x = -30, e.f1_y = 1.5f, e.f2_x = 30, e.f2_y = -1.5f;
    s.entities = {e, e};
    s.entities[1].name = "Planet";
    s.entities[1].pb.clear();
    s.entities[1].pbr.clear();
    return s;
}

// Compares the written text, so a field the writer left out would go unnoticed. That is why the
// round trip test also checks some fields directly.
bool Same(const Shuffle& a, const Shuffle& b) { return ShuffleToJson(a) == ShuffleToJson(b); }

TEST(ShuffleTest, WritesIndentedInTheFileOrderAndReadsBackTheSameLayout) {
    std::string text = ShuffleToJson(Sample());
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(text.rfind("{\n  \"spaceColors\": [\n    {\n      \"nebula\": 2,\n      \"r\": 0.1,", 0), 0u) << text;
    size_t at = text.find("\"entities\"");
    ASSERT_NE(at, std::string::npos);
    for (const char* key : {"\"name\"", "\"spriteName\"", "\"x\"", "\"y\"", "\"bodyRadius\"", "\"pb\"", "\"ab\"",
                            "\"pbr\"", "\"abr\"", "\"f1_x\"", "\"f1_y\"", "\"f2_x\"", "\"f2_y\""}) {
        // The search starts where the previous key was found, so the hits run forward through the
        // text in the listed order.
        size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
    // Printed as a double, the float 7.3 would come out as 7.300000190734863.
    EXPECT_NE(text.find("\"y\": 7.3,"), std::string::npos) << "floats in their shortest form";

    Shuffle back;
    std::string error;
    ASSERT_TRUE(ShuffleFromJson(text, back, error)) << error;
    EXPECT_TRUE(Same(back, Sample()));
    EXPECT_EQ(back.entities[0].x, -12.5f);
    EXPECT_EQ(back.entities[0].pb, (std::vector<bool>{true, false}));
    EXPECT_EQ(back.entities[0].abr, (std::vector<float>{9.1f}));
    EXPECT_EQ(back.spaceColors[1].a, 0.75f);
}

TEST(ShuffleTest, RefusesWhatIsNotALayoutSayingWhatAndWhere) {
    const std::string good = ShuffleToJson(Sample());
    // Replaces the first match only, so the damage lands in the first colour or entity, which is
    // why the expected messages name index 0. If the text is not found, the check here fails
    // instead of an undamaged layout passing for a bad one.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string error;
    };
    // Some cases sit just past a limit. 4294967296 is 2 to the 32nd, too big for 32 bits; 1e39 is
    // a valid double but above the largest float, about 3.4e38; the byte 0xff never occurs in
    // UTF-8; and the run of spaces is one byte over the size limit.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"spaceColors\": [", "not JSON"},
        {"[]", "the layout is not a JSON object"},
        {"{\"entities\": []}", "the layout lacks \"spaceColors\""},
        {replaced("\"f2_y\": -1.5", "\"f9\": 1"), "entities[0] lacks \"f2_y\""},
        {replaced("\"nebula\": 2", "\"nebula\": 2.5"), "spaceColors[0].nebula is not a 32-bit whole number"},
        {replaced("\"nebula\": 2", "\"nebula\": \"2\""), "spaceColors[0].nebula is not a 32-bit whole number"},
        {replaced("\"nebula\": 2", "\"nebula\": 4294967296"), "spaceColors[0].nebula is not a 32-bit whole number"},
        {replaced("\"x\": -12.5", "\"x\": \"-12.5\""), "entities[0].x is not a number"},
        {replaced("\"x\": -12.5", "\"x\": 1e39"), "entities[0].x is out of the range of a float"},
        {replaced("\"x\": -12.5", "\"x\": null"), "entities[0].x is not a number"},
        {replaced("\"name\": \"Gargantua 2\"", "\"name\": 2"), "entities[0].name is not a text"},
        {replaced("true,", "1,"), "entities[0].pb[0] is not true or false"},
        {replaced("\"abr\": [\n        9.1", "\"abr\": [\n        \"9.1\""), "entities[0].abr[0] is not a number"},
        {replaced("\"ab\": [\n        false\n      ]", "\"ab\": false"), "entities[0].ab is not an array"},
        {"{\"spaceColors\": 5, \"entities\": []}", "spaceColors is not an array"},
        {replaced("\"entities\": [", "\"entities\": [3, "), "entities[0] is not an object"},
        {std::string(70, '[') + std::string(70, ']'), "nested deeper"},
        {replaced("Gargantua 2", "Garg\xff"), "not JSON"},
        {std::string(kMaxShuffleBytes + 1, ' '), "bytes, more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 200));
        // Starts filled rather than empty, so a reader that cleared or half overwrote its target
        // before refusing would be caught.
        Shuffle out = Sample();
        std::string error;
        EXPECT_FALSE(ShuffleFromJson(c.text, out, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(Same(out, Sample())) << "a refused text changes nothing";
    }
}

TEST(ShuffleTest, NotFiniteNumbersAreWrittenSoThatTheReaderRefusesThem) {
    Shuffle s = Sample();
    // JSON has no way to write NaN as a number. The bad value is in the second entity, so the
    // reader has to get through the first and report index 1.
    s.entities[1].y = std::numeric_limits<float>::quiet_NaN();
    Shuffle back;
    std::string error;
    EXPECT_FALSE(ShuffleFromJson(ShuffleToJson(s), back, error));
    EXPECT_EQ(error, "entities[1].y is not a number");
}

}  // namespace
