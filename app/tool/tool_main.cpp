// velorin-tool: small jobs for the people who run the game: the cipher of the profile file and of the
// shipped balance, the level table of a balance, and a player's profile in readable form.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/data_root.h"
#include "engine/paths.h"
#include "framework/json_serializing.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/progress/cache_file.h"
#include "game/progress/crypto.h"
#include "game/progress/levels.h"

namespace {

using Velorin::Crypto;

const char* const kUsage =
    "Usage: velorin-tool [--root DIR] [--data-dir DIR] COMMAND [ARGS]\n"
    "  encipher [--ascii]     standard input enciphered to standard output (the profile's UTF-8 form;\n"
    "                         --ascii: the ASCII form of the shipped balance)\n"
    "  decipher               standard input deciphered to standard output (the ASCII form as fallback)\n"
    "  levels [BALANCE.json]  where levels 1 to 50 begin, for the shipped balance or the given one\n"
    "  profile [FILE]         a profile file deciphered and pretty-printed (default: the player's own)\n"
    "  --root DIR             folder that holds config/build.json and assets/ (default: the installed\n"
    "                         data folder, else the source folder)\n"
    "  --data-dir DIR         the player's data folder (default: $XDG_DATA_HOME/velorin)\n";

int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "velorin-tool: %s\n", message.c_str());
    return code;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadStandardInput() {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

int Encipher(bool ascii) {
    std::string text = ReadStandardInput();
    auto sealed = ascii ? Crypto::AESEncryption(text) : Crypto::AESEncryption_Unicode(text);
    if (!sealed) return Fail("cannot encipher");
    std::cout << *sealed << '\n';
    return 0;
}

int Decipher() {
    std::string text = ReadStandardInput();
    auto unicode = Crypto::AESDecryption_Unicode(text);
    std::optional<std::string> plain;
    if (unicode && Velorin::CacheFile::IsJson(*unicode)) plain = unicode;
    else if (auto ascii = Crypto::AESDecryption(text)) plain = ascii;
    else plain = unicode;
    if (!plain) return Fail("the input is not Base64 text enciphered with this build's key");
    std::cout << *plain;
    return 0;
}

// The balance the game ships: enciphered when installed, the readable source in a source tree.
std::string ShippedBalance(const std::filesystem::path& root) {
    std::filesystem::path sealed = root / "assets" / "balance" / "balance.txt";
    std::error_code ec;
    return (std::filesystem::exists(sealed, ec) ? sealed : root / "assets" / "balance" / "balance.json").string();
}

int Levels(const std::optional<std::string>& file, const std::filesystem::path& root) {
    std::string source = file ? *file : ShippedBalance(root);
    auto text = ReadFile(source);
    if (!text) return Fail("cannot read \"" + source + "\"");
    // Either the readable source or the enciphered asset.
    std::optional<std::string> json = Velorin::CacheFile::IsJson(*text) ? text : Crypto::AESDecryption(*text);
    if (!json) return Fail("\"" + source + "\" is neither JSON nor enciphered with this build's key");
    Velorin::Data::BalanceData balance;
    std::string error;
    if (!Velorin::Data::FromJson(*json, balance, error))
        return Fail("\"" + source + "\" is not a balance tree: " + error);
    if (!balance.levelUp) return Fail("\"" + source + "\" has no \"lvlUp\"");
    for (auto& line : Velorin::Levels::LevelLines(*balance.levelUp)) std::cout << line << '\n';
    return 0;
}

int Profile(const std::optional<std::string>& file) {
    std::string path = file ? *file : (Engine::PersistentDataPath() / "Player_Main").string();
    auto text = ReadFile(path);
    if (!text) return Fail("cannot read \"" + path + "\"");
    auto json = Velorin::CacheFile::ReadableJson(*text);
    if (!json) return Fail("\"" + path + "\" is neither JSON nor enciphered with this build's key");
    Velorin::PlayerProfile profile;
    std::string error;
    if (!Velorin::FromJson(*json, profile, error)) return Fail("\"" + path + "\" is not a profile: " + error);
    std::cout << Framework::JsonSerializing::Pretty(*json).value_or(*json) << '\n';
    return 0;
}

bool LoadCryptoSettings(const std::filesystem::path& root) {
    auto settings = ReadFile(root / "config" / "build.json");
    std::string error;
    if (!settings) error = "cannot read \"" + (root / "config" / "build.json").string() + "\"";
    else if (Crypto::LoadSettings(*settings, error)) return true;
    Fail("the build settings are unusable: " + error);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string givenRoot;
    size_t at = 0;
    for (; at < args.size() && args[at].rfind("--", 0) == 0; ++at) {
        const std::string& option = args[at];
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((option == "--root" || option == "--data-dir") && at + 1 < args.size()) {
            if (option == "--root") givenRoot = args[++at];
            else Engine::SetPersistentDataPath(args[++at]);
            continue;
        }
        return Fail(option == "--root" || option == "--data-dir" ? option + " needs a folder"
                                                                 : "unknown option \"" + option + "\"\n" + kUsage,
                    2);
    }
    if (at == args.size()) return Fail(std::string("no command\n") + kUsage, 2);
    std::string command = args[at++];
    std::vector<std::string> rest(args.begin() + static_cast<long>(at), args.end());
    auto optionalFile = [&]() -> std::optional<std::string> {
        return rest.empty() ? std::nullopt : std::optional<std::string>(rest[0]);
    };

    bool known = command == "encipher" || command == "decipher" || command == "levels" || command == "profile";
    if (!known) return Fail("unknown command \"" + command + "\"\n" + kUsage, 2);
    size_t maxArgs = command == "decipher" ? 0 : 1;
    if (rest.size() > maxArgs || (command == "encipher" && !rest.empty() && rest[0] != "--ascii"))
        return Fail("unexpected arguments for " + command + "\n" + kUsage, 2);
    std::string error;
    std::filesystem::path root = App::FindDataRoot(givenRoot, error);
    if (root.empty()) return Fail(error, givenRoot.empty() ? 1 : 2);
    if (!LoadCryptoSettings(root)) return 1;

    if (command == "encipher") return Encipher(!rest.empty());
    if (command == "decipher") return Decipher();
    if (command == "levels") return Levels(optionalFile(), root);
    return Profile(optionalFile());
}
