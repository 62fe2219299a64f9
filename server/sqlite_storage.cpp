#include "server/sqlite_storage.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <string_view>

namespace Server {
namespace {

// Each entry brings the schema from its index to the next version. Append only: a shipped step never
// changes.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE tree (path TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE entries (kind TEXT NOT NULL, season INTEGER NOT NULL, scope TEXT NOT NULL, uid TEXT NOT NULL,
  k1 INTEGER NOT NULL, k2 INTEGER NOT NULL, k3 INTEGER NOT NULL, time REAL NOT NULL, sid INTEGER NOT NULL,
  PRIMARY KEY (kind, season, scope, uid)) WITHOUT ROWID;
CREATE TABLE accounts (uid TEXT PRIMARY KEY NOT NULL, display_name TEXT NOT NULL, created_ms INTEGER NOT NULL)
  WITHOUT ROWID;
CREATE TABLE providers (provider TEXT NOT NULL, subject TEXT NOT NULL, uid TEXT NOT NULL,
  PRIMARY KEY (provider, subject)) WITHOUT ROWID;
CREATE INDEX providers_by_uid ON providers(uid);
CREATE TABLE refresh_tokens (hash TEXT PRIMARY KEY NOT NULL, uid TEXT NOT NULL, created_ms INTEGER NOT NULL)
  WITHOUT ROWID;
CREATE INDEX refresh_tokens_by_uid ON refresh_tokens(uid);
CREATE TABLE awards (kind TEXT NOT NULL, period INTEGER NOT NULL, place INTEGER NOT NULL, season INTEGER NOT NULL,
  uid TEXT NOT NULL, score INTEGER NOT NULL, time REAL NOT NULL, sid INTEGER NOT NULL,
  PRIMARY KEY (kind, period, place)) WITHOUT ROWID;
CREATE INDEX awards_by_uid ON awards(uid);
CREATE TABLE outbox (id INTEGER PRIMARY KEY, uid TEXT NOT NULL, body TEXT NOT NULL, created_ms INTEGER NOT NULL);
)sql",
};
constexpr int kVersion = static_cast<int>(std::size(kMigrations));

// The values index both kSql and statements_, so a new query goes at the same position here and in
// kSql. kQueryCount stays last because it sizes both arrays.
enum Query {
    kBegin, kCommit, kRollback,
    kReadAll, kReadTree, kDeleteAll, kDeleteTree, kDeleteLeaf, kPutLeaf,
    kPutEntry, kDeleteEntry, kDeleteBoard, kAllEntries,
    kPutAccount, kGetAccount, kProvidersOf, kDeleteAccount, kDeleteProvidersOf, kDeleteTokensOf,
    kLinkProvider, kUnlinkProvider, kFindByProvider, kPutToken, kFindToken,
    kPutAward, kAwardsOfPeriod, kAwardsOfKind, kFirstAwardPeriod, kDeleteAwardsOf,
    kQueueMessage,
    kQueryCount
};

