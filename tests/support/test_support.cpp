/*
 * Gives tests scratch folders, binary file access and time stepping.
 */
#include "tests/support/test_support.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/world.h"

namespace Testing {

std::filesystem::path TempDir(const std::string& name) {
    // The process id keeps test programs running at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("velorin_" + name + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void StepSeconds(Engine::World& world, double seconds, double dt) {
    // Adding 0.5 rounds to the nearest frame: 0.3 / 0.1 comes out just under 3 and would otherwise
    // be cut to 2.
    world.Step(dt, static_cast<int>(seconds / dt + 0.5));
}

}  // namespace Testing
