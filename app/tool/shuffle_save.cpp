/*
 * Turns a JSON description of bodies, zones and space colours into a saved layout. ReadDescription
 * checks the text and fills a Description, DrawPositions places the items that lack a position,
 * WarnOfConflicts reports crowding, and BuildMap creates the scene objects whose NavMesh writes
 * the file. From the warnings on, the steps rely on every item having a position. Faults in the
 * arguments or the description end the run before a world is made, whereas conflicts between items
 * only produce warnings.
 */
#include "app/tool/shuffle_save.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>

#include "app/data_root.h"
#include "engine/file_read.h"
#include "engine/format.h"
#include "engine/json_parse.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "game/world/entity.h"
#include "game/world/free_zones.h"
#include "game/world/nav_mesh.h"
#include "game/world/particle_belt.h"
#include "game/world/shuffle.h"

namespace App {

const char* const kShuffleSaveUsage =
    "  shuffle-save LAYOUT.json (--gen N | --step NAME) [--seed N] [--out DIR]\n"
    "                         lays the layout LAYOUT.json describes out and saves it as the game reads it:\n"
    "                         Shuffles/Shuffle_N.json (N from 0 to 99) or Shuffles/Shuffle_NAME.json (a tutorial\n"
    "                         step) in DIR, by default the data folder's assets/; bodies and zones without x and y\n"
    "                         are placed by draws from the seed\n";

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Engine::Vector2;

// A description is a few kilobytes.
constexpr size_t kMaxDescriptionBytes = 1 << 20;
// Draws tried for one body or zone before the area is deemed too full.
constexpr int kMaxDraws = 20000;
// A run starts in a start zone facing the map's target (the mission map's "To", at the origin). Nothing
// may stand in the first kRunUp units of that way, so that a new player who does not steer yet, coasting
// at the start speed (3 units a second), has over four seconds before meeting a planet.
const Vector2 kTarget{0, 0};
constexpr float kRunUp = 16;
constexpr float kRocketClearance = 0.6f;  // the rocket's own radius and a little room

// Bodies and zones share one type so that drawing and conflict checks can run over a single list.
// An empty position is a request for a draw; once DrawPositions has succeeded, none is left empty.
struct Item {
    std::string name;                // a body's name; "zone 1", "zone 2"
    bool zone = false;
    std::optional<Vector2> at;       // none: drawn
    float disc = 0, ring = 0;        // a body's radii; a zone's radius is both
    float reach = 0;                 // a body's ring or outermost belt, whichever is wider; a zone's radius
    std::string picture;
    std::vector<float> plasmaBelts, asteroidBelts;  // radii
    std::vector<float> fuelBelts;  // radii; not in the layout file, but part of the body's reach
};

struct Description {
    std::optional<float> area;  // radius around the origin that drawn positions stay in
    std::vector<Item> items;    // bodies in the layout's order, then the two zones
    std::vector<Velorin::SColor> space;
};

// Code 1 is for work that failed, 2 for a bad command line.
int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "velorin-tool: %s\n", message.c_str());
    return code;
}

// Reads the description; the first fault is kept as "bodies[2].bodyRadius is not a number above 0".
class Reader {
public:
    std::string error;

    bool Ok() const { return error.empty(); }
    void Fail(std::string why) {
        // Later faults are dropped, so callers may go on reading after a failure without losing
        // the first message.
        if (Ok()) error = std::move(why);
    }
    static std::string At(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }

