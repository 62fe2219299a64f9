#pragma once
// velorin-server's command line.
#include <optional>
#include <string>

namespace App {

struct ServerOptions {
    bool help = false;
    std::string db;                    // the SQLite file
    std::string host = "127.0.0.1";
    int port = 8080;                   // 0: any free port
    std::string secret;                // the token secret's file (default: beside the database)
    std::string maintainerKey;         // the maintainers' key file (made when missing)
    std::string webClientId = "velorin-web-client";
    std::string googleJwks;            // Google's key set file
    std::string devIdentity;           // the development identity provider's folder
    std::string signInToken;           // with devIdentity: print an ID token for this name and stop
    bool fullSync = false;
    int portionSize = 50;
    int threads = 32;
    int keepAliveSeconds = 15;         // a quiet event stream's keep-alive period
    int tokenLifetimeSeconds = 3600;   // how long an ID token is valid
};

// Nullopt with the reason when an argument is unknown, lacks its value or has a bad one.
std::optional<ServerOptions> ParseServerOptions(int argc, char** argv, std::string& error);
const char* ServerUsage();

}  // namespace App
