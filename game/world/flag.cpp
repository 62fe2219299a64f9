/*
 * Writes a leaderboard line into a label and fits a flag picture over one of its glyphs. Init sets
 * the sprite and text and raises needAdjust; the next Update calls Adjust, which reads the glyph's
 * box from the label's layout, and lowers the flag again.
 */
#include "game/world/flag.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "framework/director.h"
#include "framework/sprites.h"

namespace Velorin {
namespace {

// The placeholder glyph of the flag: "#", the place's digit, a space, then the sprite.
constexpr size_t kFlagGlyph = 3;

}  // namespace

void Flag::OnEnable() {
    // A set assigned beforehand is kept; the director is asked only while the handle is empty.
    if (!flags)
        if (const Framework::Director* director = Framework::Director::Of(world()))
            flags = director->Get<Framework::Sprites>("Flags");
    Adjust();
}

void Flag::Update() {
    // The label has been laid out by now.
    if (!needAdjust) return;
    Adjust();
    needAdjust = false;
}

void Flag::Init(std::string_view country, std::string_view nickname) {
    std::shared_ptr<Engine::Sprite> sprite;
    if (const Framework::Sprites* set = flags.Get()) sprite = set->Get(country);
    if (!sprite)
        Engine::Log::Error("[Flag] No flag \"" + std::string(country) + "\"" +
                           (flags ? "" : ": no \"Flags\" sprites"));
    // Assigned even when no sprite was found, so an earlier country's flag doesn't stay beside the
    // new name.
    if (regionSpriteRenderer) regionSpriteRenderer->sprite = sprite;
    if (nicknameLabel)
        nicknameLabel->SetText("#" + std::to_string(place) + " <sprite=\"FlagSymbol\" index=0> " +
                               std::string(nickname));
    needAdjust = true;
}

void Flag::Adjust() {
    if (!nicknameLabel || !regionSpriteRenderer) return;
    const Engine::TextInfo& info = nicknameLabel->GetTextInfo();
    // Index 3 needs at least four characters; with a shorter text the picture keeps its size and
    // place.
    if (info.characters.size() <= kFlagGlyph) return;
    const Engine::Rect& box = info.characters[kFlagGlyph].box;
    const Engine::Transform& label = nicknameLabel->transform();
    Engine::Transform& picture = regionSpriteRenderer->transform();
    // The box is in the label's units; the picture's size is in its own.
    Engine::Vector3 labelScale = label.lossyScale(), pictureScale = picture.lossyScale();
    // A box 10 wide, with label scale 0.1 and picture scale 0.5, gives size 2. The absolute value
    // keeps the size positive under mirrored scales, and a zero picture scale avoids the division.
    float sx = pictureScale.x != 0 ? std::fabs(labelScale.x / pictureScale.x) : 1;
    float sy = pictureScale.y != 0 ? std::fabs(labelScale.y / pictureScale.y) : 1;
    regionSpriteRenderer->size = {box.width * sx, box.height * sy};
    Engine::Vector2 center = box.Center();
    picture.SetPosition(label.TransformPoint({center.x, center.y, 0}));
}

}  // namespace Velorin
