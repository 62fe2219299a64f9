#pragma once
// Writing a file so that a stop in the middle leaves the old one whole: the text goes to a temporary file
// of its own beside it ("NAME.tmp.XXXXXX", made exclusively, so writes running at once never share one),
// is flushed to the disk, and is then renamed over the file.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Replaces path with text (creating its folder); mode is the new file's permission bits (by default only
// its owner reads it: these are mostly a player's files). On failure the
// old file is left as it was, the temporary removed, and why says what failed ("Cannot write \"…\": …" or
// "Cannot replace \"…\": …").
bool ReplaceFile(const std::filesystem::path& path, std::string_view text, std::string& why, unsigned mode = 0600);

// Moves path to the first free name of path + suffix, path + suffix + "-2", … ("-1000" the last); never
// over an existing file. The name it went to, or empty with why.
std::filesystem::path MoveAside(const std::filesystem::path& path, const std::string& suffix, std::string& why);

// Removes the temporaries ReplaceFile left for path (writes that were stopped; also "NAME.tmp", the name
// earlier versions wrote to) last written longer ago than minAge.
void RemoveStaleTemporaries(const std::filesystem::path& path, std::chrono::seconds minAge);

}  // namespace Engine
