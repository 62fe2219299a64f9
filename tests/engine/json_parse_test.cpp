/*
 * Checks the engine's JSON reading: the exact error texts, the nesting limit and the demand for an
 * object at the top. Parsing and mere validation are run on the same texts and must agree. A
 * refused text gives a discarded value rather than an exception, with the reason in an optional
 * string.
 */
#include "engine/json_parse.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonParseTest, FailuresSayWhatIsWrongAndWhere) {
    // Columns count from 1 and byte offsets from 0. In the last case 19 bytes precede the nested
    // arrays and the outer object is level one, so the 64th bracket is level 65, at offset 19 + 63
    // = 82. The brackets inside the string do not count.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {R"({"g": 1e400})", "number overflow parsing '1e400' at line 1, column 11 (byte offset 10)"},
        {"{\n  \"a\": 1,\n  \"b\": tru\n}",
         "syntax error while parsing value - invalid literal; last read: '\"b\": tru<U+000A>' at line 3, column 11 "
         "(byte offset 22)"},
        {"{\"a\": 1", "syntax error while parsing object - unexpected end of input; expected '}' at line 1, column 8 (byte offset 7)"},
        {"", "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 1, "
             "column 1 (byte offset 0)"},
        {"\"\xFF\"", "syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"?' at line 1, "
                     "column 2 (byte offset 1)"},
        {Nested(65), "nested deeper than 64 levels at line 1, column 65 (byte offset 64)"},
        {std::string(1000000, '['), "nested deeper than 64 levels at line 1, column 65 (byte offset 64)"},
        {"{\"a\": \"[[[[\", \"b\": " + Nested(70) + "}", "nested deeper than 64 levels at line 1, column 83 (byte offset 82)"},
    };
    for (const Case& c : cases) {
        std::string parsed, checked;
        // Only the first 40 bytes are printed, as one case is a million brackets long.
        EXPECT_TRUE(Engine::ParseJson(c.text, &parsed).is_discarded()) << c.text.substr(0, 40);
        EXPECT_FALSE(Engine::IsValidJson(c.text, &checked)) << c.text.substr(0, 40);
        EXPECT_EQ(parsed, c.error);
        EXPECT_EQ(checked, c.error) << "both ways tell the same";
    }
}

TEST(JsonParseTest, DocumentsWithinTheLimitReadWhole) {
    for (const std::string& text : {Nested(64), std::string(R"({"s": "[[[[{{{{ \" ]]"})"), std::string("  5 "),
                                    std::string(R"({"a": [1, {"b": null}], "c": "\u00e9"})")}) {
        std::string error;
        nlohmann::json value = Engine::ParseJson(text, &error);
        EXPECT_FALSE(value.is_discarded()) << text << ": " << error;
        EXPECT_TRUE(Engine::IsValidJson(text)) << text;
        // The library's own parser, without the depth limit, serves as the reference.
        EXPECT_EQ(value, nlohmann::json::parse(text)) << text;
    }
    EXPECT_TRUE(Engine::ParseJson(Nested(3), nullptr, 2).is_discarded()) << "the limit can be lowered";
}

TEST(JsonParseTest, AnObjectIsReadOrRefusedNamingWhatItShouldHaveBeen) {
    std::string error;
    EXPECT_EQ(Engine::ParseJsonObject(R"({"a": 1})", "the map", &error), nlohmann::json::parse(R"({"a": 1})"));
    EXPECT_TRUE(Engine::ParseJsonObject("[1]", "the map", &error).is_discarded());
    EXPECT_EQ(error, "the map is not a JSON object");
    EXPECT_TRUE(Engine::ParseJsonObject("{", "the map", &error).is_discarded());
    // Finding the prefix at position 0 means the message starts with it; the rest is the parser's
    // own text.
    EXPECT_EQ(error.rfind("not JSON: syntax error", 0), 0u) << error;
}

}  // namespace
