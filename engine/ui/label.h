#pragma once
// Text on a canvas, with rich-text tags (see rich_text.h) and sprites embedded by name. The layout of
// every character is available, and the size the text would like.
#include <memory>
#include <string>

#include "engine/render/sprite_set.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace Engine {

class Label : public Graphic {
public:
    std::string text;
    float fontSize = 36;  // canvas units
    bool bold = false;
    bool richText = true;
    bool enableWordWrapping = true;
    float lineSpacing = 1;
    HorizontalAlignment alignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    // Where <sprite name=...> and <sprite=N> look first; null: the registered sets.
    std::shared_ptr<SpriteSet> spriteAsset;

    void SetText(std::string t) { text = std::move(t); }
    // The laid-out text of the current values (computed again only when they changed).
    const TextInfo& GetTextInfo();
    float preferredWidth() { return GetTextInfo().preferredSize.x; }
    float preferredHeight() { return GetTextInfo().preferredSize.y; }

    void Populate(DrawList& mesh, float pixelsPerUnit) override;

private:
    std::shared_ptr<Sprite> ResolveSprite(const TextElement& e) const;

    struct Key {
        std::string text;
        float fontSize;
        Color color;
        Rect rect;
        bool bold, richText, wrap;
        float lineSpacing;
        HorizontalAlignment h;
        VerticalAlignment v;
        const SpriteSet* sprites;
        bool operator==(const Key&) const = default;
    };
    Key cachedKey_{};
    bool cached_ = false;
    TextInfo info_;
};

}  // namespace Engine
