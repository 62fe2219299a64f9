#pragma once
// The embedded store's record of payments, kept in the player's data folder ("purchases.json"):
//   {"format": 1, "transactions": [{"id": "EMB-...", "product": "gems5000", "type": "consumable",
//     "state": "pending" | "complete", "purchasedAt": <seconds since 1970>, "receipt": "<JSON text>"}]}
// A transaction is written as pending before the game hears of it and becomes complete when the game
// confirms it, so a stop in between delivers it again and never twice. A file that is not such a record
// is moved aside whole and the book starts empty: nothing in it is credited again.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_folder/data_file.h"
#include "platform/purchases/purchase_service.h"

namespace Platform {

struct Transaction {
    enum class State { Pending, Complete };
    std::string id;
    std::string product;
    ProductType type = ProductType::Consumable;
    State state = State::Pending;
    int64_t purchasedAt = 0;
    std::string receipt;
};

class ReceiptBook {
public:
    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr size_t kKeptConsumed = 200;  // completed consumables remembered, newest first

    explicit ReceiptBook(std::filesystem::path file);

    enum class Opened { Empty, Read, Damaged, Unreadable };
    // Reads the file (once); Damaged and Unreadable are logged (see DataFile).
    Opened Open();
    const std::filesystem::path& asidePath() const { return file_.asidePath(); }

    const std::vector<Transaction>& transactions() const { return transactions_; }
    // The pending transaction of a product, or null.
    const Transaction* PendingOf(const std::string& product) const;
    // A non-consumable's transaction (pending or complete), or null.
    const Transaction* OwnedOf(const std::string& product) const;

    // Adds a transaction and writes the file; false (and not added) when it could not be written.
    bool Record(Transaction transaction);
    // Marks a pending transaction complete and writes the file; false when there is none or writing failed
    // (it stays complete for this run).
    bool Complete(const std::string& transactionId);

private:
    bool Save();

    DataFile file_;
    std::vector<Transaction> transactions_;
};

}  // namespace Platform
