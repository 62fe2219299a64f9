#include "engine/ui/canvas_pass.h"

#include "engine/ui/canvas_items.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace Engine {

void CanvasPass::Render(DrawList& list, BitmapVariants& variants, ScreenSize screen) {
    // Nothing drawn before this pass holds a glyph, so sizes no longer in use can go now.
    Font::ReleaseSpareSizesOfDefaults();
    for (const CanvasItem& item : CollectCanvasItems(world_, screen)) {
        if (item.alpha <= 0) continue;
        float ppu = item.toScreen.Scale();
        if (ppu <= 0) continue;
        scratch_.Clear();
        item.graphic->Populate(scratch_, ppu);
        list.SetClip(item.clip);
        const Affine2& m = item.toScreen;
        list.Append(scratch_, [&m](Vector2 p) { return m.Apply(p); }, {item.graphic->material.get(), &variants, item.alpha});
    }
    list.SetClip(std::nullopt);
}

void CanvasPass::Unseen(ScreenSize screen) { LayOutCanvases(world_, screen); }

}  // namespace Engine
