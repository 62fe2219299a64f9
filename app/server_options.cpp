/*
 * Turns the command line into a ServerOptions in one pass from left to right, then checks that the
 * options given make sense together. Options that are not given keep the defaults of the struct,
 * and when a value is given twice the last one wins. The first bad argument ends the parse with a
 * reason in error, which the caller prints together with the usage text.
 */
#include "app/server_options.h"

#include <charconv>
#include <cstring>

namespace App {

namespace {
// Accepts a text only if the whole of it is a decimal number within min and max. "80a" stops
// before its end, an empty text or " 80" has no number at the start, and a number too large for
// int is reported as out of range; all of them give false and leave out unchanged.
bool ToInt(const std::string& text, int min, int max, int& out) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}
}  // namespace

// The defaults shown here are typed by hand, so a change to one in ServerOptions needs the same
// change in this text.
const char* ServerUsage() {
    return "Usage: velorin-server --db FILE [--listen HOST:PORT] [options]\n"
           "       velorin-server --dev-identity DIR --sign-in-token NAME [--web-client-id ID]\n"
           "\n"
           "Serves the game's online side (database, accounts, functions, ratings) over HTTP.\n"
           "\n"
           "  --db FILE              the SQLite database (made when missing)\n"
           "  --listen HOST:PORT     where to listen (default 127.0.0.1:8080; port 0 picks a free one)\n"
           "  --secret FILE          the token secret (default: FILE.secret beside the database)\n"
           "  --maintainer-key FILE  the key that maintenance calls present (made when missing)\n"
           "  --web-client-id ID     the audience Google ID tokens must name (default velorin-web-client)\n"
           "  --google-jwks FILE     Google's signing keys (JWKS) for Google sign-in\n"
           "  --dev-identity DIR     trust the development identity provider kept in DIR (made when missing)\n"
           "  --sign-in-token NAME   with --dev-identity: print an ID token for NAME and stop\n"
           "  --full-sync            sync every commit to the disk (survives power loss; slower)\n"
           "  --portion-size N       leaders per portion of a board (default 50)\n"
           "  --threads N            requests served at once (default 32)\n"
           "  --keep-alive SECONDS   a quiet event stream sends \"keep-alive\" this often (default 15)\n"
           "  --token-lifetime SECONDS  how long an ID token is valid (default 3600)\n"
           "  --help                 this text\n"
           "\n"
           "SIGTERM or SIGINT stops it: requests in flight are answered, then the database is closed.\n";
}

std::optional<ServerOptions> ParseServerOptions(int argc, char** argv, std::string& error) {
    ServerOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the current one and moves i onto it, so the loop does not read
        // the value as an option. An empty argument counts as missing, which is why an empty
        // string in the options can stand for "not given".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Holds a value that still has to be split or converted; plain text options are written
        // straight into their field.
        std::string text;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--db") {
            if (!value(o.db)) return std::nullopt;
        } else if (arg == "--listen") {
            if (!value(text)) return std::nullopt;
            // Splits at the last colon, so a host that has colons itself stays whole: "[::1]:8080"
            // gives host "[::1]" and port 8080. A text with no colon, with nothing before it
            // (":8080") or with nothing after it ("localhost:") is refused.
            size_t colon = text.rfind(':');
            if (colon == std::string::npos || colon == 0 || !ToInt(text.substr(colon + 1), 0, 65535, o.port)) {
                error = "--listen takes HOST:PORT with a port from 0 to 65535";
                return std::nullopt;
            }
            o.host = text.substr(0, colon);
        } else if (arg == "--secret") {
            if (!value(o.secret)) return std::nullopt;
        } else if (arg == "--maintainer-key") {
            if (!value(o.maintainerKey)) return std::nullopt;
        } else if (arg == "--web-client-id") {
            if (!value(o.webClientId)) return std::nullopt;
        } else if (arg == "--google-jwks") {
            if (!value(o.googleJwks)) return std::nullopt;
        } else if (arg == "--dev-identity") {
            if (!value(o.devIdentity)) return std::nullopt;
        } else if (arg == "--sign-in-token") {
            if (!value(o.signInToken)) return std::nullopt;
        } else if (arg == "--full-sync") {
            o.fullSync = true;
        } else if (arg == "--portion-size") {
            if (!value(text)) return std::nullopt;
            // ToInt writes to the field only on success, so the range is checked before the
            // default is replaced. The same holds for the number options below.
            if (!ToInt(text, 1, 1000, o.portionSize)) {
                error = "--portion-size takes a number from 1 to 1000";
                return std::nullopt;
            }
        } else if (arg == "--threads") {
            if (!value(text)) return std::nullopt;
            if (!ToInt(text, 2, 1024, o.threads)) {
                error = "--threads takes a number from 2 to 1024";
                return std::nullopt;
            }
        } else if (arg == "--keep-alive") {
            if (!value(text)) return std::nullopt;
            if (!ToInt(text, 1, 3600, o.keepAliveSeconds)) {
                error = "--keep-alive takes a number of seconds from 1 to 3600";
                return std::nullopt;
            }
        } else if (arg == "--token-lifetime") {
            if (!value(text)) return std::nullopt;
            if (!ToInt(text, 1, 86400, o.tokenLifetimeSeconds)) {
                error = "--token-lifetime takes a number of seconds from 1 to 86400";
                return std::nullopt;
            }
        } else {
            // Words without dashes end up here too, since there are no positional arguments.
            error = "unknown argument: " + arg;
            return std::nullopt;
        }
    }
    // Checked after the loop, so --help needs no --db beside it, but an unknown or bad argument
    // anywhere on the line is still an error.
    if (o.help) return o;
    // Printing a token needs only the identity folder, so this way returns before --db is asked
    // for.
    if (!o.signInToken.empty()) {
        if (o.devIdentity.empty()) {
            error = "--sign-in-token needs --dev-identity";
            return std::nullopt;
        }
        return o;
    }
    if (o.db.empty()) {
        error = "--db FILE is needed";
        return std::nullopt;
    }
    return o;
}

}  // namespace App
