/*
 * Opens a TrueType face through SDL_ttf and serves it along two paths. Layout reads metrics from
 * one reference face opened at 64 pixels and divided by that size, so widths scale evenly at any
 * font size. Drawing goes through GetGlyph, which picks or opens the cache of the wanted pixel
 * size, renders a glyph on its first request and packs it on that size's pages. The sizes share
 * two counters, one of uses and one of releases, from which ReleaseSpareSizes decides what to
 * close. Glyph pointers and pages die with their size, so a release must come before glyphs are
 * fetched for a frame.
 */
#include "engine/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/log.h"

namespace Engine {
namespace {

constexpr int kReferenceSize = 64;  // metrics are read at this size and scaled
constexpr int kPageSize = 512;

// The static runs the start once per process and keeps the answer, so a failure is logged once and
// not tried again. A library the host has already started is used as it is.
bool InitTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("[Font] SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

std::filesystem::path FcMatch(const char* pattern) {
    // A fixed command line: nothing from outside reaches it.
    std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {};
    char buffer[1024] = {};
    // Reads at most 1023 bytes, which leaves the buffer's last byte zero; no output gives an empty
    // path, which the name test below rejects.
    size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    std::string path(buffer, n);
    if (path.find("DejaVu") == std::string::npos) return {};  // fc-match answers something for anything
    return path;
}

}  // namespace

// What one pixel size holds: its open face, its glyphs and the pages they are packed on.
struct SizeCache {
    TTF_Font* font = nullptr;
    std::unordered_map<uint32_t, Font::Glyph> glyphs;
    std::vector<std::unique_ptr<Bitmap>> pages;
    // The next free spot on the last page, and the tallest glyph on the current row. Earlier pages
    // are not filled further.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    uint64_t lastUse = 0;      // the font's use count at the last use: orders sizes by recency
    uint64_t lastRelease = 0;  // the font's release count at the last use

    // Not copyable, since the destructor closes the raw face pointer and a copy would close it
    // twice.
    SizeCache() = default;
    SizeCache(const SizeCache&) = delete;
    SizeCache& operator=(const SizeCache&) = delete;
    ~SizeCache() {
        if (font && TTF_WasInit()) TTF_CloseFont(font);
    }

    // Room for w x h on the current page, or on a new one.
    Bitmap* Place(int w, int h, int& x, int& y) {
        // A full row moves down by its tallest glyph plus a pixel: at shelfX 500 a glyph 20 wide
        // does not fit in 512, so after a row 18 high at shelfY 0 the next starts at 19.
        if (pages.empty() || shelfX + w > kPageSize) {
            shelfY += shelfHeight + 1;
            shelfX = 0;
            shelfHeight = 0;
        }
        // Tested after the row change, because the new row may itself run past the bottom. It also
        // makes the first page and undoes the shift made above for it.
        if (pages.empty() || shelfY + h > kPageSize) {
            pages.push_back(std::make_unique<Bitmap>(kPageSize, kPageSize));
            shelfX = shelfY = shelfHeight = 0;
        }
        x = shelfX;
        y = shelfY;
        // The spare pixel keeps neighbouring glyphs from touching on the page.
        shelfX += w + 1;
        shelfHeight = std::max(shelfHeight, h);
        return pages.back().get();
    }
};

struct Font::Impl {
    TTF_Font* reference = nullptr;
    std::filesystem::path path;
    std::map<int, std::unique_ptr<SizeCache>> sizes;
    // Two clocks: uses orders sizes by recency within a frame, releases measures how long one has
    // been idle.
    uint64_t uses = 0;
    uint64_t releases = 0;
    float ascent = 0.8f, descent = -0.2f, lineHeight = 1.17f;
    // Filled by the const Advance, hence mutable; failed lookups are remembered too.
    mutable std::unordered_map<uint32_t, float> advances;

