/*
 * Checks the mapping between C++ records and JSON in both directions, using a sample record whose
 * Map overloads pair each key with a field. Tests read a text into a record or write a record out,
 * then compare fields, error texts or the JSON itself. Some rules recur: a missing or null member
 * keeps the default, an absent optional is left out unless the settings ask for nulls, and a
 * failed read leaves the record as it was.
 */
#include "framework/json_serializing.h"

#include <gtest/gtest.h>

namespace Probe {

// A record with a field of every kind the mapper knows, with defaults that are not zero.
struct Inner {
    int32_t n = 7;
};
struct Record {
    bool flag = true;
    int32_t small = 3;
    int64_t big = 4;
    float ratio = 0.5f;
    double exact = 0.25;
    std::string text = "x";
    std::optional<std::string> maybe;
    std::optional<std::u16string> units;
    Engine::Color color{0, 0, 1, 1};
    std::vector<float> floats;
    // Not empty, so that reading an empty list must replace the default instead of adding to it.
    std::vector<int32_t> ints{1};
    std::optional<Inner> inner;
    std::vector<Inner> list;
    std::map<std::string, Inner> byName;
};
// One Map serves reading and writing, hence the non-const reference. A field left out here would
// be neither read nor written.
void Map(Framework::JsonMapper& m, Inner& d) { m.Field("n", d.n); }
void Map(Framework::JsonMapper& m, Record& d) {
    m.Field("flag", d.flag);
    m.Field("small", d.small);
    m.Field("big", d.big);
    m.Field("ratio", d.ratio);
    m.Field("exact", d.exact);
    m.Field("text", d.text);
    m.Field("maybe", d.maybe);
    m.Field("units", d.units);
    m.Field("color", d.color);
    m.Field("floats", d.floats);
    m.Field("ints", d.ints);
    m.Field("inner", d.inner);
    m.Field("list", d.list);
    m.Field("byName", d.byName);
}

}  // namespace Probe

namespace {

using Framework::JsonSerializing;
using Probe::Record;

Record Read(const std::string& text) {
    Record r;
    std::string error;
    EXPECT_TRUE(JsonSerializing::FromJson(text, r, error)) << text << ": " << error;
    return r;
}

TEST(JsonSerializingTest, MissingNullAndUnknownMembersLeaveTheDefaults) {
    Record r = Read(R"({"flag": null, "small": null, "text": null, "inner": null, "nobody": {"knows": [1]}, "big": 9})");
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.small, 3);
    EXPECT_EQ(r.text, "x");
    EXPECT_FALSE(r.inner);
    EXPECT_EQ(r.big, 9);
    EXPECT_EQ(r.ints, std::vector<int32_t>{1});
}

TEST(JsonSerializingTest, AbsentValuesAreNotWritten) {
    std::string json = JsonSerializing::ToJson(Record{});
    for (const char* key : {"\"maybe\"", "\"units\"", "\"inner\""}) EXPECT_EQ(json.find(key), std::string::npos) << key;
    Record full;
    full.maybe = "m";
    full.inner = Probe::Inner{2};
    json = JsonSerializing::ToJson(full);
    EXPECT_NE(json.find(R"("maybe":"m")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("inner":{"n":2})"), std::string::npos) << json;
}

