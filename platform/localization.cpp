/*
 * Loads flat term tables and answers lookups from two maps: english_, kept from Load, and table_,
 * the current language. Load has to succeed first, since it fills the language list that
 * SetCurrentLanguage checks and the English map that lookups fall back on. A switch reads the new
 * table completely before it replaces table_, so a failed switch leaves the old language in place.
 * Lookups go to table_, then english_, and reported_ keeps a missing term to one log line until
 * the next switch.
 */
#include "platform/localization.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/format.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace Platform {
Localization* Localization::Of(const Engine::World& world) { return world.Service<Localization>(); }

Localization::Localization(const Engine::Resources& resources) : resources_(resources) {}

std::optional<std::map<std::string, std::string>> Localization::ReadTable(const std::string& code) const {
    auto text = resources_.LoadText("localization/" + code + ".json");
    if (!text) {
        Engine::Log::Error("[Localization] No table for the language \"" + code + "\"");
        return std::nullopt;
    }
    if (text->size() > kMaxTableBytes) {
        Engine::Log::Error("[Localization] The table of \"" + code + "\" is too large (" + std::to_string(text->size()) +
                           " bytes): it is not used");
        return std::nullopt;
    }
    std::string error;
    // ParseJson gives a discarded value for broken text, so the one is_object test below refuses
    // both bad syntax and a wrong top-level type; error is added to the line only for the first.
    auto doc = Engine::ParseJson(*text, &error);
    if (!doc.is_object()) {
        Engine::Log::Error("[Localization] The table of \"" + code + "\" is not a JSON object" +
                           (doc.is_discarded() ? ": " + error : std::string()));
        return std::nullopt;
    }
    std::map<std::string, std::string> table;
    for (auto& [term, value] : doc.items()) {
        if (value.is_string()) table[term] = value.get<std::string>();
        else Engine::Log::Error("[Localization] The term " + Engine::Quoted(term) + " of \"" + code + "\" is not a text: it is skipped");
    }
    return table;
}

bool Localization::Load() {
    languages_.clear();
    auto list = resources_.LoadText("localization/languages.json");
    // A missing list becomes a null value, which is not an array, so it ends in the same
    // English-only fallback as a list without usable entries.
    auto doc = list ? Engine::ParseJson(*list) : nlohmann::json();
    if (doc.is_array()) {
        for (auto& entry : doc) {
            if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string()) continue;
            std::string code = entry["code"].get<std::string>();
            std::string name = entry.value("name", code);
            languages_.push_back({code, name});
        }
    }
    if (languages_.empty()) {
        Engine::Log::Error("[Localization] No languages in \"localization/languages.json\"");
        languages_.push_back({"en", "English"});
    }
    auto english = ReadTable("en");
    if (!english) return false;
    english_ = *english;
    table_ = english_;
    current_ = "en";
    return true;
}

bool Localization::HasLanguage(const std::string& code) const {
    for (auto& l : languages_)
        if (l.code == code) return true;
    return false;
}

bool Localization::SetCurrentLanguage(const std::string& code) {
    if (!HasLanguage(code)) {
        Engine::Log::Error("[Localization] Unknown language \"" + code + "\"");
        return false;
    }
    auto table = code == "en" ? std::optional(english_) : ReadTable(code);
    if (!table) return false;
    table_ = std::move(*table);
    current_ = code;
    // Cleared because a term reported for the old language may be missing from the new one too and
    // then needs its own line.
    reported_.clear();
    Engine::Log::Info("[Localization] Language \"" + code + "\"");
    // Invoked last, so handlers that look up terms already see the new table and code.
    LanguageChanged.Invoke();
    return true;
}

std::string Localization::LanguageName(const std::string& code) const {
    for (auto& l : languages_)
        if (l.code == code) return l.name;
    return code;
}

std::optional<std::string> Localization::GetTranslation(const std::string& term) const {
    if (auto it = table_.find(term); it != table_.end()) return it->second;
    auto it = english_.find(term);
    // insert().second is true only the first time a term is added; later misses are silent but
    // return the same result.
    if (reported_.insert(term).second) {
        if (it == english_.end()) Engine::Log::Error("[Localization] No text for the term " + Engine::Quoted(term));
        else Engine::Log::Warning("[Localization] No \"" + current_ + "\" text for the term " + Engine::Quoted(term) +
                                  ": the English one is shown");
    }
    if (it != english_.end()) return it->second;
    return std::nullopt;
}

std::string Localization::Translate(const std::string& term) const { return GetTranslation(term).value_or(term); }

std::vector<std::string> Localization::GetTermsList(const std::string& category) const {
    std::set<std::string> terms;
    // The slash is part of the prefix, so the category "menu" matches "menu/play" and not
    // "menus/play".
    std::string prefix = category + "/";
    for (const auto* table : {&table_, &english_})
        for (auto& [term, text] : *table)
            if (term.compare(0, prefix.size(), prefix) == 0) terms.insert(term);
    return {terms.begin(), terms.end()};
}

}  // namespace Platform
