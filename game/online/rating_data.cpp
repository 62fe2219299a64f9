/*
 * Turns the text of an answer into plain records by parsing it and then reading each object
 * through a Members. Trouble that spoils the whole answer returns nullopt with the reason in
 * report.error; trouble in a single part goes to report.skipped and the rest is returned. Once a
 * Members has met a problem its further reads do nothing, so a reader can make several in a row
 * and test ok() once, but it must do so before using the values.
 */
#include "game/online/rating_data.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json_parse.h"

namespace Velorin::Data {
namespace {

using Json = nlohmann::json;

// Reads members of one object, remembering the first thing wrong ("s" is not a whole number).
class Members {
public:
    // Only a reference to the object is kept, so the JSON must outlive this reader. A value that
    // is not an object is a problem from the start, which stops every later read.
    Members(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) problem_ = where_ + " is not an object";
    }
    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    // A whole number in [low, high]; a missing member leaves value unless required.
    template <class I>
    void Int(const char* key, I& value, bool required, int64_t low = std::numeric_limits<I>::min(),
             int64_t high = std::numeric_limits<I>::max()) {
        const Json* m = Find(key, required);
        if (!m) return;
        double number = m->is_number() ? m->get<double>() : NAN;
        // A float without a fraction counts as whole: 3.0 is read as 3, while 3.5 is refused.
        bool whole = m->is_number_integer() || (m->is_number_float() && std::floor(number) == number);
        // The range is checked before the cast to the field's type: 3000000000 for an int32_t is
        // refused here instead of turning into another number.
        if (!whole || number < static_cast<double>(low) || number > static_cast<double>(high))
            return Fail(key,
                        "is not a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        // Integers skip the double, which cannot hold each whole number above 2^53 exactly.
        value = static_cast<I>(m->is_number_integer() ? m->get<int64_t>() : static_cast<int64_t>(number));
    }
    void Number(const char* key, double& value, bool required, double low = 0) {
        const Json* m = Find(key, required);
        if (!m) return;
        // The type is tested first because get<double>() throws on a value that is not a number.
        // The default low of 0 refuses negative times.
        if (!m->is_number() || !std::isfinite(m->get<double>()) || m->get<double>() < low)
            return Fail(key, "is not a number of at least " + std::to_string(low));
        value = m->get<double>();
    }
    void Text(const char* key, std::string& value, bool required) {
        const Json* m = Find(key, required);
        if (!m) return;
        if (!m->is_string()) return Fail(key, "is not a text");
        value = m->get<std::string>();
    }
    // The member when present and not null; a required one that is missing is a problem.
    const Json* Find(const char* key, bool required) {
        if (!ok()) return nullptr;
        auto it = object_.find(key);
        // An explicit null is treated as absent: an optional member keeps its default, a required
        // one is reported.
        if (it == object_.end() || it->is_null()) {
            if (required) Fail(key, "is missing");
            return nullptr;
        }
        // Points into the parsed JSON and is valid only as long as that lives.
        return &*it;
    }

private:
    void Fail(const char* key, const std::string& why) {
        if (problem_.empty()) problem_ = where_ + " \"" + key + "\" " + why;
    }
    const Json& object_;
    std::string where_;
    std::string problem_;
};

// Says why nothing could be read, and reads nothing.
std::nullopt_t Refuse(std::string& why, std::string what) {
    why = std::move(what);
    return std::nullopt;
}

// The answer's JSON, or a discarded value with the reason in the report.
Json Parse(std::string_view json, ReadReport& report) {
    std::string why;
    Json value = Engine::ParseJson(json, &why);
    if (value.is_discarded()) report.error = "the answer is not JSON: " + why;
    return value;
}

std::optional<RatingLeaderData> ReadLeader(const Json& value, const std::string& where,
                                           std::string& problem) {
    Members m(value, where);
    RatingLeaderData leader;
    m.Text("pid", leader.playerId, true);
    // Text accepts an empty string, so that case needs its own test. ok() goes first to let a
    // missing "pid" be reported as missing.
    if (m.ok() && leader.playerId.empty()) return Refuse(problem, where + " has an empty \"pid\"");
    m.Int("s", leader.score, false, 0);
    m.Number("t", leader.time, false);
    m.Int("g", leader.gold, false, 0);
    m.Int("b", leader.bronze, false, 0);
    m.Int("sid", leader.skinId, false);
    if (!m.ok()) return Refuse(problem, m.problem());
    return leader;
}

}  // namespace

bool IsCountryBoard(std::string_view code) {
    if (code == "International") return true;
    // The size is tested before the letters are indexed. "FR" passes; "fr" and "FRA" do not.
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

std::optional<LeaderboardPortion> ReadLeaderboardPortion(std::string_view json, ReadReport& report) {
    Json root = Parse(json, report);
    if (root.is_discarded()) return std::nullopt;
    Members m(root, "the portion");
    LeaderboardPortion portion;
    m.Int("beginIndex", portion.beginIndex, true, 0);
    // The end may be -1 because an empty window at the start of a board has begin 0 and end -1.
    m.Int("endIndex", portion.endIndex, true, -1);
    m.Int("totalSize", portion.totalSize, true, 0);
    int32_t shown = 0;
    // Looked for first to tell an absent portion, which leaves the optional unset, from portion 0.
    if (m.Find("portion", false)) {
        m.Int("portion", shown, false, 0);
        portion.portion = shown;
    }
    const Json* list = m.Find("list", true);
    // ok() guards the pointer: list is null only when a problem has been noted, and the next line
    // then returns it.
    if (m.ok() && !list->is_array()) return Refuse(report.error, "the portion \"list\" is not a list");
    if (!m.ok()) return Refuse(report.error, m.problem());
    // An end one below the begin is an empty window: begin 20 with end 19 passes, with end 18 it
    // is refused.
    if (portion.endIndex < portion.beginIndex - 1)
        return Refuse(report.error, "the portion ends before it begins");

    for (size_t i = 0; i < list->size(); ++i) {
        const Json& value = (*list)[i];
        LeaderboardPortion::Entry entry;
        // A null entry is no error: it keeps the default kind, Link.
        if (!value.is_null()) {
            std::string problem;
            if (auto leader = ReadLeader(value, "entry " + std::to_string(i), problem)) {
                entry.kind = LeaderboardPortion::Entry::Kind::Leader;
                entry.leader = std::move(*leader);
            } else {
                // The broken entry is still added below, so the entries after it keep their
                // positions.
                entry.kind = LeaderboardPortion::Entry::Kind::Broken;
                report.skipped.push_back(problem);
            }
        }
        portion.list.push_back(std::move(entry));
    }

    // A broken player part is only reported; the list that was read is still returned.
    if (const Json* player = m.Find("player", false)) {
        Members p(*player, "the player");
        LeaderboardPortion::Player own;
        p.Int("index", own.index, true, 0);
        p.Int("portion", own.portion, true, 0);
        std::string problem;
        const Json* leader = p.Find("leader", true);
        std::optional<RatingLeaderData> read =
            leader ? ReadLeader(*leader, "the player's leader", problem) : std::nullopt;
        if (p.ok() && read) {
            own.leader = std::move(*read);
            portion.player = std::move(own);
        } else {
            // When p has no problem the fault lay inside the leader, and ReadLeader has put its
            // reason in problem.
            report.skipped.push_back(p.ok() ? problem : p.problem());
        }
    }
    return portion;
}

std::optional<std::vector<CountryInfo>> ReadCountries(std::string_view json, ReadReport& report) {
    Json root = Parse(json, report);
    if (root.is_discarded()) return std::nullopt;
    if (!root.is_array()) return Refuse(report.error, "the countries are not a list");
    std::vector<CountryInfo> countries;
    for (size_t i = 0; i < root.size(); ++i) {
        Members m(root[i], "country " + std::to_string(i));
        CountryInfo info;
        m.Text("name", info.name, true);
        m.Int("size", info.size, true, 0);
        // The name is judged only after both members were read, so a missing name is reported as
        // missing and not as a bad code.
        if (m.ok() && !IsCountryBoard(info.name))
            report.skipped.push_back("country " + std::to_string(i) + " \"" + info.name +
                                     "\" names no country board");
        else if (!m.ok())
            report.skipped.push_back(m.problem());
        else
            countries.push_back(std::move(info));
    }
    return countries;
}

std::optional<DailyAwards> ReadDailyAwards(std::string_view json, ReadReport& report) {
    Json root = Parse(json, report);
    if (root.is_discarded()) return std::nullopt;
    Members m(root, "the awards");
    DailyAwards awards;
    m.Text("date", awards.date, true);
    m.Int("offset", awards.offset, true, 0);
    m.Int("maxOffset", awards.maxOffset, true, 0);
    const Json* pedestal = m.Find("pedestal", false);
    // Tested before pedestal is looked at, since Find also gives null after an earlier problem,
    // not only for an absent pedestal.
    if (!m.ok()) return Refuse(report.error, m.problem());
    if (pedestal && !pedestal->is_array())
        return Refuse(report.error, "the awards \"pedestal\" is not a list");
    if (!pedestal) return awards;
    // Places are positions: without one of them the others would take the wrong cups.
    std::vector<RatingLeaderData> winners;
    for (size_t i = 0; i < pedestal->size(); ++i) {
        std::string problem;
        auto leader = ReadLeader((*pedestal)[i], "place " + std::to_string(i), problem);
        if (!leader) {
            report.skipped.push_back("the pedestal, as " + problem);
            // The winners gathered so far are dropped with the local list: if place 2 is broken,
            // places 0 and 1 are not shown either, but the date and the offsets are.
            return awards;
        }
        winners.push_back(std::move(*leader));
    }
    awards.pedestal = std::move(winners);
    return awards;
}

// A lone record has no neighbours to save, so a single bad member refuses all of it. Only "pid" is
// required.
std::optional<LeaderData> ReadLeaderData(std::string_view json, ReadReport& report) {
    Json root = Parse(json, report);
    if (root.is_discarded()) return std::nullopt;
    Members m(root, "the leader");
    LeaderData leader;
    m.Text("pid", leader.playerId, true);
    m.Text("co", leader.country, false);
    m.Text("n", leader.nickname, false);
    // The field's type sets the upper limit: a time in milliseconds such as 1700000000000 fits the
    // int64_t here but would be refused for an int32_t.
    m.Int("lo", leader.lastOnline, false, 0);
    m.Int("rg", leader.registered, false, 0);
    m.Int("pv", leader.profileViews, false, 0);
    m.Int("s", leader.score, false, 0);
    m.Number("t", leader.time, false);
    if (!m.ok()) return Refuse(report.error, m.problem());
    return leader;
}

}  // namespace Velorin::Data
