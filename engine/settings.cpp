/*
 * Keeps typed values under text keys in memory and copies them to and from one JSON file.
 * Construction and Load fill the map from disk; the getters and setters touch only the map, so a
 * change reaches the disk when Save is called and not before. Shared hands out a single instance
 * for the process and points it at the new file when the data folder moves.
 */
#include "engine/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/file_write.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace Engine {

Settings& Settings::Shared() {
    // Follows the data folder: a folder chosen after the first use (a command line, a test) is read afresh.
    static Settings s(PersistentDataPath() / "settings.json");
    std::filesystem::path file = PersistentDataPath() / "settings.json";
    // Load clears the map first, so a folder change drops values that were set but not saved.
    // References handed out earlier then see the new file's values.
    if (s.file_ != file) {
        s.file_ = std::move(file);
        s.Load();
    }
    return s;
}

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) { Load(); }

bool Settings::HasKey(const std::string& key) const { return values_.count(key) > 0; }

int64_t Settings::GetInt(const std::string& key, int64_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // The stored type has to match: a key written by SetFloat gives the fallback here, as nothing
    // is converted.
    if (auto* v = std::get_if<int64_t>(&it->second)) return *v;
    return fallback;
}

double Settings::GetFloat(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<double>(&it->second)) return *v;
    return fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void Settings::SetInt(const std::string& key, int64_t value) { values_[key] = value; }
void Settings::SetFloat(const std::string& key, double value) { values_[key] = value; }
void Settings::SetString(const std::string& key, std::string value) { values_[key] = std::move(value); }
void Settings::DeleteKey(const std::string& key) { values_.erase(key); }
void Settings::DeleteAll() { values_.clear(); }

bool Settings::Save() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : values_) {
        // Each value is wrapped in an object that names its type, such as {"volume": {"float":
        // 1.0}}, so Load can restore the same alternative of the variant.
        nlohmann::json entry;
        if (auto* i = std::get_if<int64_t>(&value)) entry = {{"int", *i}};
        else if (auto* f = std::get_if<double>(&value)) entry = {{"float", *f}};
        else entry = {{"string", std::get<std::string>(value)}};
        doc[key] = entry;
    }
    std::string why;
    if (ReplaceFile(file_, doc.dump(1), why)) return true;
    Log::Error("[Settings] " + why);
    return false;
}

void Settings::Load() {
    values_.clear();
    std::ifstream in(file_, std::ios::binary);
    // A file that cannot be opened leaves the settings empty and logs nothing, as on a first run.
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = ParseJson(text.str());
    if (!doc.is_object()) {
        Log::Error("[Settings] Ignoring the damaged settings file \"" + file_.string() + "\"");
        return;
    }
    for (auto& [key, entry] : doc.items()) {
        if (!entry.is_object()) continue;
        // An "int" entry holding 2.5 fails this test and is left out, while a "float" entry
        // holding 2 is accepted and stored as a double.
        if (auto i = entry.find("int"); i != entry.end() && i->is_number_integer()) values_[key] = i->get<int64_t>();
        else if (auto f = entry.find("float"); f != entry.end() && f->is_number()) values_[key] = f->get<double>();
        else if (auto s = entry.find("string"); s != entry.end() && s->is_string())
            values_[key] = s->get<std::string>();
    }
}

}  // namespace Engine
