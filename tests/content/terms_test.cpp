// Every term the game shows has an English text, and the German table keeps up.
//
// How a term is added: write it into assets/localization/en.json (the English text is the one every
// language falls back to) and into de.json, then use its key in the code. Keys are "Category/Key" where a
// category exists, or a plain key of its own ("TapToCopy"). Code names a term in one of the
// ways the scan below finds: the last argument of Translate, Text or Localized, the first of
// GetTranslation, SetTerm or HasTerm, the term argument of the content helpers AddTerm and AddPill, or a
// "Category/Key" text anywhere. A term made at run time ("Languages/" + name, "Tips/T_{0}") is not
// scanned: tests of its own check those (here: every language of the list has its name).
//
// The German table must hold every term listed in german_terms.txt (the terms there were when it was
// completed): a gap there fails. A term added since without German is listed, loudly, without failing, so
// that the branch that added it can translate it; translating it means adding it to de.json and its key
// to german_terms.txt, which then keeps it translated.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Table(const std::string& code) {
    std::string text = Testing::ReadAll(fs::path(VELORIN_ASSETS_DIR) / "localization" / (code + ".json"));
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    EXPECT_TRUE(doc.is_object()) << code << ".json is not a JSON object";
    std::map<std::string, std::string> table;
    if (doc.is_object())
        for (auto& [key, value] : doc.items()) {
            EXPECT_TRUE(value.is_string()) << code << ".json: " << key;
            if (value.is_string()) table[key] = value.get<std::string>();
        }
    return table;
}

struct Use {
    std::string term;
    std::string where;  // "file:line"
};

// The arguments of the call whose '(' is at open: each as written, trimmed; stops at the matching ')'.
std::vector<std::string> Arguments(const std::string& text, size_t open) {
    std::vector<std::string> args;
    std::string current;
    int depth = 0;
    for (size_t i = open + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            size_t end = i + 1;
            while (end < text.size() && text[end] != c) end += text[end] == '\\' ? 2 : 1;
            current += text.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            if (depth == 0) {
                args.push_back(current);
                break;
            }
            --depth;
        }
        if (c == ',' && depth == 0) {
            args.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    for (auto& a : args) {
        size_t b = a.find_first_not_of(" \t\n"), e = a.find_last_not_of(" \t\n");
        a = b == std::string::npos ? "" : a.substr(b, e - b + 1);
    }
    return args;
}

// The text of a plain string literal argument ("Popups/Ok"), or none for anything else (a name, a
// concatenation, a format).
std::optional<std::string> Literal(const std::string& arg) {
    static const std::regex literal(R"re(^"((?:[^"\\]|\\.)*)"$)re");
    std::smatch m;
    if (!std::regex_match(arg, m, literal)) return std::nullopt;
    return m[1].str();
}

// Which argument of each term-taking call is the term: -1 the last one.
const std::map<std::string, int> kTermArgument = {{"Translate", -1}, {"Text", -1},    {"GetTranslation", 0},
                                                  {"SetTerm", 0},    {"HasTerm", 0}, {"AddTerm", 4},
                                                  {"AddPill", 4},    {"Localized", -1}};

// The terms one source text names, with their lines.
std::vector<Use> TermsIn(const std::string& text, const std::string& file, const std::set<std::string>& categories) {
    std::vector<Use> uses;
    auto lineOf = [&](size_t at) { return file + ":" + std::to_string(std::count(text.begin(), text.begin() + at, '\n') + 1); };
    static const std::regex call(R"(\b(Translate|Text|GetTranslation|SetTerm|HasTerm|AddTerm|AddPill|Localized)\s*\()");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
        size_t open = it->position() + it->length() - 1;
        // A declaration or definition names its parameters, not terms.
        std::vector<std::string> args = Arguments(text, open);
        const std::string name = (*it)[1].str();
        // Text is the screens' Text(world, term); other things are called Text too (a reader's r.Text("id")).
        if (name == "Text" && (args.size() != 2 || (it->position() > 0 && std::strchr(".>", text[it->position() - 1]))))
            continue;
        int index = kTermArgument.at(name);
        if (index < 0) index = static_cast<int>(args.size()) - 1;
        if (index < 0 || index >= static_cast<int>(args.size())) continue;
        if (auto term = Literal(args[index]); term && !term->empty()) uses.push_back({*term, lineOf(it->position())});
    }
    static const std::regex categorized(R"re("([A-Z][A-Za-z]*)/([A-Za-z0-9_]+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), categorized); it != std::sregex_iterator(); ++it) {
        // The start of a term made at run time ("Months/Month_" + month) is not one.
        size_t after = text.find_first_not_of(" \t\n", it->position() + it->length());
        if (after != std::string::npos && text[after] == '+') continue;
        if (categories.count((*it)[1].str())) uses.push_back({(*it)[1].str() + "/" + (*it)[2].str(), lineOf(it->position())});
    }
    // A term found both ways is one use.
    std::set<std::pair<std::string, std::string>> seen;
    std::erase_if(uses, [&](const Use& u) { return !seen.insert({u.term, u.where}).second; });
    return uses;
}

std::set<std::string> CategoriesOf(const std::map<std::string, std::string>& table) {
    std::set<std::string> categories;
    for (auto& [key, text] : table)
        if (size_t slash = key.find('/'); slash != std::string::npos) categories.insert(key.substr(0, slash));
    return categories;
}

TEST(TermScanTest, TheScanFindsTheTermsOfCallsHelpersAndCategoriesAndNothingElse) {
    const std::string source = R"(
        label->SetText(Translate(world(), "Registered") + " ");
        localization->Translate("Tips/T_3");
        localize->SetTerm("Pause/Missing");
        AddTerm(*form, "Title", {0, 1}, {2, 3}, "Settings/Title", 72, kText, true);
        AddPill(*form, "Ok", {0, -1}, {4, 5}, "Popups/Ok", kAgree);
        const Answer kAnswers[] = {{"Retry", "Popups/Retry", Result::Agree}};
        Translate(world, "Languages/" + name);
        Translate(world, "Months/Month_" + std::to_string(month));
        SetTerm(term_);
        r.Text("id");
        Localized(AddText(form, "Title", {0, 1}, {2, 3}, "", 60), "Countries/Title");
        Find("Prefabs/Popups/Pause");
        Find("Settings/Form");
        std::string Translate(const std::string& term) const;
    )";
    std::vector<std::string> found;
    for (const Use& use : TermsIn(source, "x.cpp", {"Tips", "Pause", "Settings", "Popups", "Languages", "Months"}))
        found.push_back(use.term + "@" + use.where);
    // "Settings/Form" is two parts of a term category: the code keeps such texts for terms.
    std::vector<std::string> expected = {"Registered@x.cpp:2", "Tips/T_3@x.cpp:3",     "Pause/Missing@x.cpp:4",
                                         "Settings/Title@x.cpp:5", "Popups/Ok@x.cpp:6", "Popups/Retry@x.cpp:7",
                                         "Countries/Title@x.cpp:12", "Settings/Form@x.cpp:14"};
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << "a dynamic term, a name passed on and a deeper path are not terms; a two-part "
                                  "text of a term category is taken for one";
}

TEST(TermScanTest, EveryTermTheCodeNamesHasAnEnglishText) {
    const std::map<std::string, std::string> english = Table("en");
    const std::set<std::string> categories = CategoriesOf(english);
    std::vector<std::string> missing;
    std::set<std::string> found;
    for (const char* folder : {"app", "content", "framework", "game", "platform"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(VELORIN_SOURCE_DIR) / folder)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::string file = fs::relative(entry.path(), VELORIN_SOURCE_DIR).string();
            for (const Use& use : TermsIn(Testing::ReadAll(entry.path()), file, categories)) {
                found.insert(use.term);
                if (!english.count(use.term)) missing.push_back(use.term + " (" + use.where + ")");
            }
        }
    }
    for (const char* known : {"Pause/Resume", "TapToCopy", "Popups/Retry", "Registered", "Nickname/Placeholder"})
        EXPECT_TRUE(found.count(known)) << "the scan reads the sources: " << known;
    EXPECT_TRUE(missing.empty()) << "terms without an English text in assets/localization/en.json:\n  "
                                 << ::testing::PrintToString(missing);
}

