/*
 * Reads and writes one enciphered file and decides what becomes of it when reading goes wrong. A
 * read sorts the file into missing, empty, usable JSON or failed; a failure either moves the file
 * aside or sets savesRefused_. That flag is the state the methods share: while it is set,
 * WriteText and Delete leave the file alone, so a load that failed cannot lead to the loss of data
 * still on disk.
 */
#include "game/progress/cache_file.h"

#include <chrono>

#include "engine/file_read.h"
#include "engine/file_write.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "framework/json_serializing.h"

namespace Velorin {
namespace {

using Engine::Quoted;

// A temporary file older than this belongs to a save that died (a save takes milliseconds); removing it
// can at worst fail a save still in flight, which then reports and keeps the old file.
constexpr auto kStaleTemporary = std::chrono::minutes(10);

// Text that begins like a JSON object or list cannot be Base64, so it was meant as JSON.
bool BeginsLikeJson(std::string_view text) {
    size_t at = text.find_first_not_of(" \t\r\n");
    return at != std::string_view::npos && (text[at] == '{' || text[at] == '[');
}

}  // namespace

// Members are initialized in the order the class declares them, so Filename and DirectoryPath must
// stay declared before Filepath, which is built from both.
CacheFile::CacheFile(std::string filename, Crypto cipher)
    : Filename(std::move(filename)),
      DirectoryPath(Engine::PersistentDataPath().string()),
      Filepath((std::filesystem::path(DirectoryPath) / Filename).string()),
      crypto(std::move(cipher)) {}

bool CacheFile::IsJson(std::string_view content) { return Framework::JsonSerializing::IsJson(content); }

// The order of attempts matters. The UTF-8 form goes before the ASCII one because the ASCII form
// turns bytes outside ASCII into '?', and a profile with accented names would read as JSON but
// lose those letters.
std::optional<std::string> CacheFile::ReadableJson(std::string_view fileText, const Crypto& crypto, std::string& why) {
    std::string plainError, decipheredError;
    if (Framework::JsonSerializing::IsJson(fileText, &plainError)) return std::string(fileText);
    auto unicode = crypto.AESDecryption_Unicode(fileText);
    if (unicode && Framework::JsonSerializing::IsJson(*unicode, &decipheredError)) return unicode;
    auto ascii = crypto.AESDecryption(fileText);
    // When the UTF-8 attempt already left a complaint in decipheredError it is kept; the ASCII
    // attempt reports its own only if the bytes were not UTF-8.
    if (ascii && Framework::JsonSerializing::IsJson(*ascii, unicode ? nullptr : &decipheredError)) return ascii;
    // AESDecryption fails only when deciphering itself fails, so a value here means the key fitted
    // well enough to give text, and the parser's complaint is the useful reason.
    if (ascii) why = "its deciphered text is not JSON: " + decipheredError;
    else if (BeginsLikeJson(fileText)) why = "it is not JSON: " + plainError;
    else if (!crypto.IsConfigured()) why = "it is not JSON and there are no crypto settings to decipher it";
    else why = "it is neither JSON nor enciphered with this build's key";
    return std::nullopt;
}

std::string CacheFile::AsidePath(int number) const {
    return Filepath + ".damaged" + (number <= 1 ? std::string() : "-" + std::to_string(number));
}

CacheFile::Found CacheFile::ReadJson(std::string& json) {
    SweepTemporaries();
    Engine::FileRead file = Engine::ReadFile(Filepath, kMaxFileBytes);
    switch (file.status) {
        case Engine::FileRead::Status::Missing: return Found::Nothing;
        case Engine::FileRead::Status::Unreadable: Unreadable(file.reason); return Found::Failed;
        case Engine::FileRead::Status::TooLarge: Damaged(file.reason + ", far more than any profile"); return Found::Failed;
        case Engine::FileRead::Status::Read: break;
    }
    // The file could be read, so an earlier refusal is lifted. This comes before the checks below
    // because they may set it again; a missing file returns above and leaves the flag as it was.
    savesRefused_ = false;
    if (file.text.empty()) return Found::Empty;
    std::string why;
    auto readable = ReadableJson(file.text, crypto, why);
    if (!readable) {
        // Without this game's key nothing enciphered can be told from damage.
        if (!crypto.IsConfigured()) Unreadable(why);
        else Damaged(why);
        return Found::Failed;
    }
    json = std::move(*readable);
    return Found::Json;
}

bool CacheFile::WriteText(std::string_view json) const {
    if (savesRefused_) {
        Engine::Log::Error("[Cache] Not saving " + Quoted(Filepath) +
                           ": the file there could not be read, and a save would replace it");
        return false;
    }
    // Enciphering finishes before the file is touched, so missing crypto settings leave the old
    // file in place.
    auto sealed = crypto.AESEncryption_Unicode(json);
    if (!sealed) {
        Engine::Log::Error("[Cache] Cannot encipher " + Quoted(Filepath) + ": the crypto settings are missing");
        return false;
    }
    std::string why;
    if (Engine::ReplaceFile(Filepath, *sealed, why)) return true;
    Engine::Log::Error("[Cache] " + why);
    return false;
}

void CacheFile::Unreadable(std::string_view reason) {
    savesRefused_ = true;
    Engine::Log::Error("[Cache] " + Quoted(Filepath) + " cannot be read (" + std::string(reason) +
                       "); it is left where it is and not saved over while the game runs");
}

void CacheFile::Damaged(std::string_view reason) {
    std::string failure;
    std::filesystem::path aside = Engine::MoveAside(Filepath, ".damaged", failure);
    std::string head = "[Cache] " + Quoted(Filepath) + " is damaged (" + std::string(reason) + "); ";
    if (!aside.empty()) {
        Engine::Log::Error(head + "moved aside to " + Quoted(aside.string()));
        return;
    }
    // The damaged file is still at Filepath, and a save would replace the only copy of it.
    savesRefused_ = true;
    Engine::Log::Error(head + "it could not be moved aside (" + failure +
                       "), so it is not saved over while the game runs");
}

void CacheFile::Delete() const {
    if (savesRefused_) {
        Engine::Log::Error("[Cache] Not deleting " + Quoted(Filepath) + ": it could not be read, so it is kept");
        return;
    }
    // The error_code form does not throw, and a file that is already gone is no error, so clearing
    // twice logs nothing.
    std::error_code ec;
    std::filesystem::remove(Filepath, ec);
    if (ec) Engine::Log::Error("[Cache] Cannot delete " + Quoted(Filepath) + ": " + ec.message());
}

void CacheFile::SweepTemporaries() const {
    Engine::RemoveStaleTemporaries(Filepath, std::chrono::duration_cast<std::chrono::seconds>(kStaleTemporary));
}

}  // namespace Velorin
