#pragma once
// One board of one season: at most one entry per account, in the board order, with the place of any
// account and the entries at any run of places answered in O(log n).
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/order_index.h"

namespace Server {

enum class BoardKind { Global, Country, Daily, Weekly, Cups };

// "global", "country", "daily", "weekly", "cups".
const char* BoardKindName(BoardKind kind);
std::optional<BoardKind> BoardKindFromName(const std::string& name);

// Which board: its kind, its season and, for country, daily and weekly boards, the country code or the
// number of the UTC day or week as text.
struct BoardId {
    BoardKind kind = BoardKind::Global;
    int32_t season = 0;
    std::string scope;

    bool operator<(const BoardId& o) const {
        if (kind != o.kind) return kind < o.kind;
        if (season != o.season) return season < o.season;
        return scope < o.scope;
    }
    bool operator==(const BoardId& o) const { return kind == o.kind && season == o.season && scope == o.scope; }
};

class Board {
public:
    size_t Size() const { return index_.Size(); }
    const BoardEntry* Find(const std::string& uid) const;
    // The 0-based place of the account, or -1 when it has no entry.
    int64_t PlaceOf(const std::string& uid) const;
    // How many entries of other accounts rank before key.
    size_t PlaceAmongOthers(const RankKey& key) const;
    // Adds the entry or replaces the account's entry.
    void Put(const BoardEntry& entry);
    bool Remove(const std::string& uid);
    // The entries at places [begin, begin + count), as many as exist.
    std::vector<BoardEntry> Window(size_t begin, size_t count) const;
    std::vector<std::string> Uids() const;

private:
    OrderIndex index_;
    std::unordered_map<std::string, RankKey> keys_;  // account -> its entry's key
};

}  // namespace Server
