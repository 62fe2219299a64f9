// Who may read and write what: every rule tried with the wrong caller, and a refused call changes
// nothing.
#include "tests/server/backend_fixture.h"

namespace Testing {
namespace {

using Server::DbMethod;
using Server::Identity;
using Server::Status;

// Checks the access rules by laying down one small tree as the maintainer, then running tables of
// calls against it, each row pairing a caller with a path or function and the status it must get.
// Reads and function calls are judged on their status, with a few extra checks on what a read
// reveals. The write table is a sequence: accepted rows change the tree that later rows are judged
// against, so moving or dropping a row can change what the following ones should expect.
class RulesTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // The numbers are starting points for the write table: bob's pv of 7 and the session
        // counter of 4 decide which next value counts as one step up. Alice's dc, cmpt and pd are
        // there so that attempts to change or drop them have something to damage.
        json tree = json::parse(R"({
            "players": {
                "alice": {"n": "Alice", "tk": "token-a", "dc": {"g": 1}, "cmpt": true, "pv": 3,
                          "cm": {"m1": {"s": 5, "pd": true}}},
                "bob": {"n": "Bob", "pv": 7, "tk": "token-b"}
            },
            "balance": {"1": {"x": 1}},
            "config": {"flag": true},
            "analytics": {"58": {"sessions": {"1": 4}}, "57": {"sessions": {"1": 1}}},
            "other": {"thing": 1}
        })");
        // Written as the maintainer because a player is refused a put at the root. A fatal failure
        // here makes GoogleTest skip the test body, so no rule is judged against a half-built
        // tree.
        ASSERT_TRUE(Db(maintainer, DbMethod::Put, "", tree).ok());
    }
    // These identities are made directly, without tokens or sign-in, so the tests exercise the
    // rules alone.
    const Identity alice = Identity::Player("alice");
    const Identity bob = Identity::Player("bob");
    const Identity nobody = Identity::Nobody();
};

TEST_F(RulesTest, ReadsShowWhatTheReaderMaySee) {
    struct Case {
        const Identity* who;
        const char* path;
        Status status;
    } cases[] = {
        {&nobody, "players/alice", Status::Ok},  {&bob, "players/alice", Status::Ok},
        {&bob, "players/alice/n", Status::Ok},    {&bob, "players/alice/tk", Status::PermissionDenied},
        {&alice, "players/alice/tk", Status::Ok}, {&alice, "players", Status::PermissionDenied},
        {&alice, "", Status::PermissionDenied},   {&nobody, "balance/1", Status::Ok},
        {&nobody, "balance", Status::Ok},         {&nobody, "config", Status::Ok},
        {&nobody, "analytics/58", Status::Ok},    {&nobody, "analytics/57", Status::PermissionDenied},
        {&nobody, "analytics", Status::PermissionDenied}, {&alice, "other/thing", Status::PermissionDenied},
        {&maintainer, "", Status::Ok},
    };
    // The path is printed with a mismatch because the rows share one line of code; the loop
    // carries on, so one run shows every row that fails.
    for (auto& c : cases) EXPECT_EQ(Get(*c.who, c.path).status, c.status) << c.path;
    // Withholding works in two ways: asking for tk by its own path is refused in the table above,
    // while a read of the whole record succeeds with the key left out.
    EXPECT_FALSE(Get(bob, "players/alice").value.contains("tk")) << "another player's social token is withheld";
    EXPECT_FALSE(Get(nobody, "players/alice").value.contains("tk"));
    EXPECT_EQ(Get(alice, "players/alice").value["tk"], "token-a");
    EXPECT_EQ(Get(bob, "players/alice").value["n"], "Alice");
}

