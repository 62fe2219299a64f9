/*
 * Checks how a DataSnapshot presents JSON text as a tree: values looked up by slash path, children
 * listed in order, and data that stays valid after the parent is gone. The first two tests read
 * the shared kPlayers text, while the last uses small texts of its own. Null, missing and
 * unparsable values all have to look alike: they do not exist and their raw text is null.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/data_snapshot.h"

using Platform::DataSnapshot;

namespace {

// The expected lists depend on details here: four top-level keys written out of order, a null
// member in u10, a null element in u2/tags and an empty array in u10/tags.
const char* kPlayers = R"({
  "u2": {"nick": "Vega", "score": 30, "pro": true, "tags": ["a", null, "c"]},
  "u10": {"nick": "Nova", "score": 12.5, "pro": false, "gone": null, "tags": []},
  "b": "plain", "a": 7
})";

std::vector<std::string> Keys(const std::vector<DataSnapshot>& children) {
    std::vector<std::string> keys;
    for (const DataSnapshot& c : children) keys.push_back(c.Key());
    return keys;
}

TEST(DataSnapshotTreeTest, ValuesByPathAnswerWithTheirKindOnly) {
    DataSnapshot s("players", kPlayers);
    // An optional left empty means that reader must return nothing: a value of 30 answers
    // AsNumber, but neither AsString nor AsBool. The key is the last path segment even when no
    // value is there.
    struct Case {
        std::string path, key;
        bool exists;
        std::optional<std::string> text;
        std::optional<double> number;
        std::optional<bool> flag;
        std::string raw;
    };
    // Empty segments are dropped, so /u2//score/ finds the same value as u2/score. A path that
    // runs through a plain string ends in a missing value, not an error. The u10 row shows that a
    // child's raw text is compact with sorted keys, and that it still contains the null member
    // which Exists and HasChild deny.
    const Case cases[] = {
        {"u2/nick", "nick", true, "Vega", {}, {}, R"("Vega")"},
        {"/u2//score/", "score", true, {}, 30, {}, "30"},
        {"u10/score", "score", true, {}, 12.5, {}, "12.5"},
        {"u2/pro", "pro", true, {}, {}, true, "true"},
        {"u10/pro", "pro", true, {}, {}, false, "false"},
        {"u10/gone", "gone", false, {}, {}, {}, "null"},
        {"u10/missing", "missing", false, {}, {}, {}, "null"},
        {"b/below/a/string", "string", false, {}, {}, {}, "null"},
        {"u2/tags/0", "0", false, {}, {}, {}, "null"},  // array elements are children, not paths
        {"u10/tags", "tags", true, {}, {}, {}, "[]"},
        {"u2/tags", "tags", true, {}, {}, {}, R"(["a",null,"c"])"},
        {"u10", "u10", true, {}, {}, {}, R"({"gone":null,"nick":"Nova","pro":false,"score":12.5,"tags":[]})"},
    };
    for (const Case& c : cases) {
        DataSnapshot child = s.Child(c.path);
        EXPECT_EQ(child.Key(), c.key) << c.path;
        EXPECT_EQ(child.Exists(), c.exists) << c.path;
        EXPECT_EQ(s.HasChild(c.path), c.exists) << c.path;
        EXPECT_EQ(child.AsString(), c.text) << c.path;
        EXPECT_EQ(child.AsNumber(), c.number) << c.path;
        EXPECT_EQ(child.AsBool(), c.flag) << c.path;
        EXPECT_EQ(child.GetRawJsonValue(), c.raw) << c.path;
    }
    EXPECT_EQ(s.Child("u2").Child("nick").AsString(), "Vega") << "a child's child is the same value";
    EXPECT_EQ(s.Child("").Key(), "") << "the empty path is the value itself";
    EXPECT_EQ(s.Child("").ChildrenCount(), 4u);
}

TEST(DataSnapshotTreeTest, ChildrenComeInKeyOrderAndSkipNulls) {
    DataSnapshot s("players", kPlayers);
    // Keys compare as text, so u10 comes before u2: the character 1 sorts below 2.
    EXPECT_EQ(Keys(s.Children()), (std::vector<std::string>{"a", "b", "u10", "u2"}))
        << "keys in sorted order, not as written";
    EXPECT_EQ(s.ChildrenCount(), 4u);
    EXPECT_EQ(Keys(s.Child("u10").Children()), (std::vector<std::string>{"nick", "pro", "score", "tags"}));
    EXPECT_EQ(s.Child("u10").ChildrenCount(), 4u) << "the null member does not count";
    DataSnapshot tags = s.Child("u2/tags");
    // The null at index 1 is skipped without renumbering, so position 1 in the list below holds
    // the element whose key is 2.
    EXPECT_EQ(Keys(tags.Children()), (std::vector<std::string>{"0", "2"})) << "elements keep their index";
    EXPECT_EQ(tags.ChildrenCount(), 2u);
    EXPECT_EQ(tags.Children()[1].AsString(), "c");
    // A number, a string, an empty array and an absent path all give an empty list.
    for (const char* leaf : {"a", "b", "u10/tags", "nope"}) {
        EXPECT_TRUE(s.Child(leaf).Children().empty()) << leaf;
        EXPECT_EQ(s.Child(leaf).ChildrenCount(), 0u) << leaf;
    }
    // Each child reads like a snapshot of its own text.
    for (const DataSnapshot& c : s.Children()) {
        DataSnapshot alone(c.Key(), c.GetRawJsonValue());
        EXPECT_EQ(alone.GetRawJsonValue(), c.GetRawJsonValue());
        EXPECT_EQ(Keys(alone.Children()), Keys(c.Children())) << c.Key();
    }
}

TEST(DataSnapshotTreeTest, TextIsKeptAndChildrenOutliveTheirParent) {
    // The uneven spacing is deliberate input: if the root were written out again from its parsed
    // form, the comparison with text would fail.
    std::string text = "{ \"b\": 1,  \"a\": {\"x\": [true]} }";
    // Declared outside the block so that they are read after s and its copy are destroyed; a child
    // must therefore keep its data alive by itself.
    DataSnapshot grandchild, element;
    {
        DataSnapshot s("root", text);
        EXPECT_EQ(s.GetRawJsonValue(), text) << "the answer's own text, as it came";
        grandchild = s.Child("a").Child("x");
        element = grandchild.Children().front();
        DataSnapshot copy = s;
        EXPECT_EQ(copy.Child("b").AsNumber(), 1);
    }
    EXPECT_EQ(grandchild.GetRawJsonValue(), "[true]");
    EXPECT_EQ(element.AsBool(), true);
    EXPECT_EQ(element.Key(), "0");

    struct Missing {
        const char* text;
    };
    // Cut-off JSON is treated like null rather than raising an error, and asking such a snapshot
    // for a/b still gives a snapshot with the key b.
    for (Missing m : {Missing{""}, Missing{"null"}, Missing{"{broken"}, Missing{"[1,"}}) {
        DataSnapshot s("k", m.text);
        EXPECT_FALSE(s.Exists()) << m.text;
        EXPECT_EQ(s.Key(), "k");
        EXPECT_EQ(s.GetRawJsonValue(), "null") << m.text;
        EXPECT_FALSE(s.HasChild("a")) << m.text;
        EXPECT_EQ(s.Child("a/b").Key(), "b");
    }
    EXPECT_FALSE(DataSnapshot().Exists());
    EXPECT_EQ(DataSnapshot().GetRawJsonValue(), "null");
}

}  // namespace
