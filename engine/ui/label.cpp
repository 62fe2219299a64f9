/*
 * Turns a label's string into textured quads. GetTextInfo parses the markup, lays it out and keeps
 * the result beside a key of its inputs; Populate walks the laid-out characters and adds one quad
 * for each it can draw, from a sprite's texture or a font page. Sprites are resolved by a callback
 * during layout, so the lookup and its warning come with a new layout, not with every draw.
 */
#include "engine/ui/label.h"

#include <cmath>

#include "engine/log.h"
#include "engine/ui/font.h"

namespace Engine {

std::shared_ptr<Sprite> Label::ResolveSprite(const TextElement& e) const {
    std::shared_ptr<Sprite> found;
    if (!e.spriteSet.empty()) {
        if (auto set = SpriteSet::Find(e.spriteSet)) {
            // An index wins over a name when a tag gives both; with neither, the set's first
            // sprite is taken.
            if (e.spriteIndex >= 0) found = set->GetAt(e.spriteIndex);
            else if (!e.spriteName.empty()) found = set->Get(e.spriteName);
            else found = set->GetAt(0);
        } else {
            // No set of that name: a sprite of that name.
            found = spriteAsset ? spriteAsset->Get(e.spriteSet) : nullptr;
            if (!found) found = SpriteSet::FindSprite(e.spriteSet);
        }
    } else if (!e.spriteName.empty()) {
        found = spriteAsset ? spriteAsset->Get(e.spriteName) : nullptr;
        if (!found) found = SpriteSet::FindSprite(e.spriteName);
    } else if (spriteAsset) {
        found = spriteAsset->GetAt(e.spriteIndex);
    }
    if (!found)
        Log::Warning("[Label] No sprite \"" + (e.spriteSet.empty() ? e.spriteName : e.spriteSet) + "\" index " +
                     std::to_string(e.spriteIndex) + " for \"" + gameObject().name() + "\"");
    return found;
}

const TextInfo& Label::GetTextInfo() {
    // The values follow the field order of Key, where three bools stand side by side, so a swap
    // would still compile. An input of the layout that is left out here would not cause a new
    // layout. The sprite set is compared by address.
    Key key{text, fontSize, color, rect(), bold, richText, enableWordWrapping, lineSpacing, alignment,
            verticalAlignment, spriteAsset.get()};
    // The reference is to info_, which the next layout overwrites.
    if (cached_ && key == cachedKey_) return info_;
    auto elements = ParseRichText(text, color, fontSize, richText, bold);
    TextLayoutSettings settings{key.rect, alignment, verticalAlignment, enableWordWrapping, lineSpacing};
    info_ = LayOutText(elements, settings, [this](const TextElement& e) { return ResolveSprite(e); });
    cachedKey_ = std::move(key);
    cached_ = true;
    return info_;
}

void Label::Populate(DrawList& mesh, float pixelsPerUnit) {
    const TextInfo& info = GetTextInfo();
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    for (const TextCharacterInfo& c : info.characters) {
        if (!c.isVisible) continue;
        if (c.isSprite) {
            const Sprite& s = *c.sprite;
            Rect uv = s.uv();
            // Without tint the sprite keeps its own colours but still takes the text's alpha, so
            // it fades along with it.
            Color tint = c.tint ? c.color : Color::White().WithAlpha(c.color.a);
            const Rect& b = c.box;
            // Canvas y grows upwards and texture v downwards, so the lower corners take the larger
            // v.
            Vertex q[4] = {{{b.xMin(), b.yMin()}, tint, {uv.x, uv.y + uv.height}},
                           {{b.xMax(), b.yMin()}, tint, {uv.x + uv.width, uv.y + uv.height}},
                           {{b.xMax(), b.yMax()}, tint, {uv.x + uv.width, uv.y}},
                           {{b.xMin(), b.yMax()}, tint, {uv.x, uv.y}}};
            mesh.AddQuad(s.texture.get(), BlendMode::Alpha, q);
            continue;
        }
        Font& font = Font::Default(c.bold);
        // Glyphs are requested in screen pixels and measured back in canvas units: size 36 at 1.5
        // pixels per unit asks for 54, and the sizes below are divided by 1.5.
        const Font::Glyph* g = font.GetGlyph(c.character, static_cast<int>(std::lround(c.size * ppu)));
        if (!g) continue;
        float w = g->pixelRect.width / ppu, h = g->pixelRect.height / ppu;
        float x0 = c.box.x, y1 = c.baseline + g->ascent / ppu, x1 = x0 + w, y0 = y1 - h;
        float pw = static_cast<float>(g->page->width()), ph = static_cast<float>(g->page->height());
        float u0 = g->pixelRect.x / pw, u1 = g->pixelRect.xMax() / pw;
        float v0 = g->pixelRect.y / ph, v1 = g->pixelRect.yMax() / ph;
        Color bottom = c.color, top = c.color;
        if (colorGradient) {
            Rect r = rect();
            // The gradient spans the whole label, 0 at its top and 1 at its bottom: with yMax 50
            // and height 100, y 25 gives 0.25.
            auto at = [&](float y) { return r.height > 0 ? Mathf::Clamp01((r.yMax() - y) / r.height) : 0.0f; };
            bottom = c.color * colorGradient->Evaluate(at(y0));
            top = c.color * colorGradient->Evaluate(at(y1));
        }
        Vertex q[4] = {{{x0, y0}, bottom, {u0, v1}},
                       {{x1, y0}, bottom, {u1, v1}},
                       {{x1, y1}, top, {u1, v0}},
                       {{x0, y1}, top, {u0, v0}}};
        mesh.AddQuad(g->page, BlendMode::Alpha, q);
    }
}

}  // namespace Engine
