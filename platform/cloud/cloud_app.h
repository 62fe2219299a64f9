#pragma once
// The default set of hosted services the game talks to, chosen by the application at start.
#include <functional>
#include <string>

#include "platform/cloud/answer.h"

namespace Engine {
class World;
class MainThreadQueue;
}

namespace Platform {

class Database;
class Auth;
class Functions;
class RemoteConfig;

// Whether the backend answers at all (the connection check at start).
class CloudHealth {
public:
    virtual ~CloudHealth() = default;
    virtual void Ping(std::function<void(const Answer<Unit>&)> done) = 0;
};

enum class DependencyStatus { Available, UnavailableMissing };

class CloudApp {
public:
    struct Options {
        std::string databaseUrl;  // where the database lives (remote backends connect there)
    };

    // The services its owner registered on the world (World::SetService), or null.
    static CloudApp* Of(const Engine::World& world);

    Options options;
    Database* database = nullptr;
    Auth* auth = nullptr;
    Functions* functions = nullptr;
    RemoteConfig* remoteConfig = nullptr;
    CloudHealth* health = nullptr;  // null: nothing to check (always reachable)

    // Whether the database, the accounts and the functions are all there; answered on the main thread.
    void CheckAndFixDependencies(Engine::MainThreadQueue& mainThread,
                                 std::function<void(const Answer<DependencyStatus>&)> done) const;
};

const char* ToString(DependencyStatus status);

}  // namespace Platform