    // The pointer leads into the parsed document and is valid only as long as that is. Null is a
    // fault only for a required key.
    const Json* Member(const Json& o, const std::string& path, const char* key, bool required) {
        auto it = o.find(key);
        if (it != o.end()) return &*it;
        if (required) Fail((path.empty() ? std::string("the description") : path) + " lacks \"" + key + "\"");
        return nullptr;
    }
    // A number at least min (above min when open); out is kept when the key is missing and not required.
    bool Number(const Json& o, const std::string& path, const char* key, bool required, float& out,
                float min = -std::numeric_limits<float>::max(), bool open = false) {
        const Json* j = Member(o, path, key, required);
        if (!j) return false;
        double v = j->is_number() ? j->get<double>() : NAN;
        // The range is tested on the double, before the cast: 1e39 is a valid JSON number but does
        // not fit a float. The type is tested separately because comparisons with NAN are false
        // and would let a text through.
        if (!j->is_number() || std::fabs(v) > std::numeric_limits<float>::max() || v < min || (open && v == min)) {
            // The bound is named only when the caller set one: "above 0" for an open minimum of 0,
            // "of at least 5" for a closed one of 5.
            Fail(At(path, key) + " is not a number" +
                 (min > -std::numeric_limits<float>::max() ? (open ? " above " : " of at least ") + Engine::ToText(min) : ""));
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }
    void Text(const Json& o, const std::string& path, const char* key, bool required, std::string& out) {
        if (const Json* j = Member(o, path, key, required)) {
            if (j->is_string()) out = j->get<std::string>();
            else Fail(At(path, key) + " is not a text");
        }
    }
    void Radii(const Json& o, const std::string& path, const char* key, std::vector<float>& out) {
        const Json* j = Member(o, path, key, false);
        if (!j) return;
        if (!j->is_array()) return Fail(At(path, key) + " is not an array of radii");
        for (size_t i = 0; i < j->size(); ++i) {
            const Json& e = (*j)[i];
            // The index in the message counts from 0, so [4, 0] is reported as element [1].
            if (!e.is_number() || !(e.get<double>() > 0) || e.get<double>() > std::numeric_limits<float>::max())
                return Fail(At(path, key) + "[" + std::to_string(i) + "] is not a radius above 0");
            out.push_back(e.get<float>());
        }
    }
    // "x" and "y" together, or neither.
    void Position(const Json& o, const std::string& path, Item& item) {
        bool hasX = o.contains("x"), hasY = o.contains("y");
        // One coordinate alone is refused rather than taken as a request for a draw, which only
        // the absence of both means.
        if (hasX != hasY) return Fail(path + " has " + (hasX ? "\"x\" but no \"y\"" : "\"y\" but no \"x\""));
        Vector2 p;
        if (hasX && Number(o, path, "x", true, p.x) && Number(o, path, "y", true, p.y)) item.at = p;
    }
    const Json* Objects(const Json& o, const char* key, bool required) {
        const Json* list = Member(o, "", key, required);
        if (!list) return nullptr;
        if (!list->is_array()) {
            Fail(std::string(key) + " is not an array");
            return nullptr;
        }
        // Elements are checked up front because the callers look up keys in them, which needs
        // objects.
        for (size_t i = 0; i < list->size(); ++i)
            if (!(*list)[i].is_object()) Fail(std::string(key) + "[" + std::to_string(i) + "] is not an object");
        // An earlier fault anywhere in the description also gives null here, so the sections after
        // it are skipped.
        return Ok() ? list : nullptr;
    }
};

bool ReadDescription(const std::string& text, Description& out, std::string& error) {
    Json doc = Engine::ParseJsonObject(text, "the description", &error);
    if (doc.is_discarded()) return false;
    Reader r;
    float area = 0;
    // A missing area stays empty and is accepted here; it becomes an error in ShuffleSave only
    // when something must be drawn.
    if (r.Number(doc, "", "area", false, area, 0, true)) out.area = area;
    std::set<std::string> names;
    if (const Json* bodies = r.Objects(doc, "bodies", true)) {
        if (bodies->empty()) r.Fail("bodies is empty");
        for (size_t i = 0; i < bodies->size() && r.Ok(); ++i) {
            const Json& b = (*bodies)[i];
            std::string path = "bodies[" + std::to_string(i) + "]";
            Item item;
            r.Text(b, path, "name", true, item.name);
            if (r.Ok() && item.name.empty()) r.Fail(path + ".name is empty");
            // The insertion fails when the name is already in the set, which makes the second body
            // of that name the one reported.
            if (r.Ok() && !names.insert(item.name).second) r.Fail(path + ".name " + Engine::Quoted(item.name) + " is taken");
            r.Text(b, path, "picture", false, item.picture);
            r.Position(b, path, item);
            r.Number(b, path, "bodyRadius", true, item.disc, 0, true);
            // The ring may equal the body but not be smaller: with a body radius of 4, a ring of 4
            // passes and 3.9 is refused.
            r.Number(b, path, "proximityRadius", true, item.ring, item.disc);
            r.Radii(b, path, "plasmaBelts", item.plasmaBelts);
            r.Radii(b, path, "asteroidBelts", item.asteroidBelts);
            r.Radii(b, path, "fuelBelts", item.fuelBelts);
            // The widest circle wins: a ring of 6 with belts at 5 and 8 gives a reach of 8.
            item.reach = item.ring;
            for (const auto* belts : {&item.plasmaBelts, &item.asteroidBelts, &item.fuelBelts})
                for (float belt : *belts) item.reach = std::max(item.reach, belt);
            out.items.push_back(std::move(item));
        }
    }
    if (const Json* zones = r.Objects(doc, "zones", true)) {
        if (zones->size() != 2) r.Fail("zones holds " + std::to_string(zones->size()) + " zones, not 2");
        for (size_t i = 0; i < zones->size() && r.Ok(); ++i) {
            std::string path = "zones[" + std::to_string(i) + "]";
            Item zone;
            zone.name = "zone " + std::to_string(i + 1);
            zone.zone = true;
            r.Position((*zones)[i], path, zone);
            r.Number((*zones)[i], path, "radius", true, zone.disc, 0, true);
            // With all three radii equal, Conflict and the area check can treat a zone like a
            // body.
            zone.ring = zone.reach = zone.disc;
            out.items.push_back(std::move(zone));
        }
    }
    if (const Json* space = r.Objects(doc, "space", false)) {
        for (size_t i = 0; i < space->size() && r.Ok(); ++i) {
            const Json& s = (*space)[i];
            std::string path = "space[" + std::to_string(i) + "]";
            Velorin::SColor c;
            const Json* nebula = r.Member(s, path, "nebula", true);
            // The type is tested before the value is fetched. The upper limit also bounds the
            // picture list in BuildMap, which grows to the highest index plus one.
            if (nebula && (!nebula->is_number_integer() || nebula->get<int64_t>() < 0 || nebula->get<int64_t>() > 1000))
                r.Fail(path + ".nebula is not a nebula index from 0");
            else if (nebula) c.nebula = nebula->get<int32_t>();
            // Number refuses values below 0, and the second test those above 1, so each channel
            // ends up from 0 to 1.
            for (auto [key, value] : {std::pair{"r", &c.r}, std::pair{"g", &c.g}, std::pair{"b", &c.b}, std::pair{"a", &c.a}})
                if (r.Number(s, path, key, true, *value, 0) && *value > 1) r.Fail(Reader::At(path, key) + " is above 1");
            out.space.push_back(c);
        }
    }
    error = r.error;
    return r.Ok();
}

// Distance from p to the segment from a to b.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float length2 = ab.SqrMagnitude();
    // This is how far along the segment the nearest point lies, held between its ends. With a =
    // (0, 0), b = (16, 0) and p = (20, 3) it is 1.25, cut to 1, and the distance is 5. A segment
    // of no length gives 0, which avoids dividing by zero.
    const float t = length2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / length2, 0.0f, 1.0f) : 0;
    return Vector2::Distance(p, a + ab * t);
}

