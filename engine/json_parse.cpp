#include "engine/json_parse.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace Engine {
namespace {

using Json = nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<Json>;

// " at line 2, column 5 (byte offset 12)" for the byte at that offset (lines and columns count from 1).
std::string Where(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line, lineStart = i + 1;
    return " at line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1) +
           " (byte offset " + std::to_string(offset) + ")";
}

// The library's message without its exception tag and its own position; bytes outside ASCII (the parser
// quotes what it last read) become '?', so the reason can go into a log line as it is.
std::string Reason(const std::string& what) {
    std::string_view s = what;
    if (s.rfind("[json.exception.", 0) == 0 && s.find("] ") != std::string_view::npos) s.remove_prefix(s.find("] ") + 2);
    if (s.rfind("parse error", 0) == 0 && s.find(": ") != std::string_view::npos) s.remove_prefix(s.find(": ") + 2);
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return out;
}

// Counts the nesting and stops the parser past the limit; passes every event on to the builder when
// there is one.
class LimitedSax {
public:
    LimitedSax(std::string_view text, int maxDepth, DomBuilder* builder)
        : text_(text), maxDepth_(maxDepth), builder_(builder) {}

    bool null() { return !builder_ || builder_->null(); }
    bool boolean(bool v) { return !builder_ || builder_->boolean(v); }
    bool number_integer(Json::number_integer_t v) { return !builder_ || builder_->number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return !builder_ || builder_->number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return !builder_ || builder_->number_float(v, s);
    }
    bool string(Json::string_t& v) { return !builder_ || builder_->string(v); }
    bool binary(Json::binary_t& v) { return !builder_ || builder_->binary(v); }
    bool key(Json::string_t& v) { return !builder_ || builder_->key(v); }
    bool start_object(std::size_t n) { return Enter() && (!builder_ || builder_->start_object(n)); }
    bool start_array(std::size_t n) { return Enter() && (!builder_ || builder_->start_array(n)); }
    bool end_object() { return Leave() && (!builder_ || builder_->end_object()); }
    bool end_array() { return Leave() && (!builder_ || builder_->end_array()); }
    // position counts the bytes read; the last one is where the parser found the fault.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        error_ = Reason(ex.what()) + Where(text_, position > 0 ? position - 1 : 0);
        return false;
    }

    // Set when the parse stopped early.
    std::optional<std::string> error_;

private:
    bool Enter() {
        if (++depth_ <= maxDepth_) return true;
        error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels" + Where(text_, Position());
        return false;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    // Offset of the bracket being opened: the text up to it holds depth_ unclosed brackets outside
    // strings, so it is found by walking the text once.
    size_t Position() const {
        int depth = 0;
        bool inString = false, escaped = false;
        for (size_t i = 0; i < text_.size(); ++i) {
            char c = text_[i];
            if (inString) {
                if (escaped) escaped = false;
                else if (c == '\\') escaped = true;
                else if (c == '"') inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth == depth_) return i;
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        return text_.size();
    }

    std::string_view text_;
    int maxDepth_;
    DomBuilder* builder_;
    int depth_ = 0;
};

bool Run(std::string_view text, std::string* error, int maxDepth, DomBuilder* builder) {
    LimitedSax sax(text, maxDepth, builder);
    bool ok = Json::sax_parse(text.begin(), text.end(), &sax) && !sax.error_;
    if (!ok && error) *error = sax.error_.value_or("not valid JSON" + Where(text, text.size()));
    return ok;
}

}  // namespace

Json ParseJson(std::string_view text, std::string* error, int maxDepth) {
    Json result;
    DomBuilder builder(result, false);
    if (!Run(text, error, maxDepth, &builder)) return Json(Json::value_t::discarded);
    return result;
}

Json ParseJsonObject(std::string_view text, std::string_view what, std::string* error) {
    std::string why;
    Json doc = ParseJson(text, &why);
    if (doc.is_discarded() || doc.is_object()) {
        if (doc.is_discarded() && error) *error = "not JSON: " + why;
        return doc;
    }
    if (error) *error = std::string(what) + " is not a JSON object";
    return Json(Json::value_t::discarded);
}

bool IsValidJson(std::string_view text, std::string* error, int maxDepth) {
    return Run(text, error, maxDepth, nullptr);
}

}  // namespace Engine
