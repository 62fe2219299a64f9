#pragma once
// A TrueType face (SDL_ttf, no window needed): metrics for layout at any size, and glyph pictures at
// the pixel size they are drawn at, packed into atlas pages of that size. A size stays open while it is
// in use, so its glyphs are rendered and uploaded once; ReleaseSpareSizes closes sizes left unused (a
// resized window or text scaled by an animation changes sizes) with their glyphs and pages. The default
// face is DejaVu Sans, found at run time; without it text still lays out, with stand-in metrics, and
// draws nothing.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/math.h"
#include "engine/render/bitmap.h"

namespace Engine {

class Font {
public:
    struct Glyph {
        const Bitmap* page = nullptr;  // white, coverage in alpha
        Rect pixelRect;                // on the page, from its top-left corner
        int ascent = 0;                // pixels from the cell's top to the baseline
    };

    // An unreadable file gives a font that is not valid (with a log line).
    explicit Font(const std::filesystem::path& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // DejaVu Sans (Bold), loaded on first use; logs one error line if it cannot be found.
    static Font& Default(bool bold = false);
    // Where the default face is on this machine: the usual Debian path, then fc-match; empty if nowhere.
    static std::filesystem::path FindDefaultFile(bool bold);

    bool valid() const;
    // Per unit of font size: from the baseline up, down (negative), and between baselines.
    float ascent() const;
    float descent() const;
    float lineHeight() const;
    float Advance(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;
    bool HasGlyph(uint32_t codepoint) const;
    // The glyph's picture at a pixel size (clamped to 4..256); null for invisible glyphs or no font. It
    // stays valid until its size is released.
    const Glyph* GetGlyph(uint32_t codepoint, int pixelSize);

    // Releases (frames) a size may go unused and stay open: about ten seconds, so text that comes back
    // every few seconds (a run's messages, popups) keeps its glyphs, and sizes an animation or a resize
    // passed through are closed in the end.
    static constexpr int kIdleReleases = 600;
    // At most this many sizes stay open after a release, however many were used since: it bounds memory
    // and open files when text scales through many sizes at once. A busy frame uses about 13.
    static constexpr int kMaxKeptSizes = 32;
    // Closes, with their glyphs and atlas pages, the pixel sizes unused for more than kIdleReleases
    // releases, then the least recently used beyond kMaxKeptSizes.
    void ReleaseSpareSizes();
    // The same for the default faces that are loaded; called before each frame's text is drawn, when
    // no glyph of the last frame is still in use.
    static void ReleaseSpareSizesOfDefaults();
    // Pixel sizes open, and atlas pages held, now.
    int OpenSizes() const;
    int Pages() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
