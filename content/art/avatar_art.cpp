// Avatars: friendly generated faces on coloured discs.
#include <cmath>

#include "content/art/art_parts.h"
#include "engine/random.h"
#include "game/progress/player.h"

namespace Content::Art {
namespace {

// Paints one round face per index and puts the whole run of them into a sprite set. Avatar seeds
// its own generator from the index, picks skin, hair and hair style with it, and then paints from
// back to front on a 128 pixel canvas, later fills covering earlier ones. AddAvatars calls it for
// the indices from 0 up to the player's avatar count. No state is kept between faces, so an index
// gives the same face whenever it is drawn. The index must not be negative, since its remainder
// picks the background.
std::shared_ptr<Engine::Sprite> Avatar(int index) {
    // Index 10 takes entry 2 at factor 0.78, index 18 the same entry at 1.18, and index 26 repeats
    // the disc of 18. The 8 in the remainder below is the length of this table, and the steps at 8
    // and 16 are whole rounds of it, so a ninth colour means changing all three.
    static const char* backgrounds[] = {"#3D7BFF", "#FF6B6B", "#2EC4B6", "#FFB703", "#9B5DE5", "#F15BB5", "#00BBF9", "#06D6A0"};
    static const char* skins[] = {"#F9D7B9", "#E8B48A", "#C68642", "#8D5524", "#FFE0BD", "#D9A066"};
    static const char* hairs[] = {"#2B1B12", "#6B3E26", "#E0B050", "#B23A1E", "#1A1A1A", "#8A8F99"};
    // The cast comes before the multiplication so that the product is worked out in 64 bits. Index
    // 2 seeds with 2 * 7919 + 3 = 15841. Another factor or offset would give the existing indices
    // new faces.
    Engine::Random r(static_cast<uint64_t>(index) * 7919 + 3);
    // The shapes below are written in pixels for this size, and the 128 passed to Sprite::Create
    // is a separate literal, so changing the size alone would move the centre but not the
    // features.
    const int size = 128;
    Painter p(size, size);
    Vector2 c = p.center();
    // Past the eighth the discs come round again, a shade darker.
    Color bg = Shade(Hex(backgrounds[index % 8]), index < 8 ? 1.0f : index < 16 ? 0.78f : 1.18f);
    // The draws are taken in the order skin, hair, style. A new draw put before one of them shifts
    // those that follow and changes the faces of existing indices. The 6 is the length of skins
    // and of hairs and relies on Range leaving out its upper bound.
    Color skin = Hex(skins[r.Range(0, 6)]);
    Color hair = Hex(hairs[r.Range(0, 6)]);
    p.Fill(Circle(c, 62), LinearGradient({0, 128}, Shade(bg, 1.25f), {0, 0}, Shade(bg, 0.7f)));
    // The signed distance to the background disc, negative inside it. Intersecting with it trims
    // the body to the round edge: the shoulder ellipse runs from y 36 down to -24 and would
    // otherwise spill past the disc.
    auto inDisc = [c](Engine::Vector2 q) { return (q - c).Magnitude() - 62; };
    // Shoulders and neck.
    p.Fill(Intersect(Ellipse({64, 6}, {46, 30}), inDisc), Shade(bg, 0.5f));
    // The neck spans y 22 to 46. The shoulders end at 36 and the head starts at 38, so it overlaps
    // both and leaves no gap; the head is painted later and hides its upper end.
    p.Fill(Intersect(RoundedBox({64, 34}, {10, 12}, 4), inDisc), Shade(skin, 0.85f));
    // Head, hair on top, ears.
    p.Fill(Circle({38, 66}, 7), Shade(skin, 0.9f));
    // The ear's centre, x 90, lies on the edge of the head (64 + 26), so the head painted next
    // hides the inner half and leaves the outer half showing.
    p.Fill(Circle({90, 66}, 7), Shade(skin, 0.9f));
    p.Fill(Ellipse({64, 68}, {26, 30}), skin);
    int style = r.Range(0, 3);
    // The lambda is a half plane, negative above y 82, so only the cap of the hair ellipse above
    // that straight fringe is kept. Style 1 tilts the cut to y = 78 + (x - 64) / 4, which is 70.5
    // at x 34 and 85.5 at x 94. The last branch takes the remaining style and sets three curls on
    // top.
    if (style == 0) p.Fill(Intersect(Ellipse({64, 78}, {28, 30}), [](Vector2 q) { return 82 - q.y; }), hair);
    else if (style == 1) p.Fill(Intersect(Ellipse({64, 80}, {30, 28}), [](Vector2 q) { return 78 - q.y + (q.x - 64) * 0.25f; }), hair);
    else p.Fill(Union(Circle({50, 94}, 12), Union(Circle({64, 98}, 13), Circle({78, 94}, 12))), hair);
    // Eyes, brows, cheeks, smile.
    for (float ex : {54.0f, 74.0f}) {
        p.Fill(Ellipse({ex, 68}, {4.5f, 5.5f}), Hex("#FFFFFF"));
        p.Fill(Circle({ex + 0.5f, 67}, 2.8f), Hex("#2B2B33"));
        // Brows have to come after the hair. With the tilted fringe the hair reaches down to about
        // y 74 at x 49, below the left brow at 78, and would cover it; the 0.9 shade sets the brow
        // apart from the hair behind it.
        p.Fill(Capsule({ex - 5, 78}, {ex + 5, 79}, 1.4f), Shade(hair, 0.9f));
        // The sign pushes each cheek outwards from the middle of the face: the eye at 54 puts it
        // at x 50, the eye at 74 at x 78. The low alpha lets the skin show through.
        p.Fill(Circle({ex + (ex < 64 ? -4 : 4), 58}, 4), Hex("#FF8A8A").WithAlpha(0.35f));
    }
    // Angles run counter-clockwise from the right with y up, so 200 to 340 passes through 270, the
    // bottom of the circle, and the mouth curves up at its ends.
    p.Fill(Arc({64, 60}, 9, 3, 200, 340), Hex("#8C2F39"));
    return Engine::Sprite::Create("Avatar_" + std::to_string(index), p.ToBitmap(), 128);
}

}  // namespace

// Raising the count only adds faces at the end: each index has a seed of its own, so the faces
// already there stay as they are.
void AddAvatars(Engine::SpriteSet& set) {
    // One for every number a new player may be given (Player::kAvatarCount).
    for (int i = 0; i < Velorin::Player::kAvatarCount; ++i) set.Add(Avatar(i));
}

}  // namespace Content::Art
