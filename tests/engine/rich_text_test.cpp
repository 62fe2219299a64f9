/*
 * Checks the path from marked-up text to laid-out characters. The parser tests turn a string into
 * a list of elements and compare it as plain text through Describe, which shows sprites and line
 * breaks but not colour or size; those are checked element by element. The label tests then lay
 * text out in a 300 x 200 rectangle and look at lines, boxes and preferred sizes. Sprites for them
 * come from a registered set that every label test puts up and takes down.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/sprite_set.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

using namespace Engine;

namespace {

const Color kBase = Color::White();

// Elements as text: glyphs as themselves, sprites as [set|name|index|tint], line breaks as '/'.
std::string Describe(const std::vector<TextElement>& elements) {
    std::string out;
    for (const TextElement& e : elements) {
        if (e.kind == TextElement::Kind::LineBreak) out += '/';
        else if (e.kind == TextElement::Kind::Sprite)
            out += "[" + e.spriteSet + "|" + e.spriteName + "|" + std::to_string(e.spriteIndex) + "|" + (e.tint ? "t" : "") + "]";
        else AppendUtf8(out, e.codepoint);
    }
    return out;
}

TEST(RichTextTest, TagsBecomeStylesAndSprites) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // An index that was not given shows as -1, and a set or name that was not given shows as
    // nothing. A bare number after the equals sign is an index, while a quoted word there is the
    // set. The last case holds a two-byte UTF-8 letter, which has to survive decoding to one
    // codepoint and encoding back.
    const Case cases[] = {
        {"plain", "plain"},
        {"a<color=#FF0000>b</color>c", "abc"},
        {"<sprite=\"Plasma\" index=0>", "[Plasma||0|]"},
        {"x <sprite name=\"Gem\" tint=1> y", "x [|Gem|-1|t] y"},
        {"<sprite=3>", "[||3|]"},
        {"<sprite index=2>", "[||2|]"},
        {"<SPRITE='Icons' name=Gem>", "[Icons|Gem|-1|]"},
        {"one<br>two\nthree", "one/two/three"},
        {"<b>bold</b> <size=20>small</size>", "bold small"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.text, kBase, 40)), c.shown) << c.text;
}

TEST(RichTextTest, MalformedTagsAreShownAsText) {
    const char* cases[] = {
        "a<b",                 // never closed
        "<color=#zz>x",        // bad colour
        "<unknown>x",          // not a tag of ours
        "<sprite>",            // a sprite with nothing to find it by
        "<sprite index=x>",    // bad index
        "<sprite=\"A\" foo=1>",  // unknown attribute
        "<size=big>x",
        "<color=\"red>x",      // unbalanced quote
        "<>",
        "< b>",
    };
    // A tag that fails to parse loses nothing: the input has to come back character for character,
    // brackets and quotes included.
    for (const char* text : cases) EXPECT_EQ(Describe(ParseRichText(text, kBase, 40)), text) << text;
    EXPECT_EQ(Describe(ParseRichText("<<b>x", kBase, 40)), "<x") << "the first < is text, the second opens a tag";
    EXPECT_EQ(Describe(ParseRichText("<color=red>x", kBase, 40, false)), "<color=red>x") << "rich text off";
}

TEST(RichTextTest, ColourAndSizeNestAndUnwind) {
    auto e = ParseRichText("a<color=#00FF00>b<color=red>c</color>d</color>e</color>f<size=50%>g<size=+10>h</size>i</size>j",
                           kBase, 40);
    // Closing a tag brings back the value in force before it opened, so the colours run base,
    // green, red, green, base. For the sizes, 50% of 40 is 20, and +10 adds to that current 20,
    // not to the base, giving 30; the two closing tags lead back to 20 and 40. The length is
    // asserted first because the checks below index into the list.
    ASSERT_EQ(Describe(e), "abcdefghij");
    EXPECT_EQ(e[0].color, kBase);
    EXPECT_EQ(e[1].color, Color(0, 1, 0, 1));
    EXPECT_EQ(e[2].color, Color(1, 0, 0, 1));
    EXPECT_EQ(e[3].color, Color(0, 1, 0, 1));
    EXPECT_EQ(e[4].color, kBase);
    EXPECT_EQ(e[5].color, kBase) << "a stray closing tag changes nothing";
    EXPECT_FLOAT_EQ(e[6].size, 20);
    EXPECT_FLOAT_EQ(e[7].size, 30);
    EXPECT_FLOAT_EQ(e[8].size, 20);
    EXPECT_FLOAT_EQ(e[9].size, 40);
    // The letter a is at offset 0 and the 15 characters of the first colour tag fill offsets 1 to
    // 15.
    EXPECT_EQ(e[1].sourceIndex, 16) << "offsets point into the source";
}

class LabelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        auto set = std::make_shared<SpriteSet>("TestIcons");
        set->Add(Sprite::Create("Wide", std::make_shared<Bitmap>(80, 40)));
        // Registration outlives the fixture, which is why TearDown clears it; otherwise the set
        // would still be there for later tests.
        SpriteSet::Register(set);
        rect = RectTransform::Create(world, "Label", nullptr);
        // Character boxes are measured from the middle of this rectangle, so its edges lie at -150
        // and 150 across and at -100 and 100 up.
        rect->SetSizeDelta({300, 200});
        label = rect->gameObject().AddComponent<Label>();
        label->fontSize = 20;
    }
    void TearDown() override { SpriteSet::UnregisterAll(); }
    World world;
    RectTransform* rect = nullptr;
    Label* label = nullptr;
};

TEST_F(LabelLayout, WrapsAtSpacesInsideTheWidth) {
    label->alignment = HorizontalAlignment::Left;
    label->text = "the quick brown fox jumps over the lazy dog again and again";
    const TextInfo& info = label->GetTextInfo();
    EXPECT_GT(info.lineCount, 1);
    // The huge baseline and line -1 make the first character count as the start of a new line that
    // passes the check.
    float previousBaseline = 1e9f;
    int line = -1;
    for (const TextCharacterInfo& c : info.characters) {
        // Spaces are left out because one at the end of a wrapped line may hang over the edge.
        if (c.character != ' ') {
            EXPECT_GE(c.box.xMin(), -150 - 1e-3);
            EXPECT_LE(c.box.xMax(), 150 + 1e-3);
        }
        if (c.lineNumber != line) {
            EXPECT_LT(c.baseline, previousBaseline) << "each line below the last";
            previousBaseline = c.baseline;
            line = c.lineNumber;
        }
    }
    // Words stay whole: every line but the first starts with a letter right after a space.
    for (size_t i = 1; i < info.characters.size(); ++i)
        if (info.characters[i].lineNumber != info.characters[i - 1].lineNumber) EXPECT_EQ(info.characters[i - 1].character, ' ');
    label->enableWordWrapping = false;
    EXPECT_EQ(label->GetTextInfo().lineCount, 1);
    // The preferred width is that of the text on one line and may exceed the rectangle's 300.
    EXPECT_GT(label->preferredWidth(), 300);
}

TEST_F(LabelLayout, CentresLinesAndKeepsPreferredSizes) {
    label->text = "centre";
    const TextInfo& info = label->GetTextInfo();
    // Both gaps are distances from the rectangle's edge to the text, so equal gaps mean a centred
    // line.
    float left = info.characters.front().box.xMin() - (-150), right = 150 - info.characters.back().box.xMax();
    EXPECT_NEAR(left, right, 0.5f);
    float top = 100 - info.bounds.yMax(), bottom = info.bounds.yMin() - (-100);
    // The slack is 0.3 * 20 = 6 units.
    EXPECT_NEAR(top, bottom, label->fontSize * 0.3f) << "vertically in the middle";
    label->text = "ab";
    float two = label->preferredWidth();
    label->text = "abab";
    EXPECT_NEAR(label->preferredWidth(), 2 * two, 0.5f);
    label->text = "a\nb";
    EXPECT_GT(label->preferredHeight(), 1.5f * label->fontSize);
}

TEST_F(LabelLayout, EmbedsSpritesByNameWithTheirAspect) {
    label->text = "x<sprite=\"TestIcons\" index=0>y<sprite name=\"Wide\" tint=1><sprite name=\"Missing\">";
    // The capture is opened after the text is set and still sees the message, since the sprites
    // are looked up when the layout is requested.
    LogCapture log;
    const TextInfo& info = label->GetTextInfo();
    // The five are x, the sprite, y, the tinted sprite and the missing one, which keeps its place
    // in the list but is not visible.
    ASSERT_EQ(info.characters.size(), 5u);
    const TextCharacterInfo& sprite = info.characters[1];
    EXPECT_TRUE(sprite.isSprite);
    EXPECT_TRUE(sprite.isVisible);
    EXPECT_EQ(sprite.sprite->name, "Wide");
    EXPECT_NEAR(sprite.box.width, 2 * sprite.box.height, 1e-3) << "an 80 x 40 sprite is twice as wide as tall";
    EXPECT_NEAR(info.characters[2].box.xMin(), sprite.box.xMax(), 1e-3) << "the next letter follows it";
    EXPECT_TRUE(info.characters[3].tint);
    EXPECT_FALSE(info.characters[4].isVisible);
    EXPECT_TRUE(log.Contains("[Label] No sprite \"Missing\""));
}

}  // namespace
