/*
 * Holds the boards by id and records, before each change, what stood there. An undo record is
 * either one account's former entry or a whole board moved out of the map, and Rollback replays
 * them until the last Commit or Rollback is reached. Load leaves no record.
 */
#include "server/boards.h"

namespace Server {

const Board* Boards::Find(const BoardId& id) const {
    auto it = boards_.find(id);
    return it == boards_.end() || it->second.Size() == 0 ? nullptr : &it->second;
}

std::vector<BoardId> Boards::Ids(BoardKind kind) const {
    std::vector<BoardId> out;
    // Ids sort by kind first, so the lowest season with an empty scope starts the kind's run.
    for (auto it = boards_.lower_bound(BoardId{kind, INT32_MIN, {}}); it != boards_.end() && it->first.kind == kind; ++it)
        if (it->second.Size() > 0) out.push_back(it->first);
    return out;
}

void Boards::Put(const BoardId& id, const BoardEntry& entry) {
    Board& board = boards_[id];
    const BoardEntry* before = board.Find(entry.key.uid);
    // The former entry is copied before Put replaces it; an empty one tells Rollback to remove the
    // account.
    undo_.push_back(EntryUndo{id, entry.key.uid, before ? std::optional<BoardEntry>(*before) : std::nullopt});
    board.Put(entry);
}

void Boards::Remove(const BoardId& id, const std::string& uid) {
    auto it = boards_.find(id);
    if (it == boards_.end()) return;
    const BoardEntry* before = it->second.Find(uid);
    if (!before) return;
    undo_.push_back(EntryUndo{id, uid, *before});
    it->second.Remove(uid);
    if (it->second.Size() == 0) boards_.erase(it);
}

void Boards::RemoveBoard(const BoardId& id) {
    auto it = boards_.find(id);
    if (it == boards_.end()) return;
    undo_.push_back(BoardUndo{id, std::move(it->second)});
    boards_.erase(it);
}

std::vector<BoardId> Boards::RemoveEverywhere(const std::string& uid) {
    std::vector<BoardId> left;
    // Ids are collected first, because Remove may erase an emptied board from the map being
    // walked.
    for (auto& [id, board] : boards_)
        if (board.Find(uid)) left.push_back(id);
    for (auto& id : left) Remove(id, uid);
    return left;
}

void Boards::Rollback() {
    // Newest first: after an entry went from A to B to C, this restores B and then A.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
        if (auto* entry = std::get_if<EntryUndo>(&*it)) {
            Board& board = boards_[entry->id];
            if (entry->before) board.Put(*entry->before);
            else board.Remove(entry->uid);
            if (board.Size() == 0) boards_.erase(entry->id);
        } else {
            auto& whole = std::get<BoardUndo>(*it);
            boards_[whole.id] = std::move(whole.before);
        }
    }
    undo_.clear();
}

}  // namespace Server
