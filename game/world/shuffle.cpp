/*
 * Translates a map layout between JSON text and the Shuffle structure. Reading parses the text
 * into a document, then walks it with one Reader per JSON object; the readers share a single error
 * string, so a failure deep in a record turns the rest of the walk into no-ops. Writing builds an
 * ordered document by hand. The key names in the Read functions and in ShuffleToJson have to
 * match, because a key missing from the text makes reading fail.
 */
#include "game/world/shuffle.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/format.h"
#include "engine/json_parse.h"

namespace Velorin {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// Walks one object, every key required; the first failure is kept with the key's path.
class Reader {
public:
    // The node and the error string are held by reference and must outlive the reader. The string
    // must be empty at the start, since Ok judges success by it alone.
    Reader(const Json& node, std::string path, std::string& error) : node_(node), path_(std::move(path)), error_(error) {}

    bool Ok() const { return error_.empty(); }

    const Json* Member(const char* key) {
        if (!Ok()) return nullptr;
        auto it = node_.find(key);
        if (it == node_.end()) {
            // At the root this gives: the layout lacks "entities"; inside a record: entities[2]
            // lacks "pb".
            Fail((path_.empty() ? std::string("the layout") : path_) + " lacks \"" + key + "\"");
            return nullptr;
        }
        return &*it;
    }
    std::string PathOf(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

    void Field(const char* key, std::string& out) {
        if (const Json* j = Member(key)) {
            if (j->is_string()) out = j->get<std::string>();
            else Fail(PathOf(key) + " is not a text");
        }
    }
    void Field(const char* key, float& out) {
        if (const Json* j = Member(key)) ReadFloat(*j, PathOf(key), out);
    }
    void Field(const char* key, int32_t& out) {
        const Json* j = Member(key);
        if (!j) return;
        // Going through double accepts 3.0 as 3 and refuses 3.5. The range is tested before the
        // cast because converting a double that does not fit an int32_t is undefined.
        double v = j->is_number() ? j->get<double>() : NAN;
        if (!j->is_number() || v != std::trunc(v) || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max())
            Fail(PathOf(key) + " is not a 32-bit whole number");
        else out = static_cast<int32_t>(v);
    }
    void Field(const char* key, std::vector<bool>& out) {
        Array(key, [&](const Json& e, const std::string& at) {
            if (e.is_boolean()) out.push_back(e.get<bool>());
            else Fail(at + " is not true or false");
        });
    }
    void Field(const char* key, std::vector<float>& out) {
        Array(key, [&](const Json& e, const std::string& at) {
            float v = 0;
            if (ReadFloat(e, at, v)) out.push_back(v);
        });
    }
    // An array of objects, each read by read(Reader&, T&).
    template <class T, class F>
    void Records(const char* key, std::vector<T>& out, F read) {
        Array(key, [&](const Json& e, const std::string& at) {
            if (!e.is_object()) return Fail(at + " is not an object");
            // The sub-reader writes to the same error string, so a bad record also ends the loop
            // in Array. Its path, such as entities[2], is put before the keys it reports.
            Reader sub(e, at, error_);
            read(sub, out.emplace_back());
        });
    }

    void Fail(std::string why) {
        if (Ok()) error_ = std::move(why);
    }

private:
    bool ReadFloat(const Json& j, const std::string& at, float& out) {
        if (!j.is_number()) {
            Fail(at + " is not a number");
            return false;
        }
        double v = j.get<double>();
        // A number such as 1e39 fits a double but not a float, whose largest value is about
        // 3.4e38.
        if (std::fabs(v) > std::numeric_limits<float>::max()) {
            Fail(at + " is out of the range of a float");
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }
    template <class F>
    void Array(const char* key, F each) {
        const Json* j = Member(key);
        if (!j) return;
        if (!j->is_array()) return Fail(PathOf(key) + " is not an array");
        // Stops at the first bad element. An empty array is valid and leaves the list empty.
        for (size_t i = 0; i < j->size() && Ok(); ++i) each((*j)[i], PathOf(key) + "[" + std::to_string(i) + "]");
    }

    const Json& node_;
    std::string path_;
    std::string& error_;
};

// Checks presence and type only, not the range of the index or of the colour parts.
void Read(Reader& r, SColor& c) {
    r.Field("nebula", c.nebula);
    r.Field("r", c.r);
    r.Field("g", c.g);
    r.Field("b", c.b);
    r.Field("a", c.a);
}

// The belt lists are read independently, so pb and pbr may differ in length.
void Read(Reader& r, ShuffleEntityConfig& e) {
    r.Field("name", e.name);
    r.Field("spriteName", e.spriteName);
    r.Field("x", e.x);
    r.Field("y", e.y);
    r.Field("bodyRadius", e.bodyRadius);
    r.Field("pb", e.pb);
    r.Field("ab", e.ab);
    r.Field("pbr", e.pbr);
    r.Field("abr", e.abr);
    r.Field("f1_x", e.f1_x);
    r.Field("f1_y", e.f1_y);
    r.Field("f2_x", e.f2_x);
    r.Field("f2_y", e.f2_y);
}


// The JSON type stores doubles, and plain widening would write 0.1f as 0.10000000149011612, hence
// ShortestDouble for each value.
Ordered Floats(const std::vector<float>& values) {
    Ordered list = Ordered::array();
    for (float v : values) list.push_back(Engine::ShortestDouble(v));
    return list;
}

Ordered Bools(const std::vector<bool>& values) {
    // Made an array explicitly: a default value is null, and an empty list written as null would
    // be refused by the reader.
    Ordered list = Ordered::array();
    for (bool v : values) list.push_back(v);
    return list;
}

}  // namespace

bool ShuffleFromJson(std::string_view text, Shuffle& out, std::string& error) {
    // A message left from an earlier call would make the reader fail before its first key.
    error.clear();
    // Tested before parsing, so an oversized text costs no parse. Exactly 1048576 bytes still
    // passes.
    if (text.size() > kMaxShuffleBytes) {
        error = "the layout is " + std::to_string(text.size()) + " bytes, more than " +
                std::to_string(kMaxShuffleBytes);
        return false;
    }
    Json doc = Engine::ParseJsonObject(text, "the layout", &error);
    if (doc.is_discarded()) return false;
    // Filled aside and moved to out only after the whole walk has succeeded, so a failure halfway
    // leaves no partial layout behind.
    Shuffle fresh;
    Reader root(doc, "", error);
    root.Records("spaceColors", fresh.spaceColors, [](Reader& r, SColor& c) { Read(r, c); });
    root.Records("entities", fresh.entities, [](Reader& r, ShuffleEntityConfig& e) { Read(r, e); });
    if (!root.Ok()) return false;
    out = std::move(fresh);
    return true;
}

std::string ShuffleToJson(const Shuffle& shuffle) {
    // The ordered type keeps keys in the order they are assigned, where the plain one would sort
    // them; the order of the assignments below is therefore the order in the file.
    Ordered doc = Ordered::object();
    Ordered colors = Ordered::array();
    for (const SColor& c : shuffle.spaceColors) {
        Ordered o = Ordered::object();
        o["nebula"] = c.nebula;
        o["r"] = Engine::ShortestDouble(c.r);
        o["g"] = Engine::ShortestDouble(c.g);
        o["b"] = Engine::ShortestDouble(c.b);
        o["a"] = Engine::ShortestDouble(c.a);
        colors.push_back(std::move(o));
    }
    Ordered entities = Ordered::array();
    for (const ShuffleEntityConfig& e : shuffle.entities) {
        Ordered o = Ordered::object();
        o["name"] = e.name;
        o["spriteName"] = e.spriteName;
        o["x"] = Engine::ShortestDouble(e.x);
        o["y"] = Engine::ShortestDouble(e.y);
        o["bodyRadius"] = Engine::ShortestDouble(e.bodyRadius);
        o["pb"] = Bools(e.pb);
        o["ab"] = Bools(e.ab);
        o["pbr"] = Floats(e.pbr);
        o["abr"] = Floats(e.abr);
        o["f1_x"] = Engine::ShortestDouble(e.f1_x);
        o["f1_y"] = Engine::ShortestDouble(e.f1_y);
        o["f2_x"] = Engine::ShortestDouble(e.f2_x);
        o["f2_y"] = Engine::ShortestDouble(e.f2_y);
        entities.push_back(std::move(o));
    }
    doc["spaceColors"] = std::move(colors);
    doc["entities"] = std::move(entities);
    // Names come from the scene; one that is not UTF-8 is written with replacement characters.
    return doc.dump(2, ' ', false, Ordered::error_handler_t::replace);
}

}  // namespace Velorin
