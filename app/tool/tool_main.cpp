// velorin-tool: small jobs for the people who run the game: the cipher of the profile file and of the
// shipped balance, the level table of a balance, a player's profile in readable form, and the map layouts
// the content developer authors.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/data_root.h"
#include "app/tool/service_command.h"
#include "app/tool/shuffle_save.h"
#include "engine/log.h"
#include "engine/file_read.h"
#include "engine/paths.h"
#include "framework/build.h"
#include "framework/json_serializing.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/progress/balance.h"
#include "game/progress/cache_file.h"
#include "game/progress/crypto.h"
#include "game/progress/levels.h"

namespace {

using Velorin::Crypto;

// The commands and the options are kept apart because Usage() sets the usage texts of the two
// commands defined elsewhere between them.
const char* const kCommands =
    "Usage: velorin-tool [--root DIR] [--data-dir DIR] COMMAND [ARGS]\n"
    "  encipher [--ascii]     standard input enciphered to standard output (the profile's UTF-8 form, which\n"
    "                         takes any bytes; --ascii: the ASCII form of the shipped balance)\n"
    "  decipher               standard input deciphered to standard output, byte for byte\n"
    "  levels [BALANCE.json]  where levels 1 to 50 begin, for the shipped balance or the given one\n"
    "  profile [FILE]         a profile file deciphered and pretty-printed (default: the player's own)\n";
const char* const kOptions =
    "  --root DIR             folder that holds config/build.json and assets/ (default: the installed\n"
    "                         data folder, else the source folder)\n"
    "  --data-dir DIR         the player's data folder (default: $XDG_DATA_HOME/velorin)\n";

std::string Usage() { return std::string(kCommands) + App::kShuffleSaveUsage + Tool::kServiceUsage + kOptions; }

// Standard input holds at most a balance or a profile, enciphered or not; this is far more.
constexpr size_t kMaxInputBytes = 64 << 20;

// Returns the code it was given, so a caller can report and leave in one statement. Code 1 means
// the work failed, 2 that the command line was wrong. Writing to standard error keeps standard
// output free for results that may be piped.
int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "velorin-tool: %s\n", message.c_str());
    return code;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The file's text, or nullopt after an error line that says what is wrong with it.
std::optional<std::string> ReadInput(const std::filesystem::path& path, size_t maxBytes) {
    Engine::FileRead file = Engine::ReadFile(path, maxBytes);
    // The move is needed to avoid a copy: a member of a local object is not moved implicitly by
    // return.
    if (file.ok()) return std::move(file.text);
    Fail("cannot read " + Quoted(path.string()) + ": " + file.reason);
    return std::nullopt;
}

std::optional<std::string> ReadStandardInput() {
    Engine::FileRead in = Engine::ReadStream(STDIN_FILENO, kMaxInputBytes);
    if (in.ok()) return std::move(in.text);
    Fail("cannot read the standard input: " + in.reason);
    return std::nullopt;
}

