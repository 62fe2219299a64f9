// Every painted sprite against the checksum of its 8-bit pixels recorded in art_digests.txt: making the
// painting cheaper must not change a single byte of what it paints. The match is exact; after a change
// that is meant to alter a picture, rewrite the file with VELORIN_WRITE_ART_DIGESTS=1 and review the
// names that changed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "content/art/art.h"
#include "engine/render/sprite_set.h"

namespace {

constexpr const char* kDigestFile = VELORIN_SOURCE_DIR "/tests/content/art_digests.txt";

// Size and FNV-1a of the sprite's region, row by row.
std::string Digest(const Engine::Sprite& s) {
    const Engine::Bitmap& b = *s.texture;
    int x0 = static_cast<int>(s.pixelRect.x), y0 = static_cast<int>(s.pixelRect.y);
    int w = static_cast<int>(s.pixelRect.width), h = static_cast<int>(s.pixelRect.height);
    uint64_t hash = 1469598103934665603ull;
    for (int y = y0; y < y0 + h; ++y) {
        const uint8_t* row = b.data() + (static_cast<size_t>(y) * b.width() + x0) * 4;
        for (int i = 0; i < w * 4; ++i) hash = (hash ^ row[i]) * 1099511628211ull;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d %016llx", w, h, static_cast<unsigned long long>(hash));
    return text;
}

// Everything the game paints: every sprite of every set, and the pictures made at a scene's own size.
std::map<std::string, std::string> PaintEverything() {
    namespace Art = Content::Art;
    std::map<std::string, std::string> digests;
    for (std::string_view setName : Art::SetNames()) {
        auto set = Art::Set(setName);
        if (!set) continue;
        for (const auto& sprite : set->sprites()) digests[std::string(setName) + "/" + sprite->name] = Digest(*sprite);
    }
    using Engine::Color;
    digests["Made/Panel_235x60"] = Digest(*Art::MakePanel(235, 60, 26, Color::FromBytes(70, 110, 230),
                                                          Color::FromBytes(40, 60, 160), Color(1, 1, 1, 0.5f)));
    digests["Made/Panel_400x17"] = Digest(*Art::MakePanel(400, 17, 8, Color::FromBytes(120, 255, 150),
                                                          Color::FromBytes(40, 160, 80), Color(0, 0, 0, 0.4f)));
    digests["Made/Background_270x480_3"] = Digest(*Art::MakeSpaceBackground(270, 480, 3));
    digests["Made/Background_384x640_11"] = Digest(*Art::MakeSpaceBackground(384, 640, 11));
    return digests;
}

std::map<std::string, std::string> ReadRecorded() {
    std::map<std::string, std::string> recorded;
    std::ifstream file(kDigestFile);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string name, size, hash;
        if (words >> name >> size >> hash) recorded[name] = size + " " + hash;
    }
    return recorded;
}

TEST(ArtDigestTest, EverySpriteMatchesItsRecordedPixels) {
    auto painted = PaintEverything();
    ASSERT_GT(painted.size(), 100u);
    if (std::getenv("VELORIN_WRITE_ART_DIGESTS")) {
        std::ofstream out(kDigestFile, std::ios::trunc);
        for (const auto& [name, digest] : painted) out << name << ' ' << digest << '\n';
        ASSERT_TRUE(out.good()) << kDigestFile;
        GTEST_SKIP() << "wrote " << painted.size() << " digests to " << kDigestFile;
    }
    auto recorded = ReadRecorded();
    ASSERT_FALSE(recorded.empty()) << "no digests in " << kDigestFile;
    for (const auto& [name, digest] : painted) {
        auto it = recorded.find(name);
        if (it == recorded.end())
            ADD_FAILURE() << name << " has no recorded digest (painted " << digest << ")";
        else
            EXPECT_EQ(it->second, digest) << name << " paints other pixels than recorded";
    }
    for (const auto& [name, digest] : recorded)
        EXPECT_TRUE(painted.count(name)) << name << " is recorded but no longer painted";
}

}  // namespace
