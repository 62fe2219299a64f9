/*
 * Turns JSON text into records and back through a map callback that serves both directions.
 * ReadText parses the text and runs the callback on a mapper over the root object; WriteText runs
 * it on an empty object and prints what was filled in. Nested records, also those in lists and
 * maps, are visited through mappers made by Sub, which have a longer path but share the same error
 * text. A failure does not stop the callback: it is only recorded, the first one wins, and
 * ReadText looks at it once the root visit is over.
 */
#include "framework/json_serializing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/format.h"
#include "engine/json_parse.h"

namespace Framework {
namespace {

using Json = nlohmann::json;


// Stores j in out only when it is a whole number that fits I; otherwise returns false and leaves
// out as it was. The unsigned branch must come first: is_number_integer is also true for unsigned
// values, and reading one above 2^63 - 1 as int64_t would turn it negative.
template <class I>
bool ToInteger(const Json& j, I& out) {
    using L = std::numeric_limits<I>;
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(L::max())) return false;
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < static_cast<int64_t>(L::min()) || v > static_cast<int64_t>(L::max())) return false;
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_float()) {
        // Whole numbers written with a fraction ("5.0") are accepted; the range test is done in double,
        // where the bounds of both integer sizes are exact or one past (2^63).
        double v = j.get<double>();
        // Infinity equals its own trunc, so it needs the separate isfinite test.
        if (!std::isfinite(v) || v != std::trunc(v)) return false;
        // The negated lower bound is the first value past the upper one: for 32 bits 2147483647.0
        // passes and 2147483648.0 does not. For 64 bits, max() as a double would round up to 2^63
        // and let that value through to an overflowing cast.
        if (v < static_cast<double>(L::min()) || v >= -static_cast<double>(L::min())) return false;
        out = static_cast<I>(v);
        return true;
    }
    return false;
}

