/*
 * Settles which folder the game reads its data from, then whether that folder is complete enough
 * to start with. FindDataRoot holds to a place the user named and fails there if it will not do;
 * only with none named does it search the installed folder and then the source tree. Its own test
 * asks for config/build.json at most, so CheckGameData takes the fuller look at the folder it
 * returns.
 */
#include "app/data_root.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/paths.h"

#ifndef VELORIN_SOURCE_ROOT
#define VELORIN_SOURCE_ROOT ""
#endif
#ifndef VELORIN_INSTALLED_DATA
#define VELORIN_INSTALLED_DATA "../share/velorin"
#endif

namespace App {
namespace {

namespace fs = std::filesystem;

// The error_code overload does not throw: a path that cannot be examined counts as no folder.
bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool HoldsGameData(const fs::path& root) { return !root.empty() && IsFile(root / "config" / "build.json"); }

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

fs::path FindDataRoot(const std::string& given, std::string& error) {
    if (!given.empty()) {
        // Only existence is asked here. A folder without config/build.json passes and is left for
        // CheckGameData to report.
        if (IsFolder(given)) return fs::absolute(given).lexically_normal();
        error = "--root " + Quoted(given) + " is not a folder";
        return {};
    }
    if (const char* env = std::getenv("VELORIN_ROOT"); env && *env) {
        // Named on purpose: used as it is, never passed over for another folder.
        if (HoldsGameData(env)) return fs::absolute(env).lexically_normal();
        error = "$VELORIN_ROOT " + Quoted(env) + " holds no config/build.json";
        return {};
    }
    std::vector<fs::path> tried;
    // Relative to the program, not to the working directory: /opt/v/bin joined with
    // ../share/velorin becomes /opt/v/share/velorin.
    if (fs::path exe = Engine::ExecutableDirectory(); !exe.empty())
        tried.push_back((exe / VELORIN_INSTALLED_DATA).lexically_normal());
    if (*VELORIN_SOURCE_ROOT) tried.push_back(VELORIN_SOURCE_ROOT);
    for (const fs::path& root : tried)
        if (HoldsGameData(root)) return fs::absolute(root).lexically_normal();
    error = "cannot find the game's data (config/build.json and assets/); looked in";
    for (size_t i = 0; i < tried.size(); ++i) error += (i ? ", " : " ") + Quoted(tried[i]);
    error += "; name the folder with --root";
    return {};
}

bool CheckGameData(const fs::path& root, std::string& error) {
    // Each entry is one need; any of its files will do.
    const struct {
        const char* what;
        std::vector<const char*> files;
    } needs[] = {
        {"the build settings", {"config/build.json"}},
        {"the balance", {"assets/balance/balance.txt", "assets/balance/balance.json"}},
        {"the English texts", {"assets/localization/en.json"}},
    };
    for (const auto& need : needs) {
        bool found = false;
        for (const char* file : need.files) found = found || IsFile(root / file);
        if (found) continue;
        // The first need without a file ends the check, with its alternatives joined by "or", as
        // in (assets/balance/balance.txt or assets/balance/balance.json).
        error = "the game's data folder " + Quoted(root) + " lacks " + need.what + " (" + need.files[0];
        for (size_t i = 1; i < need.files.size(); ++i) error += std::string(" or ") + need.files[i];
        error += ")";
        return false;
    }
    return true;
}

}  // namespace App