// Why two placed items are too close, or empty: no body's disc inside another body's reach (its proximity
// ring, or its belts where they are wider), no body's reach over a start zone, and no body's disc in a
// start zone's run-up. Zones may overlap.
std::string Conflict(const Item& a, Vector2 pa, const Item& b, Vector2 pb) {
    float d = Vector2::Distance(pa, pb);
    if (a.zone && b.zone) return {};
    if (a.zone || b.zone) {
        // The pair may come in either order, so body and zone are sorted out first, each with its
        // own position.
        const Item& body = a.zone ? b : a;
        const Item& zone = a.zone ? a : b;
        const Vector2 atBody = a.zone ? pb : pa, atZone = a.zone ? pa : pb;
        // Strictly less, so circles that just touch are allowed, here and in the checks below.
        if (d < body.reach + zone.disc) return Engine::Quoted(body.name) + "'s ring or belts overlap " + zone.name;
        // A rocket starts anywhere in the zone facing the map's target, so it flies inside the zone's
        // width round the line from the zone's centre towards the target.
        const Vector2 toward = (kTarget - atZone).Normalized();
        // The path is a band round the line. A zone of radius 2 at (20, 0) has its line end at (4,
        // 0); a body of radius 3 must keep 3 + 2 + 0.6 = 5.6 from it, so (10, 5) is refused and
        // (10, 6) is not.
        if (DistanceToSegment(atBody, atZone, atZone + toward * kRunUp) < body.disc + zone.disc + kRocketClearance)
            return Engine::Quoted(body.name) + " stands in the run-up of " + zone.name;
        return {};
    }
    // Both directions are needed, as reaches differ. With radius 3 and reach 5 against radius 2
    // and reach 12, a distance of 14 fails the first test (3 + 12) but passes the second (2 + 5).
    // Two reaches may overlap each other.
    if (d < a.disc + b.reach) return Engine::Quoted(a.name) + " lies in the ring or belts of " + Engine::Quoted(b.name);
    if (d < b.disc + a.reach) return Engine::Quoted(b.name) + " lies in the ring or belts of " + Engine::Quoted(a.name);
    return {};
}

