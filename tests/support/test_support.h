#pragma once
// What every test program shares: throw-away folders, whole-file reads and writes, and stepping a world
// through seconds of frames.
#include <filesystem>
#include <string>

namespace Engine {
class World;
}

namespace Testing {

// An empty folder of this name (and this process) under the system's temporary folder.
std::filesystem::path TempDir(const std::string& name);

// The file's bytes; empty when it cannot be read.
std::string ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::string& text);

// Runs the frames of that many seconds, dt each (the world's stepped clock advances with them).
void StepSeconds(Engine::World& world, double seconds, double dt);

}  // namespace Testing
