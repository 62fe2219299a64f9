/*
 * Finds the player's data folder, where an override wins over the environment and both are read
 * anew on each call, and the program's own folder.
 */
#include "engine/paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/log.h"

namespace Engine {
namespace {
std::filesystem::path g_override;

std::filesystem::path DefaultPath() {
    // An empty variable counts as unset. This folder is taken as it stands, with no "velorin"
    // added below it.
    if (const char* dir = std::getenv("VELORIN_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velorin";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "velorin";
    return std::filesystem::temp_directory_path() / "velorin";
}
}  // namespace

std::filesystem::path PersistentDataPath() {
    std::filesystem::path path = g_override.empty() ? DefaultPath() : g_override;
    std::error_code ec;
    // The error_code overload reports a filesystem error instead of throwing: the failure is
    // logged and the path returned all the same.
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("[Paths] Cannot create the data folder \"" + path.string() + "\": " + ec.message());
    return path;
}

void SetPersistentDataPath(const std::filesystem::path& path) { g_override = path; }

std::filesystem::path ExecutableDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace Engine