std::string Point(Vector2 p) { return "(" + Engine::ToText(p.x) + ", " + Engine::ToText(p.y) + ")"; }

// Gives every item without a position one drawn inside the area, clear of every item placed before it.
// False when one finds no room.
bool DrawPositions(Description& d, uint64_t seed, std::string& error) {
    // One generator serves all items in list order, so reordering the description or changing a
    // radius can move the items drawn after it, even with the same seed.
    Engine::Random random(seed);
    // These point into d.items, so that vector must not grow or shrink while positions are drawn.
    std::vector<const Item*> placed;
    // Given positions go in first, so a drawn item also keeps clear of those listed after it. They
    // are not compared with one another here.
    for (const Item& item : d.items)
        if (item.at) placed.push_back(&item);
    for (Item& item : d.items) {
        if (item.at) continue;
        // The centre stays this far from the origin at most, so that the whole reach fits: area 50
        // and reach 12 leave 38. A negative value means the item cannot fit, and no draw is made.
        // The caller makes sure that an area is given.
        float room = *d.area - item.reach;
        for (int draw = 0; draw < kMaxDraws && !item.at && room >= 0; ++draw) {
            // Hundredths are fine enough for a map and read better in the file.
            Vector2 p = random.InsideUnitCircle() * room;
            p = {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100};
            // Rounding can push a point outwards: with room for 7.506, a draw at (7.5055, 0)
            // becomes 7.51 and is drawn again.
            if (p.Magnitude() > room) continue;
            bool clear = true;
            for (const Item* other : placed) clear = clear && Conflict(item, p, *other, *other->at).empty();
            if (clear) item.at = p;
        }
        if (!item.at) {
            error = "no room for " + (item.zone ? item.name : Engine::Quoted(item.name)) + " in the area of radius " +
                    Engine::ToText(*d.area) + " after " + std::to_string(kMaxDraws) + " draws";
            return false;
        }
        // From now on later items must keep clear of this one too.
        placed.push_back(&item);
        std::printf("drew %s at %s\n", (item.zone ? item.name : Engine::Quoted(item.name)).c_str(), Point(*item.at).c_str());
    }
    return true;
}

void WarnOfConflicts(const Description& d) {
    for (size_t i = 0; i < d.items.size(); ++i) {
        const Item& a = d.items[i];
        // The area is optional when all positions are given; if it is there, they are held against
        // it as well.
        if (d.area && a.at->Magnitude() + a.reach > *d.area)
            std::fprintf(stderr, "velorin-tool: warning: %s reaches out of the area\n",
                         (a.zone ? a.name : Engine::Quoted(a.name)).c_str());
        // Each pair is visited once, which is enough because Conflict looks at it both ways.
        for (size_t j = i + 1; j < d.items.size(); ++j) {
            std::string why = Conflict(a, *a.at, d.items[j], *d.items[j].at);
            if (!why.empty()) std::fprintf(stderr, "velorin-tool: warning: %s\n", why.c_str());
        }
    }
}

// The sprite carries nothing but its name; no image is loaded.
std::shared_ptr<Engine::Sprite> Picture(const std::string& name) {
    auto s = std::make_shared<Engine::Sprite>();
    s->name = name;
    return s;
}