// The flush belongs to the check, since stdio buffers output and a full disk may only show up when
// the buffer is written out. Empty output counts as success.
bool WriteStandardOutput(const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

int Encipher(const Crypto& crypto, bool ascii) {
    auto text = ReadStandardInput();
    if (!text) return 1;
    auto sealed = ascii ? crypto.AESEncryption(*text) : crypto.AESEncryption_Unicode(*text);
    if (!sealed) return Fail("cannot encipher");
    // The line end is added after enciphering, so it is not part of the enciphered text. Decipher
    // adds none of its own, which keeps binary content intact when redirected to a file.
    return WriteStandardOutput(*sealed + "\n") ? 0 : Fail("cannot write the standard output");
}

// The ASCII form deciphers to the same bytes as the UTF-8 form (it holds only ASCII), so one way serves
// both, and every byte comes back as it went in.
int Decipher(const Crypto& crypto) {
    auto text = ReadStandardInput();
    if (!text) return 1;
    auto plain = crypto.Decipher(*text);
    if (!plain) return Fail("the input is not Base64 text enciphered with this build's key");
    return WriteStandardOutput(*plain) ? 0 : Fail("cannot write the standard output");
}

// The balance the game ships: enciphered when installed, the readable source in a source tree.
std::string ShippedBalance(const std::filesystem::path& root) {
    std::filesystem::path sealed = root / "assets" / "balance" / "balance.txt";
    std::error_code ec;
    // With the error code overload a failed lookup does not throw but counts as absent, so the
    // choice falls to balance.json. If that is missing too, ReadInput reports it under that path.
    return (std::filesystem::exists(sealed, ec) ? sealed : root / "assets" / "balance" / "balance.json").string();
}

// The balance of the file (the shipped one when none is given); none after an error line.
std::optional<Velorin::Data::BalanceData> LoadBalance(const Crypto& crypto, const std::optional<std::string>& file,
                                                      const std::filesystem::path& root) {
    std::string source = file ? *file : ShippedBalance(root);
    auto text = ReadInput(source, Velorin::Balance::kMaxBytes);
    if (!text) return std::nullopt;
    // Either the readable source or the enciphered asset.
    std::string why;
    auto json = Velorin::CacheFile::ReadableJson(*text, crypto, why);
    if (!json) {
        Fail(Quoted(source) + ": " + why);
        return std::nullopt;
    }
    Velorin::Data::BalanceData balance;
    std::string error;
    // The balance is filled in place and leaves this function only when the whole text was
    // accepted, so callers never see a half-read one.
    if (!Velorin::Data::FromJson(*json, balance, error)) {
        Fail(Quoted(source) + " is not a balance tree: " + error);
        return std::nullopt;
    }
    return balance;
}

int Levels(const Crypto& crypto, const std::optional<std::string>& file, const std::filesystem::path& root) {
    std::optional<Velorin::Data::BalanceData> balance = LoadBalance(crypto, file, root);
    if (!balance) return 1;
    // Worked out again only to name the file in the message below, since LoadBalance returns the
    // balance without its path.
    std::string source = file ? *file : ShippedBalance(root);
    // A balance can be read successfully and still lack its level table, so this is checked before
    // the table is dereferenced.
    if (!balance->levelUp) return Fail(Quoted(source) + " has no \"lvlUp\"");
    std::string lines;
    for (auto& line : Velorin::Levels::LevelLines(*balance->levelUp)) lines += line + '\n';
    return WriteStandardOutput(lines) ? 0 : Fail("cannot write the standard output");
}

int Profile(const Crypto& crypto, const std::optional<std::string>& file) {
    // The default path depends on --data-dir, which Run has already applied by the time a command
    // starts.
    std::string path = file ? *file : (Engine::PersistentDataPath() / "Player_Main").string();
    auto text = ReadInput(path, Velorin::CacheFile::kMaxFileBytes);
    if (!text) return 1;
    std::string why;
    auto json = Velorin::CacheFile::ReadableJson(*text, crypto, why);
    if (!json) return Fail(Quoted(path) + ": " + why);
    Velorin::PlayerProfile profile;
    std::string error;
    // The parsed profile serves only as a check that the JSON has the right shape. What gets
    // printed is the file's own JSON, not the profile written back.
    if (!Velorin::FromJson(*json, profile, error)) return Fail(Quoted(path) + " is not a profile: " + error);
    // If pretty-printing yields nothing, the JSON is printed as it stands rather than failing the
    // command.
    return WriteStandardOutput(Framework::JsonSerializing::Pretty(*json).value_or(*json) + "\n")
               ? 0
               : Fail("cannot write the standard output");
}

std::optional<Crypto> LoadCrypto(const std::filesystem::path& root) {
    std::filesystem::path path = root / "config" / "build.json";
    auto settings = ReadInput(path, Build::kMaxSettingsBytes);
    if (!settings) return std::nullopt;
    Build build;
    std::string error;
    std::optional<Crypto> crypto;
    // Both steps write to the same error, and crypto stays empty if either fails, so the single
    // check below covers them both.
    if (build.LoadSettings(*settings, error)) crypto = Crypto::FromBuild(build, error);
    if (!crypto) Fail("the build settings are unusable: " + error);
    return crypto;
}

int Run(const std::vector<std::string>& args) {
    std::string givenRoot;
    size_t at = 0;
    // Only options ahead of the command are read here; the first argument without leading dashes
    // ends the loop. For "--root /g levels b.json", at goes from 0 to 1 for the folder, then to 2,
    // where "levels" becomes the command and "b.json" its argument.
    for (; at < args.size() && args[at].rfind("--", 0) == 0; ++at) {
        const std::string& option = args[at];
        if (option == "--help") {
            std::fputs(Usage().c_str(), stdout);
            return 0;
        }
        // The bound check guards the ++at below. An option that comes last, without its folder,
        // falls through to the failure with code 2.
        if ((option == "--root" || option == "--data-dir") && at + 1 < args.size()) {
            if (option == "--root") givenRoot = args[++at];
            else Engine::SetPersistentDataPath(args[++at]);
            continue;
        }
        return Fail(option == "--root" || option == "--data-dir" ? option + " needs a folder"
                                                                 : "unknown option \"" + option + "\"\n" + Usage(),
                    2);
    }
    if (at == args.size()) return Fail(std::string("no command\n") + Usage(), 2);
    std::string command = args[at++];
    std::vector<std::string> rest(args.begin() + static_cast<long>(at), args.end());
    auto optionalFile = [&]() -> std::optional<std::string> {
        return rest.empty() ? std::nullopt : std::optional<std::string>(rest[0]);
    };

    // Handled before any data folder is looked for, because this command finds the folder itself
    // when it needs one.
    if (command == "shuffle-save") return App::ShuffleSave(rest, givenRoot);
    if (command == "service") {
        std::string error;
        std::filesystem::path root = App::FindDataRoot(givenRoot, error);
        // A folder named by the user that does not serve is a wrong argument, code 2; failing to
        // find one unaided is code 1.
        if (root.empty()) return Fail(error, givenRoot.empty() ? 1 : 2);
        std::optional<Crypto> crypto = LoadCrypto(root);
        if (!crypto) return 1;
        std::optional<Velorin::Data::BalanceData> balance = LoadBalance(*crypto, std::nullopt, root);
        if (!balance) return 1;
        Engine::Log::AddConsoleSink();
        return Tool::RunService(rest, balance->cloudFairIndex);
    }
    // Name and argument count are checked before the data folder is sought, so a misspelt command
    // gets the usage text even where no game data is installed.
    bool known = command == "encipher" || command == "decipher" || command == "levels" || command == "profile";
    if (!known) return Fail("unknown command \"" + command + "\"\n" + Usage(), 2);
    size_t maxArgs = command == "decipher" ? 0 : 1;
    if (rest.size() > maxArgs || (command == "encipher" && !rest.empty() && rest[0] != "--ascii"))
        return Fail("unexpected arguments for " + command + "\n" + Usage(), 2);
    std::string error;
    std::filesystem::path root = App::FindDataRoot(givenRoot, error);
    if (root.empty()) return Fail(error, givenRoot.empty() ? 1 : 2);
    std::optional<Crypto> crypto = LoadCrypto(root);
    if (!crypto) return 1;

    // Any argument left here means the ASCII form, since the check above lets nothing but --ascii
    // through for this command.
    if (command == "encipher") return Encipher(*crypto, !rest.empty());
    if (command == "decipher") return Decipher(*crypto);
    if (command == "levels") return Levels(*crypto, optionalFile(), root);
    // Only "profile" is left, as unknown names were turned away above.
    return Profile(*crypto, optionalFile());
}

}  // namespace

int main(int argc, char** argv) {
    // Every failure the tool knows of is reported where it happens; this only keeps an unforeseen one
    // from ending the tool with an abort.
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return Fail(std::string("unexpected failure: ") + e.what());
    }
}
