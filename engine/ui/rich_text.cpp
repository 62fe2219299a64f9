/*
 * Splits a string into a flat list of elements that carry their own style, so that layout needs no
 * tag state. ParseRichText scans the bytes; at an opening bracket SplitTag checks the form of the
 * tag and ApplyTag its meaning. If either refuses, the bracket becomes an ordinary glyph and the
 * scan goes on right after it. Colours and sizes are stacks with the base value at the bottom, and
 * bold is a counter. The UTF-8 helpers do the decoding and encoding.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace Engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which bytes above 0x7F can
    // be as plain char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseFloat(std::string_view v) {
    float f = 0;
    // std::from_chars does not accept a leading plus, so it is removed here for sizes such as +8.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    auto r = std::from_chars(v.data(), v.data() + v.size(), f);
    // The whole string must be a number: 40px is refused rather than read as 40.
    if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return std::nullopt;
    return f;
}

std::optional<int> ParseInt(std::string_view v) {
    int n = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return std::nullopt;
    return n;
}

// name[=value] followed by attributes name=value, values optionally quoted.
struct Tag {
    std::string name;
    // The views point into the source text, so a Tag must not outlive it; the name is a copy
    // because it is lowercased.
    std::string_view value;
    bool hasValue = false;
    std::vector<std::pair<std::string, std::string_view>> attributes;
};

// Checks the form only. The body sprite="My Set" index=0 gives the name sprite, the value My Set
// and one attribute, index with 0.
std::optional<Tag> SplitTag(std::string_view body) {
    Tag tag;
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < body.size() && body[i] == ' ') ++i;
    };
    auto readName = [&] {
        size_t start = i;
        while (i < body.size() && body[i] != '=' && body[i] != ' ') ++i;
        return body.substr(start, i - start);
    };
    // A quoted value may hold spaces and runs to the matching quote; an unclosed quote fails the
    // whole tag. The quotes stay in the result for Unquote to remove.
    auto readValue = [&]() -> std::optional<std::string_view> {
        size_t start = i;
        if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
            char q = body[i];
            size_t end = body.find(q, i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            i = end + 1;
        } else {
            while (i < body.size() && body[i] != ' ') ++i;
        }
        return body.substr(start, i - start);
    };
    std::string_view name = readName();
    // Also refuses a body that starts with a space, so a spaced comparison such as a < b > c stays
    // text.
    if (name.empty()) return std::nullopt;
    tag.name = Lower(name);
    if (i < body.size() && body[i] == '=') {
        ++i;
        auto v = readValue();
        if (!v || v->empty()) return std::nullopt;
        tag.value = Unquote(*v);
        tag.hasValue = true;
    }
    for (;;) {
        skipSpaces();
        if (i >= body.size()) break;
        std::string_view attr = readName();
        // An attribute without an equals sign makes the whole tag malformed.
        if (attr.empty() || i >= body.size() || body[i] != '=') return std::nullopt;
        ++i;
        auto v = readValue();
        if (!v || v->empty()) return std::nullopt;
        tag.attributes.emplace_back(Lower(attr), Unquote(*v));
    }
    return tag;
}

struct State {
    // Neither stack is ever empty: ParseRichText pushes the base value and closing tags leave the
    // last entry. That is why back() needs no check.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
};

// Applies a tag; false when it is not one of ours or is malformed (then it is shown as text).
bool ApplyTag(const Tag& tag, State& st, float baseSize, std::vector<TextElement>& out, int sourceIndex) {
    const std::string& n = tag.name;
    bool bare = !tag.hasValue && tag.attributes.empty();
    if (n == "/color" && bare) {
        // A closing tag too many is still consumed, without effect, rather than shown.
        if (st.colors.size() > 1) st.colors.pop_back();
        return true;
    }
    if (n == "/size" && bare) {
        if (st.sizes.size() > 1) st.sizes.pop_back();
        return true;
    }
    if (n == "b" && bare) return ++st.bold, true;
    // In a label that is bold by itself the count starts at 1, so a lone closing tag turns bold
    // off.
    if (n == "/b" && bare) return st.bold = std::max(0, st.bold - 1), true;
    if (n == "br" && bare) {
        TextElement e;
        e.kind = TextElement::Kind::LineBreak;
        e.size = st.sizes.back();
        e.sourceIndex = sourceIndex;
        out.push_back(e);
        return true;
    }
    if (n == "color" && tag.hasValue && tag.attributes.empty()) {
        auto c = ParseHtmlColor(tag.value);
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (n == "size" && tag.hasValue && tag.attributes.empty()) {
        std::string_view v = tag.value;
        float current = st.sizes.back();
        // A percentage refers to the label's base size, not to the enclosing tag: with base 36,
        // 150% gives 54 even inside size 40. Signed values do build on the current size: +8 inside
        // 40 gives 48, and the result stops at 0.
        if (v.back() == '%') {
            auto p = ParseFloat(v.substr(0, v.size() - 1));
            if (!p || *p < 0) return false;
            st.sizes.push_back(baseSize * *p / 100);
        } else if (v.front() == '+' || v.front() == '-') {
            auto d = ParseFloat(v);
            if (!d) return false;
            st.sizes.push_back(std::max(0.0f, current + *d));
        } else {
            auto s = ParseFloat(v);
            if (!s || *s < 0) return false;
            st.sizes.push_back(*s);
        }
        return true;
    }
    if (n == "sprite") {
        // Filled in locally and appended only at the end, so a refused tag leaves the output
        // untouched and can be shown as text.
        TextElement e;
        e.kind = TextElement::Kind::Sprite;
        if (tag.hasValue) {
            // A number is an index; any other value is the name of a set.
            if (auto idx = ParseInt(tag.value)) e.spriteIndex = *idx;
            else e.spriteSet = std::string(tag.value);
        }
        for (auto& [key, value] : tag.attributes) {
            if (key == "index") {
                auto idx = ParseInt(value);
                if (!idx || *idx < 0) return false;
                e.spriteIndex = *idx;
            } else if (key == "name") {
                e.spriteName = std::string(value);
            } else if (key == "tint") {
                auto t = ParseInt(value);
                if (!t) return false;
                e.tint = *t != 0;
            } else {
                return false;
            }
        }
        if (e.spriteSet.empty() && e.spriteName.empty() && e.spriteIndex < 0) return false;
        e.color = st.colors.back();
        e.size = st.sizes.back();
        e.bold = st.bold > 0;
        e.sourceIndex = sourceIndex;
        out.push_back(std::move(e));
        return true;
    }
    return false;
}

}  // namespace

// Requires i < s.size(). It advances by at least one byte whatever the input, which is what ends
// the loops that call it.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's high bits give the number of bytes that follow; -1 marks a stray
    // continuation byte or an invalid lead.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 for one, two or three following bytes. E2
    // 82 AC starts with 2, then becomes 0x82 and finally 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte only, so a valid character that begins at the offending byte is
            // still read.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

size_t CodepointCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        NextCodepoint(s, i);
        ++n;
    }
    return n;
}

// Writes one to four bytes, six bits in each continuation byte: 0x20AC becomes E2 82 AC. Expects a
// valid code point.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::vector<TextElement> ParseRichText(std::string_view text, Color baseColor, float baseSize, bool richText,
                                       bool baseBold) {
    std::vector<TextElement> out;
    State st;
    st.bold = baseBold ? 1 : 0;
    st.colors.push_back(baseColor);
    st.sizes.push_back(baseSize);
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            size_t close = text.find('>', i + 1);
            size_t reopen = text.find('<', i + 1);
            // A second opening bracket before the closing one means the first is plain text; the
            // later one gets its own try.
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
                if (auto tag = SplitTag(text.substr(i + 1, close - i - 1));
                    tag && ApplyTag(*tag, st, baseSize, out, static_cast<int>(i))) {
                    i = close + 1;
                    continue;
                }
            }
        }
        TextElement e;
        // Taken before NextCodepoint moves i on.
        e.sourceIndex = static_cast<int>(i);
        e.codepoint = NextCodepoint(text, i);
        // A newline breaks the line even with richText off.
        e.kind = e.codepoint == '\n' ? TextElement::Kind::LineBreak : TextElement::Kind::Glyph;
        e.color = st.colors.back();
        e.size = st.sizes.back();
        e.bold = st.bold > 0;
        out.push_back(e);
    }
    return out;
}

}  // namespace Engine