// The mission's cast as the description has it, laid out, with the NavMesh that saves it.
Velorin::NavMesh* BuildMap(Engine::World& world, const Description& d) {
    Engine::GameObject* root = world.CreateObject("Mission");
    Engine::GameObject* zonesGo = world.CreateObject("FreeZones", &root->transform());
    Engine::GameObject* navGo = world.CreateObject("Navigation", &root->transform());
    auto* navMesh = navGo->AddComponent<Velorin::NavMesh>();
    // Following the list keeps the NavMesh's obstacle bundles in the order of the description.
    for (const Item& item : d.items) {
        if (item.zone) {
            Engine::GameObject* z = world.CreateObject(item.name, &zonesGo->transform());
            z->transform().SetPosition(Engine::Vector3(*item.at));
            z->AddComponent<Engine::CircleCollider>(item.disc);
            continue;
        }
        // The body is created inactive and switched on only after its children, belts and radii
        // are in place, so that it wakes up complete.
        Engine::GameObject* go = world.CreateObject(item.name, &root->transform(), false);
        go->transform().SetPosition(Engine::Vector3(*item.at));
        std::vector<Engine::SpriteRenderer*> pictures;
        // The order matters: the code below takes the first renderer for the body and the second
        // for the ring.
        for (auto [child, radius] : {std::pair{"Body", item.disc}, std::pair{"Proximity", item.ring}}) {
            Engine::GameObject* c = world.CreateObject(child, &go->transform());
            c->AddComponent<Engine::CircleCollider>(radius);
            pictures.push_back(c->AddComponent<Engine::SpriteRenderer>());
        }
        if (!item.picture.empty()) pictures[0]->sprite = Picture(item.picture);
        std::vector<Velorin::PlasmaBelt*> plasma;
        std::vector<Velorin::AsteroidBelt*> asteroids;
        for (float radius : item.plasmaBelts) {
            plasma.push_back(world.CreateObject("PlasmaBelt", &go->transform())->AddComponent<Velorin::PlasmaBelt>());
            plasma.back()->radius = radius;
        }
        for (float radius : item.asteroidBelts) {
            asteroids.push_back(world.CreateObject("AsteroidBelt", &go->transform())->AddComponent<Velorin::AsteroidBelt>());
            asteroids.back()->radius = radius;
        }
        auto* e = go->AddComponent<Velorin::Entity>();
        e->bodyRadius = item.disc;
        e->proximityRadius = item.ring;
        go->SetActive(true);
        // What a body collects at creation, for a build whose Entity leaves it to the scene.
        if (!e->bodySpriteRenderer) e->bodySpriteRenderer = pictures[0];
        if (!e->proximitySpriteRenderer) e->proximitySpriteRenderer = pictures[1];
        if (e->PlasmaBelts.empty()) e->PlasmaBelts = plasma;
        if (e->AsteroidBelts.empty()) e->AsteroidBelts = asteroids;
        navMesh->obstacleBundles.push_back({false, e, nullptr});
    }
    // Added once the zone objects exist, so they are already below it when the component is
    // created.
    navMesh->freeZones = zonesGo->AddComponent<Velorin::FreeZones>();
    int32_t nebulas = 0;
    // The list has to reach the highest index used: layers with nebulas 0 and 3 need four sprites,
    // Nebula_1 to Nebula_4, although two of them go unused. Without layers it stays empty.
    for (const Velorin::SColor& c : d.space) nebulas = std::max(nebulas, c.nebula + 1);
    for (int32_t i = 0; i < nebulas; ++i) navMesh->nebulas.push_back(Picture("Nebula_" + std::to_string(i + 1)));
    for (size_t i = 0; i < d.space.size(); ++i) {
        const Velorin::SColor& c = d.space[i];
        auto* layer = world.CreateObject("Space " + std::to_string(i + 1), &root->transform())
                          ->AddComponent<Engine::SpriteRenderer>();
        layer->color = Engine::Color(c.r, c.g, c.b, c.a);
        // The index is in range because the reader refused negative ones and the list was sized
        // from the highest.
        layer->sprite = navMesh->nebulas[static_cast<size_t>(c.nebula)];
        navMesh->spaceRenderers.push_back(layer);
    }
    return navMesh;
}

std::optional<Velorin::TutorialSteps> StepOf(const std::string& name) {
    // Only the values 1 to 10 are tried, and the name must match exactly, capitals included.
    for (int32_t i = 1; i <= 10; ++i)
        if (Velorin::ToString(static_cast<Velorin::TutorialSteps>(i)) == name) return static_cast<Velorin::TutorialSteps>(i);
    return std::nullopt;
}

template <class I>
bool WholeNumber(const std::string& text, I& out) {
    auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // "12a" stops early, an empty text has no digits and a number too large for the type sets the
    // error, so all are refused. For an unsigned type "-1" fails too. The output may have been
    // written even then, so use it only when the result is true.
    return !text.empty() && ec == std::errc() && at == text.data() + text.size();
}

}  // namespace

