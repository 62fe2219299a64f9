// Flags of every country of the country list, each drawn from a short design (flag_table.h) with a little
// cloth shading; languages shown by the flag of a country that speaks them. A code without a design gets
// the generic flag "Unknown".
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "content/art/art_parts.h"
#include "content/art/flag_table.h"
#include "engine/assert.h"
#include "engine/render/bitmap.h"
#include "engine/render/bitmap_byte.h"

namespace Content::Art {
namespace {

constexpr int kWidth = 96, kHeight = 64;

// Reads one design into a painter: coordinates are fractions of the flag (y from the top), sizes are
// fractions of its height.
class Designer {
public:
    explicit Designer(Painter& p) : p_(p) {}

    bool Draw(std::string_view design, std::string& error) {
        std::string text(design);
        std::stringstream commands(text);
        std::string command;
        while (std::getline(commands, command, ';')) {
            std::istringstream in(command);
            std::string op;
            if (!(in >> op)) continue;
            if (!Command(op, in)) {
                error = "cannot read \"" + command + "\"";
                return false;
            }
        }
        return true;
    }

private:
    static constexpr float W = kWidth, H = kHeight;
    Vector2 At(float x, float y) const { return {x * W, (1 - y) * H}; }
    // The pixels a shape can touch: its corners' box and a pixel more (drawing only there is what keeps
    // two hundred and fifty flags quick).
    static Engine::Rect Area(std::initializer_list<Vector2> corners, float grow = 1) {
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (Vector2 c : corners) {
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        return {lo.x - grow, lo.y - grow, hi.x - lo.x + 2 * grow, hi.y - lo.y + 2 * grow};
    }

    bool ReadColor(std::istream& in, Engine::Color& out) {
        std::string text;
        if (!(in >> text)) return false;
        auto parsed = Engine::ParseHtmlColor(text);
        if (!parsed) return false;
        out = *parsed;
        return true;
    }
    template <class... F>
    bool Numbers(std::istream& in, F&... out) {
        return (static_cast<bool>(in >> out) && ...);
    }

    // Equal or weighted ("#RRGGBB:2") bands from the top or the left.
    bool Bands(std::istream& in, bool vertical) {
        std::vector<std::pair<Engine::Color, float>> bands;
        std::string item;
        float total = 0;
        while (in >> item) {
            size_t colon = item.find(':');
            auto color = Engine::ParseHtmlColor(item.substr(0, colon));
            float weight = colon == std::string::npos ? 1 : std::strtof(item.c_str() + colon + 1, nullptr);
            if (!color || !(weight > 0)) return false;
            bands.emplace_back(*color, weight);
            total += weight;
        }
        if (bands.empty()) return false;
        float from = 0;
        for (auto& [color, weight] : bands) {
            float to = from + weight / total;
            Vector2 a = vertical ? At(from, 1) : At(0, to), b = vertical ? At(to, 0) : At(1, from);
            // Bands overlap by a pixel so no seam shows between them.
            p_.Fill(RoundedBox((a + b) / 2, {std::fabs(b.x - a.x) / 2 + 0.5f, std::fabs(b.y - a.y) / 2 + 0.5f}, 0), color,
                    Area({a, b}));
            from = to;
        }
        return true;
    }

    Distance Star(Vector2 c, float r) const {
        std::vector<Vector2> points;
        for (int i = 0; i < 10; ++i) {
            float angle = 90 + 36.0f * i;
            points.push_back(c + Vector2::FromAngle(angle) * (i % 2 ? r * 0.4f : r));
        }
        return Polygon(points);
    }

    // The crosses of the United Kingdom's flag inside a box.
    void UnionJack(Vector2 topLeft, Vector2 bottomRight) {
        Vector2 a = At(topLeft.x, bottomRight.y), b = At(bottomRight.x, topLeft.y);
        Vector2 c = (a + b) / 2, half = (b - a) / 2;
        float k = (b.y - a.y) / H;
        Distance box = RoundedBox(c, half, 0);
        auto on = [&](Distance shape) { return Intersect(shape, box); };
        Engine::Rect area{a.x - 1, a.y - 1, b.x - a.x + 2, b.y - a.y + 2};
        p_.Fill(box, Hex("#012169"), area);
        p_.Fill(on(Art::Union(Capsule(a, b, 7 * k), Capsule({a.x, b.y}, {b.x, a.y}, 7 * k))), Hex("#FFFFFF"), area);
        p_.Fill(on(Art::Union(Capsule(a, b, 2.5f * k), Capsule({a.x, b.y}, {b.x, a.y}, 2.5f * k))), Hex("#C8102E"), area);
        p_.Fill(on(Art::Union(RoundedBox(c, {half.x, 10 * k}, 0), RoundedBox(c, {10 * k, half.y}, 0))), Hex("#FFFFFF"), area);
        p_.Fill(on(Art::Union(RoundedBox(c, {half.x, 6 * k}, 0), RoundedBox(c, {6 * k, half.y}, 0))), Hex("#C8102E"), area);
    }

    // A band from the lower hoist corner to the upper fly corner (or, falling, from the upper one).
    void Diagonal(float halfWidth, Engine::Color color, bool rising) {
        Vector2 from = rising ? At(0, 1) : At(0, 0), to = rising ? At(1, 0) : At(1, 1);
        p_.Fill(Capsule(from - (to - from), to + (to - from), halfWidth * H), color);
    }

    bool Command(const std::string& op, std::istream& in) {
        Engine::Color c, d;
        float x = 0, y = 0, x1 = 0, y1 = 0, r = 0, t = 0;
        if (op == "h" || op == "v") return Bands(in, op == "v");
        if (op == "box" && Numbers(in, x, y, x1, y1) && ReadColor(in, c)) {
            Vector2 a = At(x, y1), b = At(x1, y);
            p_.Fill(RoundedBox((a + b) / 2, (b - a) / 2, 0), c, Area({a, b}));
            return true;
        }
        if (op == "disc" && Numbers(in, x, y, r) && ReadColor(in, c)) {
            p_.Fill(Circle(At(x, y), r * H), c, Around(At(x, y), r * H + 1));
            return true;
        }
        if (op == "disc2" && Numbers(in, x, y, r) && ReadColor(in, c) && ReadColor(in, d)) {
            Vector2 at = At(x, y);
            p_.Fill(Circle(at, r * H), d, Around(at, r * H + 1));
            p_.Fill(Intersect(Circle(at, r * H), [at](Vector2 q) { return at.y - q.y; }), c, Around(at, r * H + 1));
            return true;
        }
        if (op == "ellipse" && Numbers(in, x, y, r, t) && ReadColor(in, c)) {
            p_.Fill(Ellipse(At(x, y), {r * H, t * H}), c, Area({At(x, y)}, std::max(r, t) * H + 1));
            return true;
        }
        if (op == "ring" && Numbers(in, x, y, r, t) && ReadColor(in, c)) {
            p_.Fill(Ring(At(x, y), r * H, t * H), c, Around(At(x, y), (r + t) * H + 1));
            return true;
        }
        if (op == "star" && Numbers(in, x, y, r) && ReadColor(in, c)) {
            p_.Fill(Star(At(x, y), r * H), c, Around(At(x, y), r * H + 1));
            return true;
        }
        if (op == "moon" && Numbers(in, x, y, r, x1, y1) && ReadColor(in, c)) {
            Vector2 at = At(x, y);
            Vector2 cut = at + Vector2{x1 * r * H, -y1 * r * H};
            p_.Fill(Subtract(Circle(at, r * H), Circle(cut, 0.8f * r * H)), c, Around(at, r * H + 1));
            return true;
        }
        if (op == "poly" && ReadColor(in, c)) {
            std::vector<Vector2> points;
            while (Numbers(in, x, y)) points.push_back(At(x, y));
            if (points.size() < 3) return false;
            Engine::Rect area = Area({points[0]});
            for (Vector2 q : points) {
                float x0 = std::min(area.xMin(), q.x - 1), y0 = std::min(area.yMin(), q.y - 1);
                area = {x0, y0, std::max(area.xMax(), q.x + 1) - x0, std::max(area.yMax(), q.y + 1) - y0};
            }
            p_.Fill(Polygon(points), c, area);
            return true;
        }
        if (op == "cross" && Numbers(in, x, y, t) && ReadColor(in, c)) {
            Vector2 at = At(x, y);
            p_.Fill(Art::Union(RoundedBox({W / 2, at.y}, {W, t * H / 2}, 0), RoundedBox({at.x, H / 2}, {t * H / 2, H}, 0)), c);
            return true;
        }
        if (op == "saltire" && Numbers(in, t) && ReadColor(in, c)) {
            Diagonal(t / 2, c, true);
            Diagonal(t / 2, c, false);
            return true;
        }
        if ((op == "diag" || op == "fall") && Numbers(in, t) && ReadColor(in, c)) {
            Diagonal(t, c, op == "diag");
            return true;
        }
        if (op == "line" && Numbers(in, x, y, x1, y1, t) && ReadColor(in, c)) {
            p_.Fill(Capsule(At(x, y), At(x1, y1), t * H / 2), c, Area({At(x, y), At(x1, y1)}, t * H / 2 + 1));
            return true;
        }
        if (op == "uk" && Numbers(in, x, y, x1, y1)) {
            UnionJack({x, y}, {x1, y1});
            return true;
        }
        int cols = 0, rows = 0;
        if (op == "dots" && Numbers(in, x, y, x1, y1, cols, rows, r) && ReadColor(in, c) && cols > 0 && rows > 0) {
            for (int i = 0; i < cols; ++i)
                for (int j = 0; j < rows; ++j) {
                    Vector2 at = At(x + (x1 - x) * (i + 0.5f) / cols, y + (y1 - y) * (j + 0.5f) / rows);
                    p_.Fill(Circle(at, r * H), c, Around(at, r * H + 1));
                }
            return true;
        }
        return false;
    }

    Painter& p_;
};

// The signed distance to a box with rounded corners (as RoundedBox, without a function call per pixel).
float BoxDistance(Vector2 p, Vector2 c, Vector2 half, float radius) {
    float qx = std::fabs(p.x - c.x) - half.x + radius, qy = std::fabs(p.y - c.y) - half.y + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The design laid on a cloth: rounded corners, a gentle wave of light and a dark hem. One pass over the
// pixels: every flag of the list is drawn when the set is first used.
// What the cloth does at each pixel is the same for every flag: worked out once.
struct ClothPixel {
    float coverage, wave, hem;
};
const std::vector<ClothPixel>& ClothPixels() {
    static const std::vector<ClothPixel> pixels = [] {
        std::vector<ClothPixel> out(static_cast<size_t>(kWidth) * kHeight);
        const Vector2 c{kWidth / 2.0f, kHeight / 2.0f};
        const Vector2 outer{kWidth / 2.0f - 1, kHeight / 2.0f - 1}, inner{kWidth / 2.0f - 2.5f, kHeight / 2.0f - 2.5f};
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x) {
                Vector2 p{x + 0.5f, kHeight - row - 0.5f};  // y up, as the painter draws
                float d = BoxDistance(p, c, outer, 6);
                float coverage = Engine::Mathf::Clamp01(0.5f - d);
                float wave = 0.9f + 0.1f * std::sin(p.x / kWidth * 6.0f + p.y / kHeight * 2.0f);
                float hem = 0.25f * Engine::Mathf::Clamp01(0.5f - std::max(d, -BoxDistance(p, c, inner, 5)));
                out[static_cast<size_t>(row) * kWidth + x] = {coverage, wave, hem};
            }
        return out;
    }();
    return pixels;
}

// The design laid on a cloth: rounded corners, a gentle wave of light and a dark hem. One pass over the
// pixels: every flag of the list is drawn when the set is first used.
std::shared_ptr<Engine::Sprite> Cloth(const char* name, std::string_view design) {
    Painter flat(kWidth, kHeight);
    std::string error;
    bool drawn = Designer(flat).Draw(design, error);
    VELORIN_ASSERT(drawn, std::string("[Art] The flag ") + name + " " + error);
    std::shared_ptr<Engine::Bitmap> picture = flat.ToBitmap();
    auto cloth = std::make_shared<Engine::Bitmap>(kWidth, kHeight);
    const std::vector<ClothPixel>& pixels = ClothPixels();
    // Both bitmaps are kWidth x kHeight: their bytes are read and written directly.
    const uint8_t* from = picture->data();
    uint8_t* to = cloth->data();
    for (size_t i = 0; i < pixels.size(); ++i, from += 4, to += 4) {
        const ClothPixel& at = pixels[i];
        if (at.coverage <= 0) continue;
        // Where two shapes meet edge to edge each covers half a pixel: the cloth is opaque all the same.
        Color color = Shade(Color::FromBytes(from[0], from[1], from[2]), at.wave);
        color = Color::Lerp(color, Color(0, 0, 0, 1), at.hem);
        to[0] = Engine::ChannelByte(color.r);
        to[1] = Engine::ChannelByte(color.g);
        to[2] = Engine::ChannelByte(color.b);
        to[3] = Engine::ChannelByte(at.coverage);
    }
    return Engine::Sprite::Create(name, cloth, 64);
}

}  // namespace

bool FlagDesignReads(std::string_view design, std::string& error) {
    Painter p(kWidth, kHeight);
    return Designer(p).Draw(design, error);
}

void AddFlags(Engine::SpriteSet& set) {
    for (const FlagDesign& f : FlagDesigns()) set.Add(Cloth(f.code, f.design));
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
        const FlagDesign* f = FindFlagDesign(l.country);
        set.Add(Cloth(l.language, f ? f->design : FindFlagDesign("Unknown")->design));
    }
}

}  // namespace Content::Art
