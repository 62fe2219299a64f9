// The layout side of NavMesh: loading a layout onto the cast and saving the cast's layout.
#include <charconv>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/color.h"
#include "engine/file_write.h"
#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "framework/sprites.h"
#include "game/data/balance_data.h"
#include "game/world/entity.h"
#include "game/world/free_zones.h"
#include "game/world/nav_mesh.h"
#include "game/world/particle_belt.h"
#include "game/world/shuffle.h"

namespace Velorin {
namespace {

using Engine::Log;
using Engine::Quoted;

// The sun and the black holes keep the picture the layout names; other planets draw theirs.
bool TakesPictureByName(const std::string& bodyName) {
    // "Sun" must be the whole name while "Gargantua" may stand anywhere in it: "Gargantua_2" keeps
    // its named picture, "Sun_2" does not. Fits and Apply both ask this function, so the pictures
    // checked are the ones later looked up.
    return bodyName == "Sun" || bodyName.find("Gargantua") != std::string::npos;
}

// A nebula picture is named a word, an underscore and a number from 1 ("Nebula_3", "Nebula 3" alike):
// the index is that number - 1; -1 when the name is not of that form.
int NebulaIndexOf(const std::string& pictureName) {
    // For "Nebula_3" the separator is at 6, the piece is "3" and the result is 2. A second
    // separator ends the piece, so "Nebula_3_big" also gives 2.
    size_t start = pictureName.find_first_of("_ ");
    if (start == std::string::npos) return -1;
    ++start;
    size_t end = pictureName.find_first_of("_ ", start);
    std::string_view piece = std::string_view(pictureName).substr(start, end == std::string::npos ? end : end - start);
    int number = 0;
    auto [at, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // The number must fill the whole piece, so "3b" is refused. "Nebula_0" passes here but yields
    // -1 as well, which callers reject the same way.
    if (ec != std::errc() || at != piece.data() + piece.size() || piece.empty()) return -1;
    return number - 1;
}

}  // namespace

// The result points into one of the config vectors, so it holds only until that vector changes.
// Null means the failure has already been logged.
const NavMesh::ShuffleConfig* NavMesh::FindConfig(int32_t gen, TutorialSteps step) const {
    if (gen < 0) {
        Log::Error(Engine::Format("[NavMesh] No layout {0}", gen));
        return nullptr;
    }
    if (gen < 100) {
        int32_t n = GetShuffleConfigsCount();
        // The remainder is matched against each config's gen, not used as a position: with 3
        // configs, gen 7 looks for the one numbered 1. The ordinary configs therefore need the
        // numbers 0 to count - 1, in any order. An empty list skips the modulo, which would divide
        // by zero.
        int32_t wanted = n > 0 ? gen % n : gen;
        for (const ShuffleConfig& c : shufflesConfigs)
            if (c.gen == wanted) return &c;
        Log::Error(Engine::Format("[NavMesh] No layout {0}: the map keeps its layout", wanted));
        return nullptr;
    }
    // From 100 upwards the number itself no longer matters; the first config with the given step
    // is taken.
    for (const ShuffleConfig& c : tutorialShufflesConfigs)
        if (c.step == step) return &c;
    Log::Error("[NavMesh] No layout for the tutorial step " + Quoted(ToString(step)) + ": the map keeps its layout");
    return nullptr;
}

Framework::Sprites* NavMesh::PlanetsSet() {
    // Outside play nobody injected the set: the scene's own "Planets" object holds it.
    if (!planets)
        if (Engine::GameObject* go = world().Find("Planets")) planets = go->GetComponent<Framework::Sprites>();
    return planets.Get();
}

// Layout records are tied to bodies by object name alone. When two bodies share a name, the first
// in the cast receives every record of that name.
Entity* NavMesh::FindBody(const std::string& name) const {
    for (const Bundle& b : obstacleBundles)
        if (Entity* e = b.entity.Get(); e && e->gameObject().name() == name) return e;
    return nullptr;
}

// Reading, parsing and checking all finish before Apply touches the scene, so a refused layout
// leaves nothing half changed.
void NavMesh::LoadShuffle(int32_t gen, TutorialSteps step) {
    const ShuffleConfig* config = FindConfig(gen, step);
    if (!config) return;
    std::optional<std::string> text = world().resources().LoadText(config->textAsset);
    if (!text) {
        Log::Error("[NavMesh] No layout text " + Quoted(config->textAsset) + ": the map keeps its layout");
        return;
    }
    if (text->empty()) return;
    Shuffle shuffle;
    std::string error;
    if (!ShuffleFromJson(*text, shuffle, error)) {
        Log::Error("[NavMesh] Layout " + Quoted(config->textAsset) + ": " + error + "; the map keeps its layout");
        return;
    }
    if (!Fits(shuffle, config->textAsset)) return;
    Apply(shuffle);
}

// Checks what Apply relies on without testing again: the picture set, the named pictures and the
// nebula indices. A new lookup in Apply that can fail on layout data needs its check here.
bool NavMesh::Fits(const Shuffle& shuffle, const std::string& source) {
    auto misfit = [&](const std::string& why) {
        Log::Error("[NavMesh] Layout " + Quoted(source) + ": " + why + "; the map keeps its layout");
        return false;
    };
    for (size_t i = 0; i < shuffle.entities.size(); ++i) {
        const ShuffleEntityConfig& record = shuffle.entities[i];
        // Records of unknown bodies are passed over because Apply merely warns about them, and
        // bodies that draw a random picture never use spriteName.
        if (!FindBody(record.name) || !TakesPictureByName(record.name)) continue;
        Framework::Sprites* set = PlanetsSet();
        if (!set) return misfit("no \"Planets\" sprites to take the picture of " + Quoted(record.name) + " from");
        if (!set->Get(record.spriteName))
            return misfit(Engine::Format("entities[{0}].spriteName {1} is not a picture of \"Planets\"", i,
                                         Quoted(record.spriteName)));
    }
    // The loop stops at the shorter list, as in Apply, so colours beyond the map's layers cannot
    // cause a refusal.
    for (size_t i = 0; i < shuffle.spaceColors.size() && i < spaceRenderers.size(); ++i) {
        int32_t nebula = shuffle.spaceColors[i].nebula;
        if (nebula < 0 || static_cast<size_t>(nebula) >= nebulas.size())
            return misfit(Engine::Format("spaceColors[{0}].nebula {1} is not one of the {2} nebulas", i, nebula,
                                         nebulas.size()));
    }
    return true;
}

// Call only after Fits has accepted the same layout. Bodies are handled one record at a time, then
// the background layers by position. Missing zones, rotations or random pictures are logged and
// only that part is left as it was.
void NavMesh::Apply(const Shuffle& shuffle) {
    // In the editor positions, pictures, radii and zones are still applied, but the belts'
    // direction, speed and turning stay untouched.
    const bool playing = !world().application().isEditor;
    const Data::RotationsData* rotations = balanceData && balanceData->rotations ? &*balanceData->rotations : nullptr;
    if (playing && !rotations) Log::Error("[NavMesh] No \"rotations\" in the balance: belts keep their direction and speed");
    FreeZones* zones = freeZones.Get();
    if (!zones && !shuffle.entities.empty()) Log::Error("[NavMesh] No start zones: they stay where they are");
    bool noPicturesLogged = false;
    Engine::Random& random = world().random();

    for (const ShuffleEntityConfig& record : shuffle.entities) {
        Entity* body = FindBody(record.name);
        if (!body) {
            Log::Warning("[NavMesh] The layout names no body of the map: " + Quoted(record.name));
            continue;
        }
        body->transform().SetPosition({record.x, record.y, 0});
        if (Engine::SpriteRenderer* disc = body->BodySpriteRenderer()) {
            // The set is used without a null test here because Fits has already found both it and
            // this picture. The random draws below are independent, so two planets can end up with
            // the same picture.
            if (TakesPictureByName(record.name)) disc->sprite = PlanetsSet()->Get(record.spriteName);
            else if (!planetsRandom.empty())
                disc->sprite = planetsRandom[random.Range(0, static_cast<int>(planetsRandom.size()))];
            else if (!std::exchange(noPicturesLogged, true))
                Log::Error("[NavMesh] No pictures to draw planets from: planets keep theirs");
        }
        // The direction is a coin flip for the whole body, so the directions saved in the layout's
        // pb and ab are not restored.
        if (playing && rotations) {
            // All belts of one body turn the same way.
            body->SetClockwise(random.Range(0, 2) == 0);
            body->SetCoef(rotations->speedCoef);
        }
        // A radius of zero or less in the record means the body keeps its present one.
        if (record.bodyRadius > 0) body->SetBodyRadius(record.bodyRadius);
        if (zones) {
            // The zones are shared by the map but stored in every record, so each matched body
            // sets them again and the last one decides. BuildShuffle writes the same pair into all
            // records, which makes the order harmless.
            zones->SetFirstPoint({record.f1_x, record.f1_y});
            zones->SetSecondPoint({record.f2_x, record.f2_y});
        }
        if (playing && rotations) {
            // Only the lengths of the lists count: their values are not applied.
            for (size_t i = 0; i < body->PlasmaBelts.size() && i < record.pb.size(); ++i)
                body->PlasmaBelts[i]->SetRotate(rotations->enabled);
            for (size_t i = 0; i < body->AsteroidBelts.size() && i < record.ab.size(); ++i)
                body->AsteroidBelts[i]->SetRotate(rotations->enabled);
        }
    }
    if (shuffle.spaceColors.size() > spaceRenderers.size())
        Log::Warning(Engine::Format("[NavMesh] The layout tints {0} background layers, the map has {1}: the rest are left out",
                                    shuffle.spaceColors.size(), spaceRenderers.size()));
    for (size_t i = 0; i < shuffle.spaceColors.size() && i < spaceRenderers.size(); ++i) {
        const SColor& c = shuffle.spaceColors[i];
        // An empty handle is skipped but still uses up its position, so the later colours stay
        // with their own layers.
        if (Engine::SpriteRenderer* layer = spaceRenderers[i].Get()) {
            layer->color = Engine::Color(c.r, c.g, c.b, c.a);
            layer->sprite = nebulas[static_cast<size_t>(c.nebula)];
        }
    }
}

// The step takes precedence: gen goes into the name only when step is None.
std::filesystem::path NavMesh::ShufflePath(int32_t gen, TutorialSteps step) const {
    std::filesystem::path folder = dataPath.empty() ? world().resources().assetRoot() : dataPath;
    std::string name = step == TutorialSteps::None ? std::to_string(gen) : std::string(ToString(step));
    // A step without a name falls back to its number, so such steps do not all share the file
    // "Shuffle_.json".
    if (name.empty()) name = std::to_string(static_cast<int32_t>(step));
    return folder / "Shuffles" / ("Shuffle_" + name + ".json");
}

// On failure out may already hold some records, so the caller must discard it.
bool NavMesh::BuildShuffle(Shuffle& out) {
    FreeZones* zones = freeZones.Get();
    if (!zones) {
        Log::Error("[NavMesh] Not saving: no start zones");
        return false;
    }
    Engine::Vector2 f1 = zones->GetFirstPoint(), f2 = zones->GetSecondPoint();
    for (const Bundle& b : obstacleBundles) {
        Entity* body = b.entity.Get();
        if (!body) {
            Log::Error("[NavMesh] Not saving: a bundle has no body");
            return false;
        }
        ShuffleEntityConfig& e = out.entities.emplace_back();
        e.name = body->gameObject().name();
        const Engine::SpriteRenderer* disc = body->BodySpriteRenderer();
        // A body with no disc or no picture is saved with an empty name rather than refused.
        e.spriteName = disc && disc->sprite ? disc->sprite->name : std::string();
        Engine::Vector3 at = body->transform().position();
        e.x = at.x;
        e.y = at.y;
        e.bodyRadius = body->BodyRadius();
        // pb and pbr run in parallel, one entry per belt in belt order, as do ab and abr below. On
        // loading, the length of pb and ab decides how many belts have their turning set.
        for (const PlasmaBelt* belt : body->PlasmaBelts) {
            e.pb.push_back(belt->GetClockwise());
            e.pbr.push_back(belt->Radius());
        }
        for (const AsteroidBelt* belt : body->AsteroidBelts) {
            e.ab.push_back(belt->GetClockwise());
            e.abr.push_back(belt->Radius());
        }
        e.f1_x = f1.x;
        e.f1_y = f1.y;
        e.f2_x = f2.x;
        e.f2_y = f2.y;
    }
    for (size_t i = 0; i < spaceRenderers.size(); ++i) {
        const Engine::SpriteRenderer* layer = spaceRenderers[i].Get();
        std::string picture = layer && layer->sprite ? layer->sprite->name : std::string();
        // Saving takes the index from the picture's name while loading uses it as a position in
        // nebulas. The list must therefore follow the numbers: "Nebula_3" has to sit at index 2 to
        // come back as the same picture.
        int index = NebulaIndexOf(picture);
        if (!layer || index < 0 || static_cast<size_t>(index) >= nebulas.size()) {
            Log::Error(Engine::Format("[NavMesh] Not saving: background layer {0} shows {1}, not one of the {2} "
                                      "nebulas named like \"Nebula_1\"",
                                      i, Quoted(picture), nebulas.size()));
            // Layers are matched by position, so leaving one out would shift the tints of all that
            // follow; the whole save is given up instead.
            return false;
        }
        const Engine::Color& tint = layer->color;
        out.spaceColors.push_back({index, tint.r, tint.g, tint.b, tint.a});
    }
    return true;
}

bool NavMesh::SaveShuffle(int32_t gen, TutorialSteps step) {
    // With both folders empty, ShufflePath would return a relative path and the file would land in
    // the working directory.
    if (dataPath.empty() && world().resources().assetRoot().empty()) {
        Log::Error("[NavMesh] Not saving: no data folder to save into");
        return false;
    }
    std::filesystem::path path = ShufflePath(gen, step);
    Shuffle shuffle;
    if (!BuildShuffle(shuffle)) return false;
    std::string text = ShuffleToJson(shuffle);
    // A layout is saved only as a file that loads again (a body somewhere not finite would not).
    Shuffle check;
    std::string error;
    // This proves only that the text parses. Whether its pictures and nebulas suit the scene is
    // checked by Fits when the layout is loaded.
    if (!ShuffleFromJson(text, check, error)) {
        Log::Error("[NavMesh] Not saving " + Quoted(path.string()) + ": it would not read back (" + error + ")");
        return false;
    }
    std::string why;
    if (!Engine::ReplaceFile(path, text + "\n", why, 0644)) {  // a layout ships with the game
        Log::Error("[NavMesh] " + why);
        return false;
    }
    Log::Info("[NavMesh] Saved " + Quoted(path.string()));
    return true;
}

}  // namespace Velorin
