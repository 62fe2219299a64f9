// Flags as simple coloured bands (and a disc), with a little cloth shading; languages shown by the flag of
// a country that speaks them.
#include <cmath>
#include <vector>

#include "content/art/art_parts.h"

namespace Content::Art {
namespace {

struct FlagStyle {
    const char* code;
    bool vertical;
    std::vector<const char*> bands;
    const char* disc = nullptr;  // a centred disc over the bands
};

std::shared_ptr<Engine::Sprite> Flag(const FlagStyle& f) {
    const int w = 96, h = 64;
    Painter p(w, h);
    std::vector<Color> bands;
    for (const char* b : f.bands) bands.push_back(Hex(b));
    Vector2 c = p.center();
    p.Fill(RoundedBox(c, {w / 2.0f - 1, h / 2.0f - 1}, 6), [&](Vector2 q) {
        float t = f.vertical ? q.x / w : 1 - q.y / h;
        size_t i = std::min(bands.size() - 1, static_cast<size_t>(t * bands.size()));
        float wave = 0.9f + 0.1f * std::sin(q.x / w * 6.0f + q.y / h * 2.0f);
        return Shade(bands[i], wave);
    });
    if (f.disc) p.Fill(Circle(c, h * 0.3f), Hex(f.disc));
    p.Fill(Subtract(RoundedBox(c, {w / 2.0f - 1, h / 2.0f - 1}, 6), RoundedBox(c, {w / 2.0f - 2.5f, h / 2.0f - 2.5f}, 5)),
           Color(0, 0, 0, 0.25f));
    return ToSprite(f.code, p, 64);
}

// The crosses of the United Kingdom's flag, the language flag of English.
std::shared_ptr<Engine::Sprite> UnionFlag(const char* name) {
    const int w = 96, h = 64;
    Painter p(w, h);
    Vector2 c = p.center();
    Distance cloth = RoundedBox(c, {w / 2.0f - 1, h / 2.0f - 1}, 6);
    auto on = [&](Distance shape) { return Intersect(shape, cloth); };
    Color blue = Hex("#012169"), red = Hex("#C8102E"), white = Hex("#FFFFFF");
    p.Fill(cloth, blue);
    Distance diagonals = Union(Capsule({0, 0}, {96, 64}, 7), Capsule({0, 64}, {96, 0}, 7));
    p.Fill(on(diagonals), white);
    p.Fill(on(Union(Capsule({0, 0}, {96, 64}, 2.5f), Capsule({0, 64}, {96, 0}, 2.5f))), red);
    p.Fill(on(Union(RoundedBox(c, {48, 10}, 0), RoundedBox(c, {10, 32}, 0))), white);
    p.Fill(on(Union(RoundedBox(c, {48, 6}, 0), RoundedBox(c, {6, 32}, 0))), red);
    p.Fill(Subtract(cloth, RoundedBox(c, {w / 2.0f - 2.5f, h / 2.0f - 2.5f}, 5)), Color(0, 0, 0, 0.25f));
    return ToSprite(name, p, 64);
}

const FlagStyle kFlags[] = {
    {"DE", false, {"#000000", "#DD0000", "#FFCE00"}},
    {"FR", true, {"#0055A4", "#FFFFFF", "#EF4135"}},
    {"IT", true, {"#009246", "#FFFFFF", "#CE2B37"}},
    {"NL", false, {"#AE1C28", "#FFFFFF", "#21468B"}},
    {"UA", false, {"#0057B7", "#FFD700"}},
    {"PL", false, {"#FFFFFF", "#DC143C"}},
    {"BE", true, {"#000000", "#FDDA24", "#EF3340"}},
    {"IE", true, {"#169B62", "#FFFFFF", "#FF883E"}},
    {"AT", false, {"#ED2939", "#FFFFFF", "#ED2939"}},
    {"HU", false, {"#CE2939", "#FFFFFF", "#477050"}},
    {"EE", false, {"#0072CE", "#000000", "#FFFFFF"}},
    {"LT", false, {"#FDB913", "#006A44", "#C1272D"}},
    {"RU", false, {"#FFFFFF", "#0039A6", "#D52B1E"}},
    {"ID", false, {"#CE1126", "#FFFFFF"}},
    {"JP", false, {"#FFFFFF"}, "#BC002D"},
    {"BD", false, {"#006A4E"}, "#F42A41"},
    {"Unknown", false, {"#59606B", "#3D434C"}},
};

const FlagStyle* FindFlag(std::string_view code) {
    for (const FlagStyle& f : kFlags)
        if (code == f.code) return &f;
    return nullptr;
}

}  // namespace

void AddFlags(Engine::SpriteSet& set) {
    for (const FlagStyle& f : kFlags) set.Add(Flag(f));
    set.Add(UnionFlag("GB"));
}

void AddLanguages(Engine::SpriteSet& set) {
    // Each language by its code, shown with the flag of a country that speaks it.
    const struct {
        const char* language;
        const char* country;
    } languages[] = {{"en", "GB"}, {"de", "DE"}, {"fr", "FR"}, {"it", "IT"}, {"nl", "NL"}, {"uk", "UA"},
                     {"pl", "PL"}, {"hu", "HU"}, {"et", "EE"}, {"lt", "LT"}, {"ru", "RU"}, {"id", "ID"},
                     {"ja", "JP"}, {"bn", "BD"}};
    for (const auto& l : languages) {
        const FlagStyle* f = FindFlag(l.country);
        if (!f) {
            set.Add(UnionFlag(l.language));  // the one flag drawn by hand
            continue;
        }
        FlagStyle style = *f;
        style.code = l.language;
        set.Add(Flag(style));
    }
}

}  // namespace Content::Art
