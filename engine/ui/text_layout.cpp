/*
 * Turns a flat list of characters, sprites and line breaks into positioned boxes. LayOutText works
 * in three passes: it fills lines with measured items, wrapping as it goes; it takes the height
 * and width of the lines and sums the heights; then it walks down from the top line, turning
 * advances into boxes. Items point into the caller's element list, which has to stay unchanged
 * during the call. The y axis points up, so descents are negative.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"

namespace Engine {
namespace {

// A sprite stands a little below the baseline and a little taller than a capital with its descent.
constexpr float kSpriteBottom = -0.22f;
constexpr float kSpriteHeight = 1.2f;

struct Item {
    const TextElement* element;
    std::shared_ptr<Sprite> sprite;
    float advance;
    bool space;
};

struct Line {
    std::vector<Item> items;
    float breakSize = 0;  // the size an empty line takes
};

Font& FontOf(const TextElement& e) { return Font::Default(e.bold); }

// Trailing spaces stay in the line and get boxes, but they don't count here, so centred and
// right-aligned text lines up by its last visible item.
float WidthWithoutTrailingSpaces(const std::vector<Item>& items) {
    size_t end = items.size();
    while (end > 0 && items[end - 1].space) --end;
    float w = 0;
    for (size_t i = 0; i < end; ++i) w += items[i].advance;
    return w;
}

}  // namespace

TextInfo LayOutText(const std::vector<TextElement>& elements, const TextLayoutSettings& settings,
                    const SpriteResolver& resolveSprite) {
    TextInfo info;
    float maxWidth = settings.wordWrap ? settings.rect.width : 0;
    std::vector<Line> lines(1);
    float x = 0, unwrapped = 0, longest = 0;
    // Index of the last space in the current line, -1 while it has none; a wrap resets it because
    // the moved tail holds no space.
    int lastSpace = -1;
    const TextElement* previousGlyph = nullptr;
    for (const TextElement& e : elements) {
        if (e.kind == TextElement::Kind::LineBreak) {
            lines.back().breakSize = e.size;
            lines.emplace_back();
            longest = std::max(longest, unwrapped);
            x = unwrapped = 0;
            lastSpace = -1;
            previousGlyph = nullptr;
            continue;
        }
        Item item{&e, nullptr, 0, false};
        if (e.kind == TextElement::Kind::Sprite) {
            item.sprite = resolveSprite ? resolveSprite(e) : nullptr;
            // The width keeps the sprite's proportions: 32 by 16 pixels at size 10 give 1.2 * 10 *
            // 32 / 16 = 24. A missing sprite or one of zero height keeps the advance of 0.
            if (item.sprite && item.sprite->pixelRect.height > 0)
                item.advance = kSpriteHeight * e.size * item.sprite->pixelRect.width / item.sprite->pixelRect.height;
            previousGlyph = nullptr;
        } else {
            item.space = e.codepoint == ' ' || e.codepoint == '\t';
            item.advance = FontOf(e).Advance(e.codepoint) * e.size;
            if (previousGlyph && previousGlyph->bold == e.bold && previousGlyph->size == e.size && !lines.back().items.empty())
                lines.back().items.back().advance += FontOf(e).Kerning(previousGlyph->codepoint, e.codepoint) * e.size;
            previousGlyph = &e;
        }
        unwrapped += item.advance;
        std::vector<Item>& current = lines.back().items;
        // A space never causes a wrap, and neither does the first item of a line, so a glyph wider
        // than the rectangle still gets placed. The small tolerance keeps rounding in x from
        // wrapping text that just fits.
        if (maxWidth > 0 && !item.space && !current.empty() && x + item.advance > maxWidth + 1e-3f) {
            // With items of width 1 in "ab cd" and a limit of 4, d overflows: "ab " stays, c moves
            // down and d joins it. Without a space the tail is empty and the word breaks right
            // here. The tail is copied out before emplace_back, which may move the lines and leave
            // current dangling.
            std::vector<Item> tail;
            if (lastSpace >= 0) {
                tail.assign(current.begin() + lastSpace + 1, current.end());
                current.resize(lastSpace + 1);
            }
            lines.emplace_back();
            lines.back().items = std::move(tail);
            x = 0;
            for (const Item& t : lines.back().items) x += t.advance;
            lastSpace = -1;
        }
        lines.back().items.push_back(item);
        x += item.advance;
        if (item.space) lastSpace = static_cast<int>(lines.back().items.size()) - 1;
    }
    longest = std::max(longest, unwrapped);

    // Line metrics, then the block's place in the rectangle.
    struct Metrics {
        float ascent, descent, height, width;
    };
    std::vector<Metrics> metrics;
    float total = 0;
    // An empty line after the last break has no break size and takes the first element's size;
    // with no elements at all, the single line has no height.
    float fallbackSize = elements.empty() ? 0 : elements.front().size;
    for (const Line& line : lines) {
        Metrics m{0, 0, 0, WidthWithoutTrailingSpaces(line.items)};
        for (const Item& it : line.items) {
            Font& f = FontOf(*it.element);
            m.ascent = std::max(m.ascent, f.ascent() * it.element->size);
            m.descent = std::min(m.descent, f.descent() * it.element->size);
            m.height = std::max(m.height, f.lineHeight() * it.element->size);
        }
        if (line.items.empty()) {
            float s = line.breakSize > 0 ? line.breakSize : fallbackSize;
            Font& f = Font::Default(false);
            m = {f.ascent() * s, f.descent() * s, f.lineHeight() * s, 0};
        }
        m.height *= settings.lineSpacing;
        total += m.height;
        metrics.push_back(m);
    }
    const Rect& r = settings.rect;
    // Negative when the text is taller than the rectangle: it then runs out below for Top, above
    // for Bottom and on both sides for Middle.
    float slack = r.height - total;
    float top = r.yMax() - (settings.vertical == VerticalAlignment::Top      ? 0
                            : settings.vertical == VerticalAlignment::Middle ? slack / 2
                                                                             : slack);
    bool any = false;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Metrics& m = metrics[li];
        // The spare height is split evenly above and below: with top 100, ascent 8, descent -2 and
        // height 12, the baseline is 100 - 8 - (12 - 10) / 2 = 91.
        float baseline = top - m.ascent - (m.height - (m.ascent - m.descent)) / 2;
        float free = r.width - m.width;
        float pen = r.x + (settings.horizontal == HorizontalAlignment::Left     ? 0
                           : settings.horizontal == HorizontalAlignment::Center ? free / 2
                                                                                : free);
        for (const Item& it : lines[li].items) {
            const TextElement& e = *it.element;
            TextCharacterInfo c;
            c.character = e.kind == TextElement::Kind::Sprite ? 0 : e.codepoint;
            c.index = e.sourceIndex;
            c.isSprite = e.kind == TextElement::Kind::Sprite;
            c.baseline = baseline;
            c.lineNumber = static_cast<int>(li);
            c.color = e.color;
            c.size = e.size;
            c.bold = e.bold;
            c.tint = e.tint;
            c.sprite = it.sprite;
            if (c.isSprite) {
                c.box = {pen, baseline + kSpriteBottom * e.size, it.advance, kSpriteHeight * e.size};
                c.isVisible = it.sprite != nullptr;
            } else {
                Font& f = FontOf(e);
                c.box = {pen, baseline + f.descent() * e.size, it.advance, (f.ascent() - f.descent()) * e.size};
                c.isVisible = !it.space;
            }
            if (c.isVisible) {
                // The first visible box seeds the bounds; starting from the default rectangle
                // would pull that into the union.
                if (!any) info.bounds = c.box;
                float x0 = std::min(info.bounds.xMin(), c.box.xMin()), y0 = std::min(info.bounds.yMin(), c.box.yMin());
                float x1 = std::max(info.bounds.xMax(), c.box.xMax()), y1 = std::max(info.bounds.yMax(), c.box.yMax());
                info.bounds = {x0, y0, x1 - x0, y1 - y0};
                any = true;
            }
            pen += it.advance;
            info.characters.push_back(std::move(c));
        }
        top -= m.height;
    }
    info.lineCount = static_cast<int>(lines.size());
    info.preferredSize = {longest, total};
    return info;
}

}  // namespace Engine
