#pragma once
// The storage on SQLite: one file (or ":memory:"), write-ahead log, prepared statements only, schema
// versioned by PRAGMA user_version and brought up to date by the migrations in order. The file is
// locked for this process while it is open, so a second backend cannot share it.
#include <memory>
#include <string>

#include "server/storage.h"

namespace Server {

struct SqliteOptions {
    std::string path;  // a file, or ":memory:"
    bool fullSync = false;  // sync on every commit (survives power loss); otherwise at checkpoints only
};

// Null with the reason in error when the file cannot be opened, is no database, is in use by another
// backend or was written by a newer schema.
std::unique_ptr<Storage> OpenSqliteStorage(const SqliteOptions& options, std::string& error);

// The schema version this build writes.
int SqliteSchemaVersion();

}  // namespace Server
