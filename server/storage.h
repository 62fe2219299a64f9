#pragma once
// Where the backend keeps everything: the JSON tree as leaves, board entries, accounts, cup awards and
// messages. One small interface so that another database can take SQLite's place; every method returns
// false on a storage failure (the caller then rolls back and answers an internal error).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/board.h"

namespace Server {

// One scalar of the JSON tree: its "/"-separated path and its JSON text.
struct Leaf {
    std::string path;
    std::string json;
};

struct StoredEntry {
    BoardId board;
    BoardEntry entry;
};

struct Account {
    std::string uid;
    std::string displayName;
    int64_t createdMs = 0;
    std::vector<std::pair<std::string, std::string>> providers;  // provider -> subject
};

// One place of a finished day's or week's board.
struct Award {
    BoardKind kind = BoardKind::Daily;  // Daily or Weekly
    int64_t period = 0;                 // the UTC day or week
    int32_t place = 0;                  // 0 gold, 1 silver, 2 bronze
    int32_t season = 0;
    std::string uid;
    int64_t score = 0;
    double time = 0;
    int32_t sid = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    virtual bool Begin() = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;

    // Visits the leaf at path and every leaf below it, in path order ("" is the whole tree), until visit
    // returns false.
    virtual bool ForEachLeaf(const std::string& path, const std::function<bool(const Leaf&)>& visit) = 0;
    // The same leaves, collected.
    bool ReadTree(const std::string& path, std::vector<Leaf>& out) {
        return ForEachLeaf(path, [&](const Leaf& leaf) {
            out.push_back(leaf);
            return true;
        });
    }
    // Removes the leaf at path and every leaf below it.
    virtual bool DeleteTree(const std::string& path) = 0;
    // Removes the leaf at path only (a scalar that a write below it replaces).
    virtual bool DeleteLeaf(const std::string& path) = 0;
    virtual bool PutLeaf(const std::string& path, const std::string& json) = 0;

    virtual bool PutEntry(const StoredEntry& entry) = 0;
    virtual bool DeleteEntry(const BoardId& board, const std::string& uid) = 0;
    virtual bool DeleteBoard(const BoardId& board) = 0;
    virtual bool ForEachEntry(const std::function<void(const StoredEntry&)>& visit) = 0;

    virtual bool PutAccount(const Account& account) = 0;  // id, name and creation time
    virtual bool GetAccount(const std::string& uid, std::optional<Account>& out) = 0;  // with its providers
    virtual bool DeleteAccount(const std::string& uid) = 0;  // with its providers and refresh tokens
    virtual bool LinkProvider(const std::string& uid, const std::string& provider, const std::string& subject) = 0;
    virtual bool UnlinkProvider(const std::string& uid, const std::string& provider) = 0;
    virtual bool FindByProvider(const std::string& provider, const std::string& subject,
                                std::optional<std::string>& uid) = 0;
    virtual bool PutRefreshToken(const std::string& hash, const std::string& uid, int64_t createdMs) = 0;
    virtual bool FindRefreshToken(const std::string& hash, std::optional<std::string>& uid) = 0;

    // Keeps an award; false only on failure (an award already kept for that place stays as it was).
    virtual bool PutAward(const Award& award) = 0;
    // Every award of a kind, ordered by period and place; period < 0 is every period.
    virtual bool Awards(BoardKind kind, int64_t period, std::vector<Award>& out) = 0;
    // The first period that has awards of the kind; none when there are none.
    virtual bool FirstAwardPeriod(BoardKind kind, std::optional<int64_t>& out) = 0;
    virtual bool DeleteAwardsOf(const std::string& uid) = 0;

    virtual bool QueueMessage(const std::string& uid, const std::string& json, int64_t createdMs) = 0;
};

}  // namespace Server
