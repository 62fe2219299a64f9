#pragma once
// Every board in memory, kept the same as the storage's entries: changes made during a transaction are
// undone when it rolls back.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "server/board.h"

namespace Server {

class Boards {
public:
    // Null when the board has no entries.
    const Board* Find(const BoardId& id) const;
    // The ids of the boards of a kind that have entries, in id order.
    std::vector<BoardId> Ids(BoardKind kind) const;

    void Put(const BoardId& id, const BoardEntry& entry);
    // Puts an entry read from storage at start (nothing to undo).
    void Load(const BoardId& id, const BoardEntry& entry) { boards_[id].Put(entry); }
    void Remove(const BoardId& id, const std::string& uid);
    void RemoveBoard(const BoardId& id);
    // Removes the account's entries from every board; the boards it left.
    std::vector<BoardId> RemoveEverywhere(const std::string& uid);

    // What the transaction changed stays / is undone.
    void Commit() { undo_.clear(); }
    void Rollback();

private:
    struct EntryUndo {
        BoardId id;
        std::string uid;
        std::optional<BoardEntry> before;
    };
    struct BoardUndo {
        BoardId id;
        Board before;
    };
    std::map<BoardId, Board> boards_;
    std::vector<std::variant<EntryUndo, BoardUndo>> undo_;
};

}  // namespace Server