int ShuffleSave(const std::vector<std::string>& args, const std::string& givenRoot) {
    std::optional<std::string> file, out;
    std::optional<int32_t> gen;
    std::optional<Velorin::TutorialSteps> step;
    std::optional<uint64_t> seed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool valued = a == "--gen" || a == "--step" || a == "--seed" || a == "--out";
        // This one check covers the four options with a value, so the ++i in the branches below
        // stays inside the list.
        if (valued && i + 1 == args.size()) return Fail(a + " needs a value", 2);
        if (a == "--gen") {
            int32_t n = -1;
            if (!WholeNumber(args[++i], n) || n < 0 || n > 99)
                return Fail("--gen " + Engine::Quoted(args[i]) + " is not a layout number from 0 to 99", 2);
            gen = n;
        } else if (a == "--step") {
            step = StepOf(args[++i]);
            if (!step) return Fail("--step " + Engine::Quoted(args[i]) + " is not a tutorial step (Plasma ... GoodLuck)", 2);
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!WholeNumber(args[++i], n)) return Fail("--seed " + Engine::Quoted(args[i]) + " is not a whole number", 2);
            seed = n;
        } else if (a == "--out") {
            out = args[++i];
        } else if (a.rfind("--", 0) == 0 || file) {
            return Fail("unexpected argument " + Engine::Quoted(a) + " for shuffle-save\n" + kShuffleSaveUsage, 2);
        } else {
            file = a;
        }
    }
    if (!file) return Fail(std::string("shuffle-save needs a layout description\n") + kShuffleSaveUsage, 2);
    // Equal means both or neither was given, and either case leaves the file's name undecided.
    if (gen.has_value() == step.has_value()) return Fail("shuffle-save needs either --gen N or --step NAME", 2);

    Engine::FileRead read = Engine::ReadFile(*file, kMaxDescriptionBytes);
    if (!read.ok()) return Fail("cannot read " + Engine::Quoted(*file) + ": " + read.reason);
    Description description;
    std::string error;
    if (!ReadDescription(read.text, description, error)) return Fail(Engine::Quoted(*file) + ": " + error);
    bool drawing = false;
    for (const Item& item : description.items) drawing = drawing || !item.at;
    // The seed is demanded only when something has to be drawn; with every position given it has
    // no effect.
    if (drawing && !seed) return Fail(Engine::Quoted(*file) + ": some positions are missing: give them, or --seed N to draw them");
    if (drawing && !description.area)
        return Fail(Engine::Quoted(*file) + ": drawing positions needs the \"area\" they stay in");
    for (const Item& item : description.items)
        if (!item.zone && item.picture.empty() && (item.name == "Sun" || item.name.find("Gargantua") != std::string::npos))
            std::fprintf(stderr, "velorin-tool: warning: %s takes its picture by name but has no \"picture\"\n",
                         Engine::Quoted(item.name).c_str());
    if (drawing && !DrawPositions(description, *seed, error)) return Fail(Engine::Quoted(*file) + ": " + error);
    WarnOfConflicts(description);

    fs::path folder;
    if (out) {
        folder = fs::absolute(*out);
    } else {
        fs::path root = FindDataRoot(givenRoot, error);
        // A data folder the user named counts as a bad argument, one that was merely searched for
        // as a failure.
        if (root.empty()) return Fail(error, givenRoot.empty() ? 1 : 2);
        folder = root / "assets";
    }
    std::error_code ec;
    // A folder that does not exist yet passes; only something else in its place is refused. The
    // error_code overloads keep file system errors from throwing.
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) return Fail(Engine::Quoted(folder.string()) + " is not a folder");

    // The engine's log goes to the console from before the map is built until after it is
    // destroyed.
    int sink = Engine::Log::AddConsoleSink();
    Engine::World world;
    // Set before BuildMap, so that the components find it from their creation on.
    world.application().isEditor = true;
    Velorin::NavMesh* navMesh = BuildMap(world, description);
    navMesh->dataPath = folder;
    // Exactly one of the two is given. With --step the number is 100, just past the range that
    // --gen accepts; with --gen the step is None.
    bool saved = navMesh->SaveShuffle(gen.value_or(100), step.value_or(Velorin::TutorialSteps::None));
    // The NavMesh goes with the world, so the pointer must not be used after this; the result was
    // kept beforehand.
    world.DestroyAll();
    Engine::Log::RemoveSink(sink);
    return saved ? 0 : 1;
}

}  // namespace App