// Follow bob's pv through the rows: 7 to 8 is accepted, then 10 (two steps), 8 (no step) and "9"
// (a string) are refused. A patch to 9 fails while it also carries a name and passes alone.
// Putting {"pv": 10} over the whole record fails although 10 would be the next step, because the
// path is not the counter itself.
TEST_F(RulesTest, WritesObeyTheRulesAndRefusedOnesChangeNothing) {
    struct Case {
        const Identity* who;
        DbMethod method;
        const char* path;
        const char* body;
        Status status;
    } cases[] = {
        // The own record, except the keys only the server writes.
        {&alice, DbMethod::Patch, "players/alice", R"({"n": "A2", "lo": {".sv": "timestamp"}})", Status::Ok},
        {&alice, DbMethod::Put, "players/alice/dc", R"({"g": 9})", Status::PermissionDenied},
        {&alice, DbMethod::Patch, "players/alice", R"({"dc/g": 9})", Status::PermissionDenied},
        {&alice, DbMethod::Put, "players/alice/wc", R"({"g": 1})", Status::PermissionDenied},
        {&alice, DbMethod::Put, "players/alice/cmpt", "false", Status::PermissionDenied},
        {&alice, DbMethod::Put, "players/alice/cm", R"({"m1": {"s": 6}})", Status::PermissionDenied},
        {&alice, DbMethod::Put, "players/alice/cm/m1/pd", "false", Status::PermissionDenied},
        {&alice, DbMethod::Put, "players/alice/cm", R"({"m1": {"s": 6, "pd": true}})", Status::Ok},
        {&alice, DbMethod::Put, "players/alice", R"({"n": "A3"})", Status::PermissionDenied},
        {&alice, DbMethod::Delete, "players/alice", "null", Status::PermissionDenied},
        {&alice, DbMethod::Delete, "players/alice/n", "null", Status::Ok},
        // Another player's record: only its views, by one.
        {&alice, DbMethod::Put, "players/bob/pv", "8", Status::Ok},
        {&alice, DbMethod::Put, "players/bob/pv", "10", Status::PermissionDenied},
        {&alice, DbMethod::Put, "players/bob/pv", "8", Status::PermissionDenied},
        {&alice, DbMethod::Put, "players/bob/pv", R"("9")", Status::PermissionDenied},
        {&alice, DbMethod::Patch, "players/bob", R"({"pv": 9, "n": "Bobby"})", Status::PermissionDenied},
        {&alice, DbMethod::Patch, "players/bob", R"({"pv": 9})", Status::Ok},
        {&alice, DbMethod::Put, "players/bob/n", R"("Bobby")", Status::PermissionDenied},
        {&alice, DbMethod::Delete, "players/bob/pv", "null", Status::PermissionDenied},
        {&alice, DbMethod::Put, "players/bob", R"({"pv": 10})", Status::PermissionDenied},
        {&nobody, DbMethod::Put, "players/bob/pv", "10", Status::Unauthenticated},
        {&nobody, DbMethod::Patch, "players/alice", R"({"n": "x"})", Status::Unauthenticated},
        // Balance and configuration are read-only; everything else is closed.
        {&alice, DbMethod::Put, "balance/1", R"({"x": 2})", Status::PermissionDenied},
        {&alice, DbMethod::Put, "config/flag", "false", Status::PermissionDenied},
        {&alice, DbMethod::Put, "other/thing", "2", Status::PermissionDenied},
        {&alice, DbMethod::Put, "players", R"({"alice": {"n": "x"}})", Status::PermissionDenied},
        {&alice, DbMethod::Put, "", R"({})", Status::PermissionDenied},
        {&alice, DbMethod::Patch, "", R"({"players/alice/n": "ok", "other/thing": 3})", Status::PermissionDenied},
        // Analytics counters only go up by one.
        {&nobody, DbMethod::Put, "analytics/58/sessions/1", "5", Status::Ok},
        {&nobody, DbMethod::Put, "analytics/58/sessions/1", "7", Status::Unauthenticated},
        {&alice, DbMethod::Put, "analytics/58/sessions/1", "7", Status::PermissionDenied},
        {&alice, DbMethod::Put, "analytics/58/fps/60", "1", Status::Ok},
        {&alice, DbMethod::Put, "analytics/58/fps/60", "1.5", Status::PermissionDenied},
        {&alice, DbMethod::Put, "analytics/58/sessions", R"({"1": 6})", Status::PermissionDenied},
        {&alice, DbMethod::Put, "analytics/57/sessions/1", "2", Status::PermissionDenied},
        {&alice, DbMethod::Delete, "analytics/58/fps/60", "null", Status::PermissionDenied},
        // The maintainer writes anything.
        {&maintainer, DbMethod::Put, "balance/2", R"({"x": 3})", Status::Ok},
        {&maintainer, DbMethod::Put, "players/alice/dc/g", "2", Status::Ok},
    };
    for (auto& c : cases) {
        // Taken afresh for each row, since earlier accepted rows have already changed the tree.
        json before = Dump();
        // Each body is parsed, deletes included, which is why those rows carry the text "null"
        // rather than an empty string.
        Answer a = Db(*c.who, c.method, c.path, json::parse(c.body));
        EXPECT_EQ(a.status, c.status) << c.path << " " << c.body << ": " << a.message;
        // The whole tree is compared, not just the path, so a multi-path patch that applied its
        // permitted half before being refused would be caught.
        if (c.status != Status::Ok) EXPECT_EQ(Dump(), before) << "a refused write changed " << c.path;
    }
    json tree = Dump();
    // The sum of the two accepted steps, 7 to 8 to 9.
    EXPECT_EQ(tree["players"]["bob"]["pv"], 9);
    // Alice's attempts to set 9 left the 1 in place; the 2 comes from the maintainer's last row.
    EXPECT_EQ(tree["players"]["alice"]["dc"]["g"], 2);
    EXPECT_EQ(tree["players"]["alice"]["lo"], kNoonMs) << "the server's time replaced the placeholder";
    // Integer keys come back as an array: counter 1 sits in slot 1 and the unused slot 0 is null.
    // The 5 is the single accepted step from 4.
    EXPECT_EQ(tree["analytics"]["58"]["sessions"], json::parse("[null, 5]"));
}

// A service function tells its callers apart: no identity gives Unauthenticated, a player gives
// PermissionDenied, the maintainer gets through. An unknown name is NotFound even for the
// maintainer.
TEST_F(RulesTest, FunctionsRefuseCallersTheyAreNotFor) {
    struct Case {
        const Identity* who;
        const char* function;
        Status status;
    } cases[] = {
        {&nobody, "pushPlayer", Status::Unauthenticated},
        {&nobody, "deletePlayer", Status::Unauthenticated},
        {&alice, "service_GetPlayersNum", Status::PermissionDenied},
        {&nobody, "service_GetPlayersNum", Status::Unauthenticated},
        {&maintainer, "service_GetPlayersNum", Status::Ok},
        {&nobody, "getCountries", Status::Ok},
        {&alice, "noSuchFunction", Status::NotFound},
        {&maintainer, "service_noSuch", Status::NotFound},
    };
    // One argument object serves all rows, as only the status is compared.
    json data = {{"cloudFairIndex", 1}, {"pid", "alice"}};
    for (auto& c : cases) EXPECT_EQ(Call(*c.who, c.function, data).status, c.status) << c.function;
}

}  // namespace
}  // namespace Testing
