#pragma once
// The default set of hosted services the game talks to, chosen by the application at start.
#include <string>

namespace Platform {

class Database;
class Auth;
class Functions;
class RemoteConfig;

class CloudApp {
public:
    struct Options {
        std::string databaseUrl;  // where the database lives (remote backends connect there)
    };

    // Null until the application installs one.
    static CloudApp* Default();
    static void SetDefault(CloudApp* app);

    Options options;
    Database* database = nullptr;
    Auth* auth = nullptr;
    Functions* functions = nullptr;
    RemoteConfig* remoteConfig = nullptr;
};

}  // namespace Platform
