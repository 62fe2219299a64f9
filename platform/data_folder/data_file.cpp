/*
 * Keeps one JSON value on disk and guards what was there before. A read sorts the file into
 * absent, parsed, damaged or unreadable. An unreadable file, or a damaged one that cannot be
 * moved, sets writesRefused_, which Write checks before anything else; no code here clears it, so
 * the refusal lasts as long as the object. Read has to come before the first Write, which would
 * otherwise replace a file that was not looked at.
 */
#include "platform/data_folder/data_file.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/file_read.h"
#include "engine/file_write.h"
#include "engine/format.h"
#include "engine/json_parse.h"
#include "engine/log.h"

namespace Platform {
namespace {

using Engine::Quoted;

}  // namespace

DataFile::DataFile(std::filesystem::path path, std::string owner, size_t maxBytes)
    : path_(std::move(path)), owner_(std::move(owner)), maxBytes_(maxBytes) {}

DataFile::Found DataFile::Read(nlohmann::json& out) {
    RemoveLeftovers();
    Engine::FileRead file = Engine::ReadFile(path_, maxBytes_);
    switch (file.status) {
        case Engine::FileRead::Status::Missing: return Found::Nothing;
        case Engine::FileRead::Status::Unreadable:
            // The content may be perfectly good and only out of reach now, so it is neither moved
            // nor replaced.
            writesRefused_ = true;
            Engine::Log::Error(owner_ + " " + Quoted(path_.string()) + " cannot be read (" + file.reason +
                               "); it is left where it is and not written over while the game runs");
            return Found::Unreadable;
        // A file over maxBytes_ counts as damaged, not unreadable: once it is moved aside, later
        // writes can go ahead.
        case Engine::FileRead::Status::TooLarge: Damaged(file.reason); return Found::Damaged;
        case Engine::FileRead::Status::Read: break;
    }
    std::string error;
    // A parse failure shows as a discarded value, which stays in out, so callers use out only
    // after Found::Json.
    out = Engine::ParseJson(file.text, &error);
    if (out.is_discarded()) {
        Damaged(file.text.empty() ? "it is empty" : "it is not JSON: " + error);
        return Found::Damaged;
    }
    return Found::Json;
}

// One game runs per data folder (engine/data_folder_lock.h), so a temporary file found before the first
// write is what a stopped write left.
void DataFile::RemoveLeftovers() { Engine::RemoveStaleTemporaries(path_, std::chrono::seconds(0)); }

void DataFile::Damaged(const std::string& why) {
    std::string head = owner_ + " " + Quoted(path_.string()) + " is damaged (" + why + "); ";
    std::string failure;
    // An empty path is the sign that the move failed; failure then says why.
    aside_ = Engine::MoveAside(path_, ".damaged", failure);
    if (!aside_.empty()) {
        Engine::Log::Error(head + "kept as " + Quoted(aside_.string()));
        return;
    }
    writesRefused_ = true;
    Engine::Log::Error(head + "it could not be moved aside (" + failure +
                       "), so it is not written over while the game runs");
}

bool DataFile::Write(const nlohmann::json& value) {
    if (writesRefused_) {
        Engine::Log::Error(owner_ + " Not writing " + Quoted(path_.string()) +
                           ": the file there could not be read or moved aside, and this would replace it");
        return false;
    }
    std::string why;
    if (Engine::ReplaceFile(path_, value.dump(1) + "\n", why)) return true;
    Engine::Log::Error(owner_ + " " + why);
    return false;
}

}  // namespace Platform
