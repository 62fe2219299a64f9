/*
 * Turns the folder named on the command line into an absolute path, makes it exist, asks the
 * system whether it can be written to, and only then hands it to Engine::SetPersistentDataPath, so
 * a failed call leaves the persistent path as it was.
 */
#include "app/data_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/paths.h"

namespace App {

bool UseDataFolder(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    const std::string quoted = "\"" + dir + "\"";
    if (dir.empty()) {
        error = "--data-dir needs a folder";
        return false;
    }
    std::error_code ec;
    fs::path path = fs::absolute(dir, ec);
    if (ec) {
        error = "cannot use the data folder " + quoted + ": " + ec.message();
        return false;
    }
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
        error = "the data folder " + quoted + " is not a folder";
        return false;
    }
    // The return value is ignored because it is also false for a folder that was already there; ec
    // and a second look at the disk decide instead.
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
        error = "cannot create the data folder " + quoted + (ec ? ": " + ec.message() : "");
        return false;
    }
    // The game saves as it goes: a folder it cannot write to would lose the player's progress.
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write to the data folder " + quoted;
        return false;
    }
    Engine::SetPersistentDataPath(path.lexically_normal());
    return true;
}

}  // namespace App