TEST(JsonSerializingTest, EveryKindSurvivesARoundTrip) {
    Record r;
    r.flag = false;
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    r.small = -2147483647 - 1;
    r.big = 9223372036854775807;
    r.ratio = 0.1f;
    r.exact = 1.0 / 3;
    r.text = "Zoë \"quoted\"";
    // Empty is not absent: this must come back as "" rather than disappear.
    r.maybe = "";
    r.units = std::u16string{1, 21, 0x7F, 0x4E2D, 0xD83D, 0xDE80};  // controls, CJK, a surrogate pair
    r.color = Engine::Color::FromBytes(0x12, 0x34, 0x56, 0x78);
    r.floats = {0.25f, -3};
    r.ints = {};
    r.inner = Probe::Inner{5};
    r.list = {{1}, {2}};
    r.byName = {{"m1", {10}}, {"m2", {20}}};
    std::string json = JsonSerializing::ToJson(r);
    EXPECT_NE(json.find(R"("ratio":0.1)"), std::string::npos) << "floats are written in their short form: " << json;
    EXPECT_NE(json.find(R"("color":"#12345678")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"(\u0001\u0015)"), std::string::npos) << json;
    Record back = Read(json);
    // Writing the record again and comparing the texts covers all fields at once; the direct
    // checks after it catch a value that both writes would spoil in the same way.
    EXPECT_EQ(JsonSerializing::ToJson(back), json);
    EXPECT_EQ(back.units, r.units);
    EXPECT_EQ(back.ratio, 0.1f);
    EXPECT_EQ(back.big, r.big);
    EXPECT_EQ(back.byName.at("m2").n, 20);
}

TEST(JsonSerializingTest, ALoneSurrogateIsWrittenAsTheReplacementCharacter) {
    Record r;
    // 0xD800 is the first half of a pair and 'b' cannot complete it, so UTF-8 has no form for it.
    // One unit is swapped for U+FFFD, and the length stays 3.
    r.units = std::u16string{u'a', 0xD800, u'b'};
    EXPECT_EQ(Read(JsonSerializing::ToJson(r)).units, (std::u16string{u'a', 0xFFFD, u'b'}));
}

TEST(JsonSerializingTest, AMemberOfTheWrongKindFailsTheReadWithItsPath) {
    // Some numbers sit just past the edge: 2147483648 and 9223372036854775808 are one above the
    // 32-bit and 64-bit maximum, and 1e39 exceeds the largest float, about 3.4e38. In the nesting
    // case the outer brace is level 1 and {"inner": fills nine columns, so the 64th bracket, at
    // column 73, is the first at level 65; byte offsets start at 0, hence 72.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {R"({"flag": 1})", R"("flag" is not true or false)"},
        {R"({"small": 2147483648})", R"("small" is not a 32-bit whole number)"},
        {R"({"small": 5.5})", R"("small" is not a 32-bit whole number)"},
        {R"({"big": 9223372036854775808})", R"("big" is not a 64-bit whole number)"},
        {R"({"big": 1e19})", R"("big" is not a 64-bit whole number)"},
        {R"({"ratio": 1e39})", R"("ratio" is out of the range of a float)"},
        {R"({"text": 5})", R"("text" is not a text)"},
        {R"({"color": "#12"})", R"("color" is not a colour)"},
        {R"({"ints": [1, "2"]})", R"("ints" holds an entry that is not a 32-bit whole number)"},
        {R"({"inner": {"n": true}})", R"("inner.n" is not a 32-bit whole number)"},
        {R"({"list": [{"n": 1}, 3]})", R"("list[1]" is not an object)"},
        {R"({"byName": {"m1": {"n": "x"}}})", R"("byName.m1.n" is not a 32-bit whole number)"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"flag": )", "not valid JSON: syntax error while parsing value - unexpected end of input; expected '[', "
                         "'{', or a literal at line 1, column 10 (byte offset 9)"},
        {R"({"ratio": 1e400})", "not valid JSON: number overflow parsing '1e400' at line 1, column 15 (byte offset 14)"},
        {"{\"inner\":" + std::string(200, '[') + "}", "not valid JSON: nested deeper than 64 levels at line 1, column 73 (byte offset 72)"},
    };
    for (const Case& c : cases) {
        Record r;
        // 42 differs from the default 3, so a failed read that reset the record to its defaults
        // would show.
        r.small = 42;
        std::string error;
        EXPECT_FALSE(JsonSerializing::FromJson(c.text, r, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(r.small, 42) << "a failed read leaves the record as it was";
    }
}

TEST(JsonSerializingTest, WholeNumbersWithAFractionPartAndNullListEntriesRead) {
    // 5.0 counts as whole because nothing is lost, unlike 5.5 above. null entries are dropped from
    // lists and maps, so the list keeps one of two, while an empty object still makes an Inner
    // with its default 7.
    Record r = Read(R"({"small": 5.0, "big": -12.0, "list": [null, {"n": 3}], "byName": {"a": null, "b": {}}})");
    EXPECT_EQ(r.small, 5);
    EXPECT_EQ(r.big, -12);
    ASSERT_EQ(r.list.size(), 1u);
    EXPECT_EQ(r.list[0].n, 3);
    EXPECT_EQ(r.byName.size(), 1u);
    EXPECT_EQ(r.byName.at("b").n, 7);
}

TEST(JsonSerializingTest, OtherSettingsWriteNullsAndRefuseUnknownMembers) {
    JsonSerializing::Settings strict;
    strict.writeNullValues = true;
    strict.ignoreUnknownMembers = false;
    std::string json = JsonSerializing::ToJson(Record{}, -1, strict);
    EXPECT_NE(json.find(R"("maybe":null)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("inner":null)"), std::string::npos) << json;
    Record r;
    std::string error;
    // Strict settings still accept null for known members, so they can read back what they wrote.
    EXPECT_TRUE(JsonSerializing::FromJson(json, r, error, strict)) << error;
    // The outer member is known here; the refusal reaches into nested records and names the path.
    EXPECT_FALSE(JsonSerializing::FromJson(R"({"inner": {"n": 1, "m": 2}})", r, error, strict));
    EXPECT_EQ(error, R"("inner.m" is not a member)");
    EXPECT_TRUE(JsonSerializing::FromJson(R"({"inner": {"n": 1, "m": 2}})", r, error)) << "the game's own settings";
}

TEST(ColorConverterTest, WritesEightDigitsAndReadsAnyHtmlNotation) {
    EXPECT_EQ(Framework::ColorConverter::Write(Engine::Color(1, 0, 0, 1)), "#FF0000FF");
    EXPECT_EQ(Framework::ColorConverter::Write(Engine::Color::FromBytes(0xAB, 0xCD, 0xEF, 0x80)), "#ABCDEF80");
    // Missing alpha means opaque and the short form doubles its digits, so #FFF equals #FFFFFFFF.
    // Hex digits need the '#': 00FF00 without it is refused.
    struct Case {
        const char* text;
        std::optional<Engine::Color> color;
    } cases[] = {
        {"#00FF00", Engine::Color(0, 1, 0, 1)},
        {"#ff000080", Engine::Color::FromBytes(255, 0, 0, 128)},
        {"#FFF", Engine::Color(1, 1, 1, 1)},
        {"white", Engine::Color(1, 1, 1, 1)},
        {"#12", std::nullopt},
        {"00FF00", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Framework::ColorConverter::Read(c.text), c.color) << c.text;
}

TEST(JsonSerializingTest, IsJsonAcceptsAnyValueAndNeverThrows) {
    for (const char* yes : {"{}", "[1]", "\"text\"", "5", "null", " true "}) EXPECT_TRUE(JsonSerializing::IsJson(yes)) << yes;
    // The whole text must be one value, so trailing characters fail, as does a byte that is not
    // UTF-8. Base64 such as AAAA== is not JSON either, which keeps enciphered text apart from
    // plain.
    for (const char* no : {"", "{", "nul", "AAAA==", "{\"a\":1}x", "\"\xFF\""}) EXPECT_FALSE(JsonSerializing::IsJson(no)) << no;
}

}  // namespace
