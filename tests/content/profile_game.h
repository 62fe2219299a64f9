#pragma once
// The game as it starts, in this process: the start-up scene with the shipped build settings, the System
// and Core scenes up behind the curtain, every service the profile's screens talk to (an in-memory database
// and accounts, cloud functions and web look-ups that answer as a test says, a clock set by hand, logged
// vibrations, a clipboard of its own) and taps and keys written by the test. The player's files go into a
// folder of the test's own; Restart ends the game and starts it again on the same folder.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "framework/popup_gear.h"
#include "platform/clipboard.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/functions.h"
#include "platform/device.h"
#include "platform/device_clock.h"
#include "platform/localization.h"
#include "platform/vibration.h"
#include "platform/web_request.h"

namespace Framework {
class Director;
class Pool;
}  // namespace Framework
namespace Velorin {
class Player;
}

namespace Testing {

// Cloud functions answered from a queue (Faulted "no backend" once it is empty), each call noted.
class QueuedFunctions : public Platform::Functions {
public:
    explicit QueuedFunctions(Engine::MainThreadQueue& queue) : queue_(queue) {}
    void Call(const std::string& name, const std::string& dataJson,
              std::function<void(const Platform::Answer<std::string>&)> done) override;
    std::vector<std::string> calls;
    std::deque<Platform::Answer<std::string>> answers;

private:
    Engine::MainThreadQueue& queue_;
};

// Every GET answered with the same answer (Faulted "offline" unless set).
class FixedWebRequest : public Platform::WebRequest {
public:
    explicit FixedWebRequest(Engine::MainThreadQueue& queue) : queue_(queue) {}
    void Get(const std::string& url, std::function<void(const Platform::Answer<std::string>&)> done) override;
    int requests = 0;
    Platform::Answer<std::string> answer = Platform::Answer<std::string>::Fault("offline");

private:
    Engine::MainThreadQueue& queue_;
};

class ProfileGame {
public:
    // 2026-03-01 12:00 UTC.
    static constexpr int64_t kNowMicros = 1772366400LL * 1000000;

    explicit ProfileGame(const std::string& name);
    ~ProfileGame();
    ProfileGame(const ProfileGame&) = delete;
    ProfileGame& operator=(const ProfileGame&) = delete;

    // Starts the game and runs it until the Core stage is set and the curtain closed; false when it did
    // not come up.
    bool Start();
    // Ends the game (its services too) and starts it again on the same data folder.
    bool Restart();

    void Frames(int n = 1) { world->Step(1.0 / 60, n); }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    Framework::Director* Director() const;
    Framework::Pool* Popups() const;
    Velorin::Player* Player() const;
    // The gear of a popup family's instance (shown or not).
    Framework::PopupGear* Gear(const std::string& family) const;
    bool IsShown(const std::string& family) const;
    // Runs frames until the popup is presented; false after 5 s.
    bool WaitPresented(const std::string& family);
    // Runs frames until the popup is back in its pool; false after 5 s.
    bool WaitReturned(const std::string& family);
    // Taps the object at path under the "Popups" pool ("Settings/Form/Music") as a finger would; false
    // (with the reason on the test's record) when it is missing or hidden.
    bool Tap(const std::string& path);
    // Taps the i-th cell of a popup's list ("Avatars/Form/List").
    bool TapCell(const std::string& list, int index);
    // Types into the field in focus; Erase empties it (one backspace a frame).
    void Type(const std::string& text);
    void Erase(int count = 40);
    // The text of the label at path under the pool.
    std::string Text(const std::string& path) const;
    // The profile file's bytes as they are on disk ("" when there is none).
    std::string ProfileBytes() const;

    std::filesystem::path dir;
    std::string buildSettings;
    Platform::ManualDeviceClock clock{kNowMicros};
    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Platform::EmbeddedDatabase> database;
    std::unique_ptr<Platform::EmbeddedAuth> auth;
    std::unique_ptr<QueuedFunctions> functions;
    std::unique_ptr<FixedWebRequest> web;
    std::unique_ptr<Platform::Localization> localization;
    Platform::CloudApp cloud;
    Platform::Device device;
    Platform::LoggedVibration vibration;
    Platform::MemoryClipboard clipboard;
    std::unique_ptr<Engine::InputSystem> input;
    std::unique_ptr<Engine::EventSystem> events;
    Engine::ScriptedInputSource script;
    std::string nextUid = "uid-me";
    // Called on the new world's resources before the game is built (to replace assets).
    std::function<void(Engine::World&)> beforeStart;

private:
    bool TapAt(Engine::Transform& target, const std::string& what);
    void Build();
    void TearDown();
};

}  // namespace Testing
