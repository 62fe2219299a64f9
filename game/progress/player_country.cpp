// The country: the look-up service, the device region, and the list of country codes.
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/format.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/progress/player.h"
#include "platform/web_request.h"

namespace Velorin {
namespace {

// A country code goes into the record, the boards and database paths: only two letters pass.
std::string TwoLetterCode(const std::string& text) {
    // The size is in bytes, so one accented letter of two UTF-8 bytes passes here and is turned
    // away in the loop. "us" gives "US", while "USA" and "u1" give an empty string.
    if (text.size() != 2) return {};
    std::string code;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return {};
        code += c;
    }
    return code;
}

}  // namespace

// Asks the service and hands onComplete exactly one country per answer, whether the look-up
// succeeded or not. Each step that yields nothing leaves country empty, and the fallbacks below
// take over.
void Player::DetectCountry(std::function<void(const std::string&)> onComplete) {
    auto answer = [this, onComplete = std::move(onComplete)](const Platform::Answer<std::string>& response) {
        std::string country;
        if (response.Succeeded()) {
            std::string error;
            nlohmann::json body = Engine::ParseJson(response.value, &error);
            if (body.is_discarded())
                Engine::Log::Error("[Player] The country look-up answered no JSON: " + error);
            else if (auto it = body.is_object() ? body.find(ipMemberName) : body.end();
                     it != body.end() && it->is_string())
                country = TwoLetterCode(it->get<std::string>());
        } else if (response.IsFaulted()) {
            Engine::Log::Warning("[Player] The country look-up failed: " + response.error);
        }
        // Reached by failed look-ups, bodies that are no JSON and members that are missing or no
        // code, so none of them needs a fallback of its own.
        if (country.empty()) country = Region();
        if (country.empty()) country = "International";
        if (onComplete) onComplete(country);
    };
    // Needs webRequest, which TakeServices sets before Restore can lead here.
    webRequest->Get(ipUrl, Guarded(std::move(answer)));
}

bool Player::ParseRegionsAndCountries() {
    alpha2s.clear();
    std::optional<std::string> text = world().resources().LoadText(countriesXmlAsset);
    // Clears the list, so a failure never leaves a partly filled one, and returns false so that
    // each check can end the method in one statement.
    auto fail = [this](const std::string& why) {
        Engine::Log::Error("[Player] The country list " + Engine::Quoted(countriesXmlAsset) + " " + why);
        alpha2s.clear();
        return false;
    };
    if (!text) return fail("is missing");
    // Checked before parsing, so an oversized text never reaches the XML parser.
    if (text->size() > kMaxCountriesBytes)
        return fail(Engine::Format("is refused: {0} bytes, more than any country list", text->size()));
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text->data(), text->size());
    if (!parsed)
        return fail(Engine::Format("is not XML: {0} at byte {1}", parsed.description(), int64_t{parsed.offset}));
    pugi::xml_node root = document.document_element();
    int64_t withoutCode = 0;
    // Only direct children of the root are read, and the root's own name is not checked.
    for (pugi::xml_node country : root.children("country")) {
        // A missing attribute reads as an empty string, so it counts the same as an empty one.
        // Codes are kept as written, without the check for two letters.
        std::string code = country.attribute("alpha-2").as_string();
        if (code.empty()) ++withoutCode;
        else alpha2s.push_back(std::move(code));
    }
    // Entries without a code are reported but do not fail the list: three countries with one code
    // missing leave two and still return true.
    if (withoutCode > 0)
        Engine::Log::Error(Engine::Format("[Player] The country list {0} has {1} countries without \"alpha-2\"",
                                          Engine::Quoted(countriesXmlAsset), withoutCode));
    if (alpha2s.empty()) return fail("holds no country");
    return true;
}

std::string Player::ToCountryCode(const std::string& text) { return TwoLetterCode(text); }

std::string Player::GetRandomAlpha2CountryCode() {
    // An empty list has no valid index to draw.
    if (alpha2s.empty()) return {};
    // The upper end is exclusive: three codes give an index from 0 to 2.
    return alpha2s[static_cast<size_t>(random->Range(0, static_cast<int>(alpha2s.size())))];
}

}  // namespace Velorin