// The compiler rejects too many strings, but not two that are swapped or too few, which would
// leave null pointers at the end.
constexpr std::array<const char*, kQueryCount> kSql = {
    "BEGIN IMMEDIATE", "COMMIT", "ROLLBACK",
    "SELECT path, value FROM tree ORDER BY path",
    "SELECT path, value FROM tree WHERE path = ?1 OR (path > ?2 AND path < ?3) ORDER BY path",
    "DELETE FROM tree",
    "DELETE FROM tree WHERE path = ?1 OR (path > ?2 AND path < ?3)",
    "DELETE FROM tree WHERE path = ?1",
    "INSERT OR REPLACE INTO tree (path, value) VALUES (?1, ?2)",
    "INSERT OR REPLACE INTO entries (kind, season, scope, uid, k1, k2, k3, time, sid) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
    "DELETE FROM entries WHERE kind = ?1 AND season = ?2 AND scope = ?3 AND uid = ?4",
    "DELETE FROM entries WHERE kind = ?1 AND season = ?2 AND scope = ?3",
    "SELECT kind, season, scope, uid, k1, k2, k3, time, sid FROM entries",
    "INSERT OR REPLACE INTO accounts (uid, display_name, created_ms) VALUES (?1, ?2, ?3)",
    "SELECT display_name, created_ms FROM accounts WHERE uid = ?1",
    "SELECT provider, subject FROM providers WHERE uid = ?1 ORDER BY provider",
    "DELETE FROM accounts WHERE uid = ?1",
    "DELETE FROM providers WHERE uid = ?1",
    "DELETE FROM refresh_tokens WHERE uid = ?1",
    "INSERT INTO providers (provider, subject, uid) VALUES (?1, ?2, ?3)",
    "DELETE FROM providers WHERE uid = ?1 AND provider = ?2",
    "SELECT uid FROM providers WHERE provider = ?1 AND subject = ?2",
    "INSERT INTO refresh_tokens (hash, uid, created_ms) VALUES (?1, ?2, ?3)",
    "SELECT uid FROM refresh_tokens WHERE hash = ?1",
    "INSERT OR IGNORE INTO awards (kind, period, place, season, uid, score, time, sid) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
    "SELECT kind, period, place, season, uid, score, time, sid FROM awards WHERE kind = ?1 AND period = ?2 "
    "ORDER BY place",
    "SELECT kind, period, place, season, uid, score, time, sid FROM awards WHERE kind = ?1 ORDER BY period, place",
    "SELECT MIN(period) FROM awards WHERE kind = ?1",
    "DELETE FROM awards WHERE uid = ?1",
    "INSERT INTO outbox (uid, body, created_ms) VALUES (?1, ?2, ?3)",
};

// A prepared statement in use: binds, steps and resets itself when done.
class Use {
public:
    // Borrows the statement, which SqliteStorage owns. A statement has one cursor and one set of
    // bindings, so two Use objects must not hold the same one at once: the inner destructor would
    // reset the outer loop.
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        // sqlite3_reset keeps the bindings, and they point into the caller's strings, so they are
        // cleared as well. The reset also ends a read that stopped before its last row.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    // Parameters count from 1, result columns from 0. SQLITE_STATIC makes SQLite keep the pointer
    // instead of copying, so the bytes of v must stay unchanged until the last step.
    Use& Text(int i, std::string_view v) {
        ok_ &= sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC) == SQLITE_OK;
        return *this;
    }
    Use& Int(int i, int64_t v) {
        ok_ &= sqlite3_bind_int64(s_, i, v) == SQLITE_OK;
        return *this;
    }
    Use& Real(int i, double v) {
        ok_ &= sqlite3_bind_double(s_, i, v) == SQLITE_OK;
        return *this;
    }
    // Runs a statement without rows.
    bool Run() { return ok_ && sqlite3_step(s_) == SQLITE_DONE; }
    // Steps to the next row; false at the end or on failure (failed() tells which).
    bool Next() {
        if (!ok_) return false;
        int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        ok_ = rc == SQLITE_DONE;
        return false;
    }
    bool failed() const { return !ok_; }
    std::string TextAt(int c) const {
        // The text is fetched before its length because sqlite3_column_text may convert the value.
        // It is copied since the pointer ends with the next step or reset. NULL becomes an empty
        // string.
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, c))) : std::string();
    }
    int64_t IntAt(int c) const { return sqlite3_column_int64(s_, c); }
    bool IsNull(int c) const { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
    double RealAt(int c) const { return sqlite3_column_double(s_, c); }

private:
    sqlite3_stmt* s_;
    bool ok_ = true;
};

// The range of paths strictly below path: (path + "/", path + "0"), '0' being the byte after '/'.
std::pair<std::string, std::string> Below(const std::string& path) { return {path + "/", path + "0"}; }