    // Opens the size on first use and stamps it on each. If the face cannot be opened, the entry
    // stays with a null font, so the file is not tried again until the entry is released.
    SizeCache& AtSize(int px) {
        std::unique_ptr<SizeCache>& size = sizes[px];
        if (!size) {
            size = std::make_unique<SizeCache>();
            size->font = TTF_OpenFont(path.string().c_str(), px);
            if (size->font) TTF_SetFontHinting(size->font, TTF_HINTING_LIGHT);
        }
        size->lastUse = ++uses;
        size->lastRelease = releases;
        return *size;
    }
};

Font::Font(const std::filesystem::path& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    if (path.empty() || !InitTtf()) return;
    impl_->reference = TTF_OpenFont(path.string().c_str(), kReferenceSize);
    if (!impl_->reference) {
        Log::Error("[Font] Cannot open \"" + path.string() + "\": " + TTF_GetError());
        return;
    }
    impl_->ascent = TTF_FontAscent(impl_->reference) / static_cast<float>(kReferenceSize);
    impl_->descent = TTF_FontDescent(impl_->reference) / static_cast<float>(kReferenceSize);
    impl_->lineHeight = TTF_FontLineSkip(impl_->reference) / static_cast<float>(kReferenceSize);
}

Font::~Font() {
    // The default fonts live until exit; SDL_ttf is never shut down, but check in case a host did it.
    impl_->sizes.clear();
    if (impl_->reference && TTF_WasInit()) TTF_CloseFont(impl_->reference);
}

std::filesystem::path Font::FindDefaultFile(bool bold) {
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"}) {
        std::filesystem::path p = std::filesystem::path(dir) / name;
        // The error_code overload makes an unreadable directory count as not found instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return FcMatch(bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans");
}

namespace {
std::unique_ptr<Font> g_defaults[2];
}

Font& Font::Default(bool bold) {
    std::unique_ptr<Font>& f = g_defaults[bold ? 1 : 0];
    if (!f) {
        std::filesystem::path path = FindDefaultFile(bold);
        if (path.empty() && !bold)
            Log::Error("[Font] DejaVu Sans is missing (install fonts-dejavu-core): text is laid out with stand-in "
                       "metrics and not drawn");
        if (path.empty() && bold) path = FindDefaultFile(false);
        f = std::make_unique<Font>(path);
    }
    return *f;
}

bool Font::valid() const { return impl_->reference != nullptr; }
float Font::ascent() const { return impl_->ascent; }
float Font::descent() const { return impl_->descent; }
float Font::lineHeight() const { return impl_->lineHeight; }

// An advance of 32 pixels at the reference size gives 0.5 per unit of font size. Without a face or
// metrics a space counts 0.32 and anything else 0.6.
float Font::Advance(uint32_t cp) const {
    auto it = impl_->advances.find(cp);
    if (it != impl_->advances.end()) return it->second;
    float advance = cp == ' ' ? 0.32f : 0.6f;
    int minx, maxx, miny, maxy, adv;
    if (impl_->reference && TTF_GlyphMetrics32(impl_->reference, cp, &minx, &maxx, &miny, &maxy, &adv) == 0)
        advance = adv / static_cast<float>(kReferenceSize);
    impl_->advances[cp] = advance;
    return advance;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (!impl_->reference) return 0;
    return TTF_GetFontKerningSizeGlyphs32(impl_->reference, left, right) / static_cast<float>(kReferenceSize);
}

bool Font::HasGlyph(uint32_t cp) const { return impl_->reference && TTF_GlyphIsProvided32(impl_->reference, cp); }

const Font::Glyph* Font::GetGlyph(uint32_t cp, int pixelSize) {
    if (!impl_->reference || cp == ' ' || cp == '\t') return nullptr;
    SizeCache& size = impl_->AtSize(std::clamp(pixelSize, 4, 256));
    auto it = size.glyphs.find(cp);
    // An entry without a page marks a glyph that could not be rendered, so it is not rendered
    // again each frame.
    if (it != size.glyphs.end()) return it->second.page ? &it->second : nullptr;
    // Inserted before rendering, so each early return below leaves that mark. References into an
    // unordered_map survive later inserts, which keeps returned pointers good as more glyphs
    // arrive.
    Glyph& g = size.glyphs[cp];
    if (!size.font) return nullptr;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(size.font, cp, SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, four to a pixel, as the
    // copy below assumes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    int x = 0, y = 0;
    Bitmap* page = size.Place(rgba->w, rgba->h, x, y);
    // Copied row by row because the surface's pitch may be wider than its pixels; both bounds keep
    // a glyph larger than a page from writing outside it.
    for (int row = 0; row < rgba->h && y + row < page->height(); ++row) {
        int w = std::min(rgba->w, page->width() - x);
        std::memcpy(page->data() + (static_cast<size_t>(y + row) * page->width() + x) * 4,
                    static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch, w * 4);
    }
    page->MarkChanged();
    g.page = page;
    g.pixelRect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(rgba->w),
                   static_cast<float>(rgba->h)};
    // The face's ascent, the same for each glyph of this size, so they line up on one baseline.
    g.ascent = TTF_FontAscent(size.font);
    SDL_FreeSurface(rgba);
    return &g;
}

// Closes idle sizes first, then trims by recency. A size last used at release 100 survives release
// 700 (600 idle) and is closed at 701. Pointers from GetGlyph into a closed size dangle.
void Font::ReleaseSpareSizes() {
    auto& sizes = impl_->sizes;
    const uint64_t now = ++impl_->releases;
    // A closed size takes its pages along, and with them the renderers' textures of them.
    std::erase_if(sizes, [now](const auto& size) { return now - size.second->lastRelease > kIdleReleases; });
    while (static_cast<int>(sizes.size()) > kMaxKeptSizes) {
        auto oldest = std::min_element(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
            return a.second->lastUse < b.second->lastUse;
        });
        sizes.erase(oldest);
    }
}

void Font::ReleaseSpareSizesOfDefaults() {
    for (auto& f : g_defaults)
        if (f) f->ReleaseSpareSizes();
}

int Font::OpenSizes() const {
    int open = 0;
    // Entries whose face failed to open are held but not counted.
    for (auto& [px, size] : impl_->sizes) open += size->font ? 1 : 0;
    return open;
}

int Font::Pages() const {
    size_t pages = 0;
    for (auto& [px, size] : impl_->sizes) pages += size->pages.size();
    return static_cast<int>(pages);
}

}  // namespace Engine