// Appends one code point as one to four bytes: the lead byte tells the length, each following byte
// carries six bits. U+20AC takes the third branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A lone surrogate has no UTF-8 form; it becomes U+FFFD, as any UTF-8 encoder does.
std::string Utf16ToUtf8(const std::u16string& in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the very
        // end falls through to the replacement below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // U+1F600. The extra step of i skips the low half, which would otherwise be replaced
            // as a lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

// The parser has already checked that JSON strings are well-formed UTF-8.
std::u16string Utf8ToUtf16(const std::string& in) {
    std::u16string out;
    // The byte count is an upper bound for the UTF-16 units, as even a four-byte sequence yields
    // just two, so the text never reallocates while growing.
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        auto b = static_cast<unsigned char>(in[i]);
        char32_t c;
        size_t n;
        // The lead byte gives the length n and the top bits of the code point. There is no check
        // for a stray continuation byte, which relies on the parser having refused such text.
        if (b < 0x80) c = b, n = 1;
        else if (b < 0xE0) c = b & 0x1F, n = 2;
        else if (b < 0xF0) c = b & 0x0F, n = 3;
        else c = b & 0x07, n = 4;
        for (size_t k = 1; k < n && i + k < in.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
        i += n;
        if (c >= 0x10000) {
            // The reverse of the surrogate sum above: U+1F600 leaves 0xF600, whose upper ten bits
            // 0x3D give D83D and lower ten 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

}  // namespace

const JsonSerializing::Settings JsonSerializing::CustomSettings{};

bool JsonSerializing::IsJson(std::string_view text, std::string* error) { return Engine::IsValidJson(text, error); }

std::optional<std::string> JsonSerializing::Pretty(std::string_view text) {
    Json doc = Engine::ParseJson(text);
    // A discarded value is how the parse reports broken text here; no exception has to be caught.
    if (doc.is_discarded()) return std::nullopt;
    return doc.dump(2, ' ', false, Json::error_handler_t::replace);
}

// The error text is written only on failure, so a caller must go by the returned flag and not by
// whether error is empty.
bool JsonSerializing::ReadText(std::string_view text, const std::function<void(JsonMapper&)>& map,
                               std::string& error, const Settings& settings) {
    std::string why;
    Json doc = Engine::ParseJson(text, &why);
    if (doc.is_discarded()) {
        error = "not valid JSON: " + why;
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    std::string failure;
    JsonMapper mapper(&doc, true, "", &failure, settings);
    // The callback goes on to later fields after a bad one, so on failure its record may be partly
    // filled. FromJson therefore maps into a fresh record and moves it out only on success.
    mapper.Visit(map);
    if (!failure.empty()) {
        error = failure;
        return false;
    }
    return true;
}

std::string JsonSerializing::WriteText(const std::function<void(JsonMapper&)>& map, int indent,
                                       const Settings& settings) {
    Json doc = Json::object();
    // The mapper needs somewhere to put an error, but no writing path calls Fail.
    std::string unused;
    JsonMapper mapper(&doc, false, "", &unused, settings);
    mapper.Visit(map);
    // Texts set by code may hold bytes that are not UTF-8; they are written as U+FFFD rather than failing.
    return doc.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string ColorConverter::Write(const Engine::Color& color) { return "#" + Engine::ToHtmlRGBA(color); }

std::optional<Engine::Color> ColorConverter::Read(std::string_view text) { return Engine::ParseHtmlColor(text); }

// --- JsonMapper ---

void JsonMapper::Visit(const std::function<void(JsonMapper&)>& map) {
    // The callback has to run first, since Member fills seen_ as fields are asked for. With
    // unknown members refused, {"a":1,"b":2} and a callback that asks only for a fails on b.
    // Nested objects have their own mapper and so their own seen_.
    map(*this);
    if (!reading_ || settings_.ignoreUnknownMembers) return;
    for (auto& [name, value] : node_->items())
        if (std::find(seen_.begin(), seen_.end(), name) == seen_.end()) return Fail(name.c_str(), "is not a member");
}

const Json* JsonMapper::Member(const char* key) {
    // Noted before the lookup, so a member that is present but null still counts as known.
    if (!settings_.ignoreUnknownMembers) seen_.emplace_back(key);
    auto it = node_->find(key);
    if (it == node_->end() || it->is_null()) return nullptr;
    return &*it;
}

// Creates the member when it is missing. The object keeps its members sorted by name, so the order
// of Field calls does not show in the output.
Json& JsonMapper::Slot(const char* key) { return (*node_)[key]; }

void JsonMapper::Absent(const char* key) {
    if (settings_.writeNullValues) Slot(key) = nullptr;
}

std::string JsonMapper::PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Keeps only the first failure. With path "a" and key "b" the message begins with "a.b", at the
// root with the key alone.
void JsonMapper::Fail(const char* key, std::string_view why) {
    if (error_->empty()) *error_ = "\"" + PathOf(key) + "\" " + std::string(why);
}

// The pattern of the Field overloads: writing fills the slot and returns; reading leaves value
// alone when Member gives null or the type is wrong. Here 0, 1 and "true" are wrong types too.
void JsonMapper::Field(const char* key, bool& value) {
    if (!reading_) {
        Slot(key) = value;
        return;
    }
    if (const Json* j = Member(key)) {
        if (j->is_boolean()) value = j->get<bool>();
        else Fail(key, "is not true or false");
    }
}

void JsonMapper::Field(const char* key, int32_t& value) {
    if (!reading_) {
        Slot(key) = value;
        return;
    }
    if (const Json* j = Member(key); j && !ToInteger(*j, value)) Fail(key, "is not a 32-bit whole number");
}

void JsonMapper::Field(const char* key, int64_t& value) {
    if (!reading_) {
        Slot(key) = value;
        return;
    }
    if (const Json* j = Member(key); j && !ToInteger(*j, value)) Fail(key, "is not a 64-bit whole number");
}

void JsonMapper::Field(const char* key, float& value) {
    if (!reading_) {
        // A plain widening to double would print 0.1f as 0.10000000149011612.
        Slot(key) = Engine::ShortestDouble(value);
        return;
    }
    if (const Json* j = Member(key)) {
        // The range is tested in double before narrowing: 1e39 is a valid JSON number but does not
        // fit a float.
        double v = j->is_number() ? j->get<double>() : std::numeric_limits<double>::quiet_NaN();
        if (!j->is_number()) Fail(key, "is not a number");
        else if (std::fabs(v) > std::numeric_limits<float>::max()) Fail(key, "is out of the range of a float");
        else value = static_cast<float>(v);
    }
}

void JsonMapper::Field(const char* key, double& value) {
    if (!reading_) {
        Slot(key) = value;
        return;
    }
    if (const Json* j = Member(key)) {
        if (j->is_number()) value = j->get<double>();
        else Fail(key, "is not a number");
    }
}

void JsonMapper::Field(const char* key, std::string& value) {
    if (!reading_) {
        Slot(key) = value;
        return;
    }
    if (const Json* j = Member(key)) {
        if (j->is_string()) value = j->get<std::string>();
        else Fail(key, "is not a text");
    }
}

void JsonMapper::Field(const char* key, std::optional<std::string>& value) {
    if (!reading_) {
        if (value) Slot(key) = *value;
        else Absent(key);
        return;
    }
    // A missing or null member does not clear the optional; a text it already held stays.
    if (const Json* j = Member(key)) {
        if (j->is_string()) value = j->get<std::string>();
        else Fail(key, "is not a text");
    }
}

void JsonMapper::Field(const char* key, std::optional<std::u16string>& value) {
    if (!reading_) {
        if (value) Slot(key) = Utf16ToUtf8(*value);
        else Absent(key);
        return;
    }
    if (const Json* j = Member(key)) {
        if (j->is_string()) value = Utf8ToUtf16(j->get_ref<const std::string&>());
        else Fail(key, "is not a text");
    }
}

void JsonMapper::Field(const char* key, Engine::Color& value) {
    if (!reading_) {
        Slot(key) = ColorConverter::Write(value);
        return;
    }
    if (const Json* j = Member(key)) {
        // A value that is not a string and a string that is no colour both leave c empty and so
        // share one error.
        std::optional<Engine::Color> c;
        if (j->is_string()) c = ColorConverter::Read(j->get_ref<const std::string&>());
        if (c) value = *c;
        else Fail(key, "is not a colour");
    }
}

void JsonMapper::Field(const char* key, std::vector<float>& value) {
    if (!reading_) {
        Json& list = Slot(key) = Json::array();
        for (float v : value) list.push_back(Engine::ShortestDouble(v));
        return;
    }
    const Json* j = Member(key);
    if (!j) return;
    if (!j->is_array()) return Fail(key, "is not a list");
    // Filled aside and moved over at the end, so a bad entry leaves the field's old list whole. A
    // null entry fails here, while lists of records skip it.
    std::vector<float> out;
    out.reserve(j->size());
    for (const Json& e : *j) {
        if (!e.is_number() || std::fabs(e.get<double>()) > std::numeric_limits<float>::max())
            return Fail(key, "holds an entry that is not a float");
        out.push_back(static_cast<float>(e.get<double>()));
    }
    value = std::move(out);
}

void JsonMapper::Field(const char* key, std::vector<int32_t>& value) {
    if (!reading_) {
        Slot(key) = value;
        return;
    }
    const Json* j = Member(key);
    if (!j) return;
    if (!j->is_array()) return Fail(key, "is not a list");
    std::vector<int32_t> out;
    out.reserve(j->size());
    for (const Json& e : *j) {
        int32_t v = 0;
        if (!ToInteger(e, v)) return Fail(key, "holds an entry that is not a 32-bit whole number");
        out.push_back(v);
    }
    value = std::move(out);
}

void JsonMapper::Object(const char* key, bool present, const std::function<void()>& create,
                        const std::function<void(JsonMapper&)>& map) {
    if (!reading_) {
        if (!present) return Absent(key);
        Json& slot = Slot(key) = Json::object();
        Sub(&slot, PathOf(key)).Visit(map);
        return;
    }
    const Json* j = Member(key);
    if (!j) return;
    if (!j->is_object()) return Fail(key, "is not an object");
    // Must run before the visit: the callback dereferences the record that create makes. It also
    // replaces a record already there, so old nested values do not mix with the ones read.
    create();
    // The cast only serves the shared constructor; in reading mode nothing is written through the
    // node.
    Sub(const_cast<Json*>(j), PathOf(key)).Visit(map);
}

void JsonMapper::Objects(const char* key, size_t count, const std::function<void(size_t)>& reset,
                         const std::function<void(size_t, JsonMapper&)>& map) {
    if (!reading_) {
        Json& list = Slot(key) = Json::array();
        for (size_t i = 0; i < count; ++i) {
            Json item = Json::object();
            Sub(&item, PathOf(key) + "[" + std::to_string(i) + "]").Visit([&](JsonMapper& m) { map(i, m); });
            list.push_back(std::move(item));
        }
        return;
    }
    const Json* j = Member(key);
    if (!j) return;
    if (!j->is_array()) return Fail(key, "is not a list");
    // Clears the target list once the value is known to be an array. The size counts null entries
    // too, so it is a capacity and not the final length.
    reset(j->size());
    // Counts the records kept, not the JSON positions, so it matches the place in the target list:
    // in [{}, null, {}] the last entry is visited as index 1.
    size_t i = 0;
    for (const Json& e : *j) {
        if (e.is_null()) continue;
        std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) return Fail(at.c_str(), "is not an object");
        Sub(const_cast<Json*>(&e), PathOf(at)).Visit([&](JsonMapper& m) { map(i, m); });
        ++i;
    }
}

// The pointers in keys must stay valid during the call; they point at the names inside the map
// being written. Reading ignores them and takes the names from the JSON object.
void JsonMapper::Entries(const char* key, const std::vector<const std::string*>& keys,
                         const std::function<void()>& reset,
                         const std::function<void(const std::string&, JsonMapper&)>& map) {
    if (!reading_) {
        Json& object = Slot(key) = Json::object();
        for (const std::string* name : keys) {
            // Set to an object before the visit, so a record that writes no members still appears
            // as {} and not as null.
            Json& item = object[*name] = Json::object();
            Sub(&item, PathOf(key) + "." + *name).Visit([&](JsonMapper& m) { map(*name, m); });
        }
        return;
    }
    const Json* j = Member(key);
    if (!j) return;
    if (!j->is_object()) return Fail(key, "is not an object");
    reset();
    for (auto& [name, e] : j->items()) {
        if (e.is_null()) continue;
        std::string at = std::string(key) + "." + name;
        if (!e.is_object()) return Fail(at.c_str(), "is not an object");
        // A plain reference for the lambda to capture, as some compilers refuse to capture a
        // structured binding.
        const std::string& entry = name;
        Sub(const_cast<Json*>(&e), PathOf(at)).Visit([&](JsonMapper& m) { map(entry, m); });
    }
}

}  // namespace Framework