TEST(TermScanTest, EveryLanguageOfTheListHasItsNameAndATable) {
    std::string list = Testing::ReadAll(fs::path(VELORIN_ASSETS_DIR) / "localization" / "languages.json");
    nlohmann::json languages = nlohmann::json::parse(list, nullptr, false);
    ASSERT_TRUE(languages.is_array());
    const std::map<std::string, std::string> english = Table("en");
    for (auto& language : languages) {
        std::string code = language.value("code", ""), name = language.value("name", "");
        EXPECT_TRUE(english.count("Languages/" + name)) << "Languages/" << name;
        EXPECT_FALSE(Table(code).empty()) << code;
    }
}

std::vector<std::string> Placeholders(const std::string& text) {
    static const std::regex marks(R"(\{\d+\}|<sprite[^>]*>|<color[^>]*>|</color>)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marks); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(GermanTermsTest, EveryTermOfTheListHasGermanAndNewOnesAreNamedUntilTheyDo) {
    const std::map<std::string, std::string> english = Table("en"), german = Table("de");
    std::set<std::string> listed;
    std::ifstream list(fs::path(VELORIN_SOURCE_DIR) / "tests/content/german_terms.txt");
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') listed.insert(line);
    ASSERT_FALSE(listed.empty()) << "tests/content/german_terms.txt is missing";

    std::vector<std::string> gaps, pending, stray, marks;
    for (auto& [key, text] : english) {
        auto de = german.find(key);
        if (de == german.end() || de->second.empty()) (listed.count(key) ? gaps : pending).push_back(key);
        else if (Placeholders(de->second) != Placeholders(text)) marks.push_back(key);
    }
    for (auto& [key, text] : german)
        if (!english.count(key)) stray.push_back(key);
    EXPECT_TRUE(gaps.empty()) << "terms translated once that have lost their German in de.json:\n  "
                              << ::testing::PrintToString(gaps);
    EXPECT_TRUE(marks.empty()) << "German texts whose {0} places, sprites or colours differ from the English ones:\n  "
                               << ::testing::PrintToString(marks);
    EXPECT_TRUE(stray.empty()) << "German texts of terms English does not have:\n  " << ::testing::PrintToString(stray);
    if (!pending.empty()) {
        std::ostringstream notice;
        notice << pending.size() << " term(s) without German yet; translate them in assets/localization/de.json and add "
               << "their keys to tests/content/german_terms.txt:\n  " << ::testing::PrintToString(pending);
        std::cout << "\n*** GERMAN GAPS *** " << notice.str() << "\n";
        ::testing::Test::RecordProperty("GermanGaps", notice.str());
    }
    for (const std::string& key : listed)
        if (!english.count(key)) std::cout << "(german_terms.txt lists " << key << ", which English no longer has)\n";
}

}  // namespace
