/*
 * Keeps one ranking in two structures that must agree: an index holding the entries in rank order,
 * and a map from each account to the key its entry has there. Questions about an account go from
 * the map's key to a place, by counting the entries before that key. Put and Remove change both
 * together, so a key in the map is the exact key of an indexed entry.
 */
#include "server/board.h"

namespace Server {

const char* BoardKindName(BoardKind kind) {
    switch (kind) {
        case BoardKind::Global: return "global";
        case BoardKind::Country: return "country";
        case BoardKind::Daily: return "daily";
        case BoardKind::Weekly: return "weekly";
        case BoardKind::Cups: return "cups";
    }
    return "global";
}

std::optional<BoardKind> BoardKindFromName(const std::string& name) {
    for (BoardKind k : {BoardKind::Global, BoardKind::Country, BoardKind::Daily, BoardKind::Weekly, BoardKind::Cups})
        if (name == BoardKindName(k)) return k;
    return std::nullopt;
}

const BoardEntry* Board::Find(const std::string& uid) const {
    auto it = keys_.find(uid);
    if (it == keys_.end()) return nullptr;
    return index_.At(index_.CountBefore(it->second));
}

int64_t Board::PlaceOf(const std::string& uid) const {
    auto it = keys_.find(uid);
    return it == keys_.end() ? -1 : static_cast<int64_t>(index_.CountBefore(it->second));
}

size_t Board::PlaceAmongOthers(const RankKey& key) const {
    size_t before = index_.CountBefore(key);
    auto it = keys_.find(key.uid);
    // The account's own entry is taken off only if it was counted: with 5 entries before key, its
    // own among them, the answer is 4.
    if (it != keys_.end() && RanksBefore(it->second, key)) --before;
    return before;
}

void Board::Put(const BoardEntry& entry) {
    auto [it, added] = keys_.try_emplace(entry.key.uid, entry.key);
    if (!added) {
        // The index finds an entry by its key, so the old one is erased before the map forgets
        // that key; otherwise the account would be listed twice.
        index_.Erase(it->second);
        it->second = entry.key;
    }
    index_.Insert(entry);
}

bool Board::Remove(const std::string& uid) {
    auto it = keys_.find(uid);
    if (it == keys_.end()) return false;
    index_.Erase(it->second);
    keys_.erase(it);
    return true;
}

std::vector<BoardEntry> Board::Window(size_t begin, size_t count) const {
    std::vector<BoardEntry> out;
    // The sizes are unsigned, so a begin past the end is caught before the subtraction could wrap
    // around.
    out.reserve(std::min(count, Size() > begin ? Size() - begin : 0));
    index_.ForRange(begin, count, [&](const BoardEntry& e) { out.push_back(e); });
    return out;
}

std::vector<std::string> Board::Uids() const {
    std::vector<std::string> out;
    out.reserve(keys_.size());
    for (auto& [uid, key] : keys_) out.push_back(uid);
    return out;
}

}  // namespace Server