// Owns the connection and the prepared statements. The connection is opened without SQLite's own
// mutex, so callers must not use one object from two threads at the same time.
class SqliteStorage : public Storage {
public:
    // Finalizes first, because sqlite3_close refuses a connection that still has statements. Null
    // statements are allowed, so this also cleans up after an Open that stopped halfway.
    ~SqliteStorage() override {
        for (auto* s : statements_) sqlite3_finalize(s);
        if (db_) sqlite3_close(db_);
    }

    bool Open(const SqliteOptions& options, std::string& error) {
        if (options.path != ":memory:") {
            struct stat st {};
            // A path that stat cannot find passes, since SQLite creates the file.
            if (stat(options.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
                error = "not a regular file";
                return false;
            }
        }
        int rc = sqlite3_open_v2(options.path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) return Fail(error);
        sqlite3_extended_result_codes(db_, 1);
        // One backend per file: the exclusive lock is taken by the first write below and kept.
        if (!Exec("PRAGMA locking_mode = EXCLUSIVE", error)) return false;
        if (!Exec("PRAGMA journal_mode = WAL", error)) return false;
        // Set before the transaction starts, as SQLite does not change synchronous inside one.
        if (!Exec(options.fullSync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL", error))
            return false;
        // Takes the write lock even when no migration is due, so a second backend is turned away
        // here and not at its first write.
        if (!Exec("BEGIN EXCLUSIVE", error)) return false;
        if (!Migrate(error)) {
            // SQLite's table changes are transactional, so this also undoes the steps that
            // succeeded. Exec writes error only when it fails, so the reason from Migrate outlasts
            // a rollback that works.
            Exec("ROLLBACK", error);
            return false;
        }
        if (!Exec("COMMIT", error)) return false;
        // Preparing checks the SQL against the tables, so it has to follow the migrations.
        for (size_t i = 0; i < kSql.size(); ++i) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
                return Fail(error);
            statements_[i] = s;
        }
        return true;
    }

    // BEGIN IMMEDIATE takes the write lock now, not at the first write. Transactions do not nest:
    // a second Begin before Commit or Rollback returns false.
    bool Begin() override { return Use(statements_[kBegin]).Run(); }
    bool Commit() override { return Use(statements_[kCommit]).Run(); }
    void Rollback() override {
        // Autocommit is off only inside a transaction. SQLite ends one by itself after some
        // errors, such as a full disk, and a ROLLBACK would then be an error.
        if (!sqlite3_get_autocommit(db_)) Use(statements_[kRollback]).Run();
    }

    bool ForEachLeaf(const std::string& path, const std::function<bool(const Leaf&)>& visit) override {
        Use q(statements_[path.empty() ? kReadAll : kReadTree]);
        auto [from, to] = Below(path);
        // For "a/b" the range runs from "a/b/" to "a/b0": it takes "a/b/c" but neither "a/bc" nor
        // "a/b-x", which a plain prefix test would let in. visit must not call ForEachLeaf for
        // another subtree, as that uses the same statement.
        if (!path.empty()) q.Text(1, path).Text(2, from).Text(3, to);
        while (q.Next())
            if (!visit(Leaf{q.TextAt(0), q.TextAt(1)})) break;
        return !q.failed();
    }
    bool DeleteTree(const std::string& path) override {
        // An empty path would give the range "/" to "0", which misses ordinary paths, so the whole
        // tree has its own statement.
        if (path.empty()) return Use(statements_[kDeleteAll]).Run();
        auto [from, to] = Below(path);
        return Use(statements_[kDeleteTree]).Text(1, path).Text(2, from).Text(3, to).Run();
    }
    bool DeleteLeaf(const std::string& path) override { return Use(statements_[kDeleteLeaf]).Text(1, path).Run(); }
    bool PutLeaf(const std::string& path, const std::string& json) override {
        return Use(statements_[kPutLeaf]).Text(1, path).Text(2, json).Run();
    }

    bool PutEntry(const StoredEntry& e) override {
        const RankKey& k = e.entry.key;
        // BindBoard fills parameters 1 to 3, so the entry's own start at 4. The primary key is
        // board and uid, so a second put replaces the account's entry on that board.
        return BindBoard(Use(statements_[kPutEntry]), e.board)
            .Text(4, k.uid).Int(5, k.k1).Int(6, k.k2).Int(7, k.k3).Real(8, k.time).Int(9, e.entry.sid)
            .Run();
    }
    bool DeleteEntry(const BoardId& board, const std::string& uid) override {
        return BindBoard(Use(statements_[kDeleteEntry]), board).Text(4, uid).Run();
    }
    bool DeleteBoard(const BoardId& board) override { return BindBoard(Use(statements_[kDeleteBoard]), board).Run(); }
    bool ForEachEntry(const std::function<void(const StoredEntry&)>& visit) override {
        Use q(statements_[kAllEntries]);
        while (q.Next()) {
            auto kind = BoardKindFromName(q.TextAt(0));
            if (!kind) continue;  // a kind this build does not know
            StoredEntry e;
            e.board = BoardId{*kind, static_cast<int32_t>(q.IntAt(1)), q.TextAt(2)};
            e.entry.key = RankKey{q.IntAt(4), q.IntAt(5), q.IntAt(6), q.RealAt(7), q.TextAt(3)};
            e.entry.sid = static_cast<int32_t>(q.IntAt(8));
            visit(e);
        }
        return !q.failed();
    }

    bool PutAccount(const Account& a) override {
        // a.providers is not written; links go through LinkProvider.
        return Use(statements_[kPutAccount]).Text(1, a.uid).Text(2, a.displayName).Int(3, a.createdMs).Run();
    }
    bool GetAccount(const std::string& uid, std::optional<Account>& out) override {
        out.reset();
        {
            Use q(statements_[kGetAccount]);
            q.Text(1, uid);
            if (q.Next()) out = Account{uid, q.TextAt(0), q.IntAt(1), {}};
            if (q.failed()) return false;
        }
        // An unknown uid is no failure: the result is true with out empty.
        if (!out) return true;
        Use q(statements_[kProvidersOf]);
        q.Text(1, uid);
        while (q.Next()) out->providers.emplace_back(q.TextAt(0), q.TextAt(1));
        return !q.failed();
    }
    bool DeleteAccount(const std::string& uid) override {
        // The schema has no foreign keys, so each table is cleared by name. A failure stops the
        // chain with the earlier deletes done, hence the need for a surrounding transaction.
        // Entries, awards and queued messages stay.
        return Use(statements_[kDeleteAccount]).Text(1, uid).Run() &&
               Use(statements_[kDeleteProvidersOf]).Text(1, uid).Run() &&
               Use(statements_[kDeleteTokensOf]).Text(1, uid).Run();
    }
    bool LinkProvider(const std::string& uid, const std::string& provider, const std::string& subject) override {
        // A plain INSERT: a provider and subject that are already linked, even to the same uid,
        // break the primary key and return false.
        return Use(statements_[kLinkProvider]).Text(1, provider).Text(2, subject).Text(3, uid).Run();
    }
    bool UnlinkProvider(const std::string& uid, const std::string& provider) override {
        return Use(statements_[kUnlinkProvider]).Text(1, uid).Text(2, provider).Run();
    }
    bool FindByProvider(const std::string& provider, const std::string& subject,
                        std::optional<std::string>& uid) override {
        uid.reset();
        Use q(statements_[kFindByProvider]);
        q.Text(1, provider).Text(2, subject);
        if (q.Next()) uid = q.TextAt(0);
        return !q.failed();
    }
    bool PutRefreshToken(const std::string& hash, const std::string& uid, int64_t createdMs) override {
        return Use(statements_[kPutToken]).Text(1, hash).Text(2, uid).Int(3, createdMs).Run();
    }
    bool FindRefreshToken(const std::string& hash, std::optional<std::string>& uid) override {
        uid.reset();
        Use q(statements_[kFindToken]);
        q.Text(1, hash);
        if (q.Next()) uid = q.TextAt(0);
        return !q.failed();
    }

    bool PutAward(const Award& a) override {
        // OR IGNORE skips a place already taken and still ends in SQLITE_DONE, so awarding a
        // period twice keeps the first result.
        return Use(statements_[kPutAward])
            .Text(1, BoardKindName(a.kind)).Int(2, a.period).Int(3, a.place).Int(4, a.season).Text(5, a.uid)
            .Int(6, a.score).Real(7, a.time).Int(8, a.sid)
            .Run();
    }
    bool Awards(BoardKind kind, int64_t period, std::vector<Award>& out) override {
        Use q(statements_[period < 0 ? kAwardsOfKind : kAwardsOfPeriod]);
        q.Text(1, BoardKindName(kind));
        // kAwardsOfKind has no ?2, and binding it there would fail and end the query before its
        // first row.
        if (period >= 0) q.Int(2, period);
        while (q.Next())
            out.push_back(Award{kind, q.IntAt(1), static_cast<int32_t>(q.IntAt(2)), static_cast<int32_t>(q.IntAt(3)),
                                q.TextAt(4), q.IntAt(5), q.RealAt(6), static_cast<int32_t>(q.IntAt(7))});
        return !q.failed();
    }
    bool FirstAwardPeriod(BoardKind kind, std::optional<int64_t>& out) override {
        out.reset();
        Use q(statements_[kFirstAwardPeriod]);
        q.Text(1, BoardKindName(kind));
        // MIN over no rows still returns one row, holding NULL, which IntAt would read as period
        // 0.
        if (q.Next() && !q.IsNull(0)) out = q.IntAt(0);
        return !q.failed();
    }
    bool DeleteAwardsOf(const std::string& uid) override {
        return Use(statements_[kDeleteAwardsOf]).Text(1, uid).Run();
    }

    bool QueueMessage(const std::string& uid, const std::string& json, int64_t createdMs) override {
        return Use(statements_[kQueueMessage]).Text(1, uid).Text(2, json).Int(3, createdMs).Run();
    }

private:
    // Returns a reference to the caller's temporary Use, which lives until the end of the full
    // expression, so the chain has to finish with Run in that same statement.
    static Use& BindBoard(Use&& q, const BoardId& b) {
        return q.Text(1, BoardKindName(b.kind)).Int(2, b.season).Text(3, b.scope);
    }

    bool Fail(std::string& error) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    // Runs fixed SQL text (never built from input).
    bool Exec(const char* sql, std::string& error) {
        char* message = nullptr;
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        if (rc == SQLITE_OK) return true;
        error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        // Extended codes carry detail above the low byte: 261, a busy database under recovery,
        // masks to 5, SQLITE_BUSY.
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) error = "in use by another backend (" + error + ")";
        return false;
    }
    bool Migrate(std::string& error) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &s, nullptr) != SQLITE_OK) return Fail(error);
        int version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        if (version < 0) return Fail(error);
        if (version > kVersion) {
            error = "schema version " + std::to_string(version) + " is newer than this build's " +
                    std::to_string(kVersion);
            return false;
        }
        // A new file reads version 0 and runs every step. With kVersion 1 that is kMigrations[0]
        // alone, and a file at 1 runs nothing.
        for (int v = version; v < kVersion; ++v)
            if (!Exec(kMigrations[v], error)) return false;
        // user_version is written in the same transaction as the tables, so a crash cannot leave
        // one without the other.
        if (version != kVersion) {
            // user_version takes no bound parameter; the number is this build's own constant.
            std::string set = "PRAGMA user_version = " + std::to_string(kVersion);
            if (!Exec(set.c_str(), error)) return false;
        }
        return true;
    }

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, kQueryCount> statements_{};
};

}  // namespace

std::unique_ptr<Storage> OpenSqliteStorage(const SqliteOptions& options, std::string& error) {
    auto storage = std::make_unique<SqliteStorage>();
    // On failure the half-opened storage is destroyed on return, which closes the connection.
    if (!storage->Open(options, error)) return nullptr;
    return storage;
}

int SqliteSchemaVersion() { return kVersion; }

}  // namespace Server
