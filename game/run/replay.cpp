/*
 * Writes and reads the JSON Lines form of a run. Each Replay...Line function builds one line as
 * text, and ParseReplay goes the other way: it cuts the text into lines, gives the first non-empty
 * one to ReadHeader and the later ones to ReadEntry, which append to a single Replay. The two
 * readers take members through Reader, which checks type and range and puts the reason for a
 * refusal in why. The first refused line ends the parse, so a caller gets a complete replay or
 * none. ReadReplay only adds the file access.
 */
#include "game/run/replay.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/file_read.h"

namespace Velorin {
namespace {

using Json = nlohmann::ordered_json;

constexpr size_t kMaxLine = 4096;  // longer than any line a recorder writes
constexpr const char* kMagic = "velorin";

// Typed members of a line; each false leaves the reason in why.
struct Reader {
    // Both are references, so a Reader must not outlive the parsed line or the reason string.
    // Member likewise returns a pointer into that line.
    const nlohmann::json& object;
    std::string& why;

    const nlohmann::json* Member(const char* key) const {
        auto it = object.find(key);
        if (it == object.end()) {
            why = std::string("\"") + key + "\" is missing";
            return nullptr;
        }
        return &*it;
    }
    bool Bool(const char* key, bool& out) const {
        const nlohmann::json* v = Member(key);
        if (!v) return false;
        if (!v->is_boolean()) return Wrong(key, "true or false");
        out = v->get<bool>();
        return true;
    }
    template <class I>
    bool Int(const char* key, I& out) const {
        const nlohmann::json* v = Member(key);
        if (!v) return false;
        if (!v->is_number_integer()) return Wrong(key, "a whole number");
        // The parser stores a non-negative integer as unsigned and a negative one as signed. A
        // seed can therefore use all 64 bits, while a skin of -1 goes on to the signed branch. For
        // an int32_t, 3000000000 is refused here.
        if (v->is_number_unsigned()) {
            const auto u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return Wrong(key, "a smaller number");
            out = static_cast<I>(u);
            return true;
        }
        const auto i = v->get<int64_t>();
        // For uint64_t the lower bound is 0, so -1 is refused. The upper bound is compared as
        // unsigned because the largest uint64_t does not fit in int64_t.
        if (i < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
            return Wrong(key, "a number in range");
        out = static_cast<I>(i);
        return true;
    }
    bool Float(const char* key, float& out) const {
        const nlohmann::json* v = Member(key);
        if (!v) return false;
        if (!v->is_number()) return Wrong(key, "a number");
        const double d = v->get<double>();
        // Checked as a double, before narrowing, because converting an out-of-range double to
        // float is undefined. The negated form would refuse NaN too, since its comparisons are
        // false. Whole numbers pass, so a stick of 0 is fine.
        if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
            return Wrong(key, "a finite number");
        out = static_cast<float>(d);
        return true;
    }
    bool String(const char* key, std::string& out) const {
        const nlohmann::json* v = Member(key);
        if (!v) return false;
        if (!v->is_string()) return Wrong(key, "text");
        out = v->get<std::string>();
        return true;
    }
    bool Wrong(const char* key, const char* wanted) const {
        why = std::string("\"") + key + "\" must be " + wanted;
        return false;
    }
};

bool ReadHeader(const nlohmann::json& line, Replay& replay, std::string& why) {
    Reader r{line, why};
    std::string magic;
    // A missing, mistyped or different magic ends in the same reason, which replaces whatever
    // Reader left in why.
    if (!line.contains("replay") || !r.String("replay", magic) || magic != kMagic) {
        why = "it is not a replay of this game";
        return false;
    }
    int32_t version = 0;
    if (!r.Int("version", version)) return false;
    // Judged before the other members are read, so a header of version 3 is refused for its
    // version and not for some member it lacks.
    if (version != Replay::kVersion && version != Replay::kFixedStepVersion) {
        why = "it is a replay of format version " + std::to_string(version) + "; this build reads versions " +
              std::to_string(Replay::kFixedStepVersion) + " and " + std::to_string(Replay::kVersion);
        return false;
    }
    replay.version = version;
    if (!r.Int("fairIndex", replay.fairIndex) || !r.Int("seed", replay.seed)) return false;
    const nlohmann::json* profile = r.Member("profile");
    if (!profile) return false;
    if (!profile->is_object()) return r.Wrong("profile", "an object");
    Reader p{*profile, why};
    ReplayProfile& o = replay.profile;
    // The chain stops at the first failure, so why names that member.
    return p.Int("skin", o.skin) && p.Int("trail", o.trail) && p.Bool("stickOn", o.stickOn) &&
           p.Bool("turnControlsOnRight", o.turnControlsOnRight) && p.Int("totalScore", o.totalScore) &&
           p.Int("calibrationStep", o.calibrationStep) && p.Int("fpsBeforeAdjust", o.fpsBeforeAdjust) &&
           p.Float("fixedDeltaTime", o.fixedDeltaTime) && p.Bool("tutorialHand", o.tutorialHand);
}

// One line after the header.
bool ReadEntry(const nlohmann::json& line, Replay& replay, int64_t& lastFrame, std::string& why) {
    Reader r{line, why};
    int64_t frame = 0;
    if (!r.Int("f", frame)) return false;
    // Equal frames pass, because a step, controls and a checkpoint may share one. With lastFrame
    // at 60, another 60 is accepted and 59 is refused.
    if (frame < 0 || frame < lastFrame) {
        why = "its frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame);
        return false;
    }
    lastFrame = frame;
    // The kind of a line follows from which member it has, tested in this order: end, paused, dt,
    // score. Anything else is read as controls, so a line of an unknown kind fails on the missing
    // "thrust".
    if (line.contains("end")) {
        const nlohmann::json& e = line["end"];
        if (!e.is_object()) return r.Wrong("end", "an object");
        Reader er{e, why};
        ReplayEnd end;
        end.frame = frame;
        if (!er.Int("score", end.score) || !er.Float("time", end.time) || !er.String("cause", end.cause)) return false;
        // Once this is set, ParseReplay refuses any further non-empty line.
        replay.end = end;
        return true;
    }
    if ((line.contains("dt") || line.contains("paused")) && replay.version < Replay::kVersion) {
        why = "a replay of format version " + std::to_string(replay.version) + " has no frame steps or pauses";
        return false;
    }
    if (line.contains("paused")) {
        ReplayPause pause;
        if (!r.Bool("timeStopped", pause.timeStopped) || !r.Bool("paused", pause.paused)) return false;
        replay.pauses.emplace_back(frame, pause);
        return true;
    }
    if (line.contains("dt")) {
        double step = 0;
        const nlohmann::json& v = line["dt"];
        // The type test must come first, since get<double> throws on text. Both ends are allowed:
        // 0 and 1 pass, 1.5 does not.
        if (!v.is_number() || !((step = v.get<double>()) >= 0 && step <= 1)) return r.Wrong("dt", "a step from 0 to 1 s");
        // Looking at the last step is enough: frames never fall, so two steps of one frame would
        // be neighbours in the vector.
        if (!replay.steps.empty() && replay.steps.back().first == frame) {
            why = "frame " + std::to_string(frame) + " has two steps";
            return false;
        }
        replay.steps.emplace_back(frame, step);
        return true;
    }
    if (line.contains("score")) {
        ReplayCheckpoint c;
        c.frame = frame;
        if (!r.Int("score", c.score) || !r.Float("x", c.x) || !r.Float("y", c.y)) return false;
        replay.checkpoints.push_back(c);
        return true;
    }
    RunControls c;
    if (!r.Bool("thrust", c.thrust) || !r.Bool("left", c.left) || !r.Bool("right", c.right) ||
        !r.Float("stick", c.stickDelta) || !r.Bool("slowMotion", c.slowMotion) || !r.Bool("shockWave", c.shockWave))
        return false;
    // These two may be absent, and then keep the default from RunControls. When present they must
    // still be booleans.
    if ((line.contains("slowMotionRepeat") && !r.Bool("slowMotionRepeat", c.slowMotionRepeat)) ||
        (line.contains("shockWaveRepeat") && !r.Bool("shockWaveRepeat", c.shockWaveRepeat)))
        return false;
    replay.controls.emplace_back(frame, c);
    return true;
}

}  // namespace

// Json keeps insertion order, so members come out as listed here. A finite float widened to double
// is held exactly and dumped with enough digits to read back as the same value, so fixedDeltaTime
// survives the round trip.
std::string ReplayHeaderLine(const Replay& replay) {
    const ReplayProfile& p = replay.profile;
    Json profile{{"skin", p.skin},
                 {"trail", p.trail},
                 {"stickOn", p.stickOn},
                 {"turnControlsOnRight", p.turnControlsOnRight},
                 {"totalScore", p.totalScore},
                 {"calibrationStep", p.calibrationStep},
                 {"fpsBeforeAdjust", p.fpsBeforeAdjust},
                 {"fixedDeltaTime", static_cast<double>(p.fixedDeltaTime)},
                 {"tutorialHand", p.tutorialHand}};
    Json line{{"replay", kMagic},
              {"version", replay.version},
              {"fairIndex", replay.fairIndex},
              {"seed", replay.seed},
              {"profile", profile}};
    return line.dump();
}

std::string ReplayControlsLine(int64_t frame, const RunControls& c) {
    Json line{{"f", frame},          {"thrust", c.thrust},
              {"left", c.left},      {"right", c.right},
              {"stick", static_cast<double>(c.stickDelta)},
              {"slowMotion", c.slowMotion}, {"shockWave", c.shockWave}};
    if (c.slowMotionRepeat) line["slowMotionRepeat"] = true;
    if (c.shockWaveRepeat) line["shockWaveRepeat"] = true;
    return line.dump();
}

std::string ReplayPauseLine(int64_t frame, const ReplayPause& pause) {
    Json line{{"f", frame}, {"timeStopped", pause.timeStopped}, {"paused", pause.paused}};
    return line.dump();
}

// The range is not checked here, yet ReadEntry accepts only steps from 0 to 1.
std::string ReplayStepLine(int64_t frame, double step) {
    Json line{{"f", frame}, {"dt", step}};
    return line.dump();
}

std::string ReplayCheckpointLine(const ReplayCheckpoint& c) {
    Json line{{"f", c.frame}, {"score", c.score}, {"x", static_cast<double>(c.x)}, {"y", static_cast<double>(c.y)}};
    return line.dump();
}

// The cause must be valid UTF-8, because dump throws on other bytes.
std::string ReplayEndLine(const ReplayEnd& e) {
    Json end{{"score", e.score}, {"time", static_cast<double>(e.time)}, {"cause", e.cause}};
    Json line{{"f", e.frame}, {"end", end}};
    return line.dump();
}

std::optional<Replay> ParseReplay(const std::string& text, std::string& error) {
    if (text.empty()) {
        error = "it is empty";
        return std::nullopt;
    }
    Replay replay;
    int64_t lastFrame = 0;
    size_t number = 0, at = 0;
    bool header = false;
    while (at < text.size()) {
        size_t eol = text.find('\n', at);
        // A last line without a newline is read too: eol becomes the text's size, and at then
        // passes the end and stops the loop.
        if (eol == std::string::npos) eol = text.size();
        const std::string_view raw(text.data() + at, eol - at);
        at = eol + 1;
        ++number;
        // Skipped after counting, so the numbers in error messages match the file's own lines.
        if (raw.empty()) continue;
        std::string why;
        if (replay.end) why = "it goes on after the run's end";
        else if (raw.size() > kMaxLine) why = "the line is longer than " + std::to_string(kMaxLine) + " bytes";
        if (why.empty()) {
            // Bad JSON, invalid UTF-8 included, comes back discarded rather than thrown.
            const nlohmann::json line = nlohmann::json::parse(raw, nullptr, false);
            if (line.is_discarded()) why = "the line is not JSON (or not UTF-8)";
            else if (!line.is_object()) why = "the line is not a JSON object";
            else if (!header) header = ReadHeader(line, replay, why);
            else ReadEntry(line, replay, lastFrame, why);
        }
        // The readers' success is judged by why alone, and ReadEntry's result is dropped. Each
        // failure path in them has to set why, or the bad line would pass unnoticed.
        if (!why.empty()) {
            error = number == 1 && !header ? why : "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
    }
    // Reached by text made up of newlines only, such as "\n\n", which is not empty but holds no
    // line to parse.
    if (!header) {
        error = "it holds no replay";
        return std::nullopt;
    }
    if (!replay.end) {
        error = "it ends before the run does (the recording was cut short)";
        return std::nullopt;
    }
    return replay;
}

std::optional<Replay> ReadReplay(const std::filesystem::path& path, std::string& error) {
    Engine::FileRead file = Engine::ReadFile(path, Replay::kMaxBytes);
    if (!file.ok()) {
        error = file.reason;
        return std::nullopt;
    }
    return ParseReplay(file.text, error);
}

}  // namespace Velorin
