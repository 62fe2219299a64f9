#pragma once
// Terms by key in the current language, with English as the fallback. Tables are text assets:
// "localization/languages.json" lists the languages ([{"code": "en", "name": "English"}, ...]) and
// "localization/<code>.json" holds one flat object of term -> text.
//
// A table that cannot be read, is not a JSON object or is too large is refused with an error line and
// the language stays as it was; a value that is not a text is skipped with a line. A term the current
// language lacks shows its English text, and the first time it does a line names the term.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/event.h"

namespace Engine {
class Resources;
class World;
}

namespace Platform {

class Localization {
public:
    struct Language {
        std::string code;
        std::string name;
    };

    // Far larger than any table of terms; a larger one is refused.
    static constexpr size_t kMaxTableBytes = 4 << 20;

    // The localization its owner registered on the world (World::SetService), or null.
    static Localization* Of(const Engine::World& world);

    explicit Localization(const Engine::Resources& resources);

    // Reads the language list and the English table; false (with an error line) when they are missing.
    bool Load();
    // Switches to a language of the list (by code); false, and no change, for an unknown code.
    bool SetCurrentLanguage(const std::string& code);
    const std::string& CurrentLanguageCode() const { return current_; }
    std::string CurrentLanguage() const { return LanguageName(current_); }
    // The name of a language code, or the code itself when it is not listed.
    std::string LanguageName(const std::string& code) const;
    const std::vector<Language>& Languages() const { return languages_; }
    // Whether the list holds that code.
    bool HasLanguage(const std::string& code) const;

    // The text of a term in the current language, else in English, else none.
    std::optional<std::string> GetTranslation(const std::string& term) const;
    // Whether the current language or English has the term (asks quietly).
    bool HasTerm(const std::string& term) const { return table_.count(term) > 0 || english_.count(term) > 0; }
    // The text, or the term itself when it has none (what a label shows).
    std::string Translate(const std::string& term) const;
    // Every term "<category>/..." known in the current language or English, sorted.
    std::vector<std::string> GetTermsList(const std::string& category) const;

    Engine::Event<> LanguageChanged;

private:
    std::optional<std::map<std::string, std::string>> ReadTable(const std::string& code) const;

    const Engine::Resources& resources_;
    std::vector<Language> languages_;
    std::map<std::string, std::string> english_, table_;
    std::string current_ = "en";
    // Terms already reported as missing in the current language, so each is named once.
    mutable std::set<std::string> reported_;
};

}  // namespace Platform
