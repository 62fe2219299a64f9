#pragma once
// Terms by key in the current language, with English as the fallback. Tables are text assets:
// "localization/languages.json" lists the languages ([{"code": "en", "name": "English"}, ...]) and
// "localization/<code>.json" holds one flat object of term -> text.
#include <map>
#include <optional>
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

    // The text of a term in the current language, else in English, else none.
    std::optional<std::string> GetTranslation(const std::string& term) const;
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
};

}  // namespace Platform
