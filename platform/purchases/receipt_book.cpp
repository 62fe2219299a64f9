/*
 * Keeps payment transactions in memory and writes the whole list back as JSON after each change.
 * Open comes first, since it replaces the list with the file's content. Record and Complete then
 * change the list and call Save, but differ when writing fails: Record takes its entry out again,
 * Complete keeps the new state.
 */
#include "platform/purchases/receipt_book.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace Platform {
namespace {

using nlohmann::json;

// One missing or mistyped field rejects the entry: a purchasedAt of 1.5 or a type of "other" gives
// nullopt. Id and product must also be non-empty, while an empty receipt is accepted.
std::optional<Transaction> FromJson(const json& j) {
    if (!j.is_object()) return std::nullopt;
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    auto id = text("id"), product = text("product"), type = text("type"), state = text("state"), receipt = text("receipt");
    auto at = j.find("purchasedAt");
    if (!id || id->empty() || !product || product->empty() || !type || !state || !receipt || at == j.end() ||
        !at->is_number_integer())
        return std::nullopt;
    Transaction t{*id, *product, ProductType::Consumable, Transaction::State::Pending, at->get<int64_t>(), *receipt};
    if (*type == "nonConsumable") t.type = ProductType::NonConsumable;
    else if (*type != "consumable") return std::nullopt;
    if (*state == "complete") t.state = Transaction::State::Complete;
    else if (*state != "pending") return std::nullopt;
    return t;
}

json ToJson(const Transaction& t) {
    return {{"id", t.id},
            {"product", t.product},
            {"type", t.type == ProductType::NonConsumable ? "nonConsumable" : "consumable"},
            {"state", t.state == Transaction::State::Complete ? "complete" : "pending"},
            {"purchasedAt", t.purchasedAt},
            {"receipt", t.receipt}};
}

// A completed non-consumable is left out because its entry is what OwnedOf finds; trimming it
// would lose the ownership.
bool Consumed(const Transaction& t) {
    return t.type == ProductType::Consumable && t.state == Transaction::State::Complete;
}

}  // namespace

ReceiptBook::ReceiptBook(std::filesystem::path file) : file_(std::move(file), "[Store]", kMaxFileBytes) {}

ReceiptBook::Opened ReceiptBook::Open() {
    // Cleared up front, so every result other than Read leaves an empty book.
    transactions_.clear();
    json doc;
    switch (file_.Read(doc)) {
        case DataFile::Found::Nothing: return Opened::Empty;
        case DataFile::Found::Damaged: return Opened::Damaged;
        case DataFile::Found::Unreadable: return Opened::Unreadable;
        case DataFile::Found::Json: break;
    }
    std::vector<Transaction> read;
    // The object test must come first, because value() throws on any other JSON type. A missing
    // format reads as null and does not equal 1.
    bool good = doc.is_object() && doc.value("format", json()) == json(1) && doc.contains("transactions") &&
                doc["transactions"].is_array();
    for (const json& entry : good ? doc["transactions"] : json::array()) {
        auto t = FromJson(entry);
        if (!t) {
            good = false;
            break;
        }
        read.push_back(std::move(*t));
    }
    if (!good) {
        // Trusting part of a damaged record could credit a purchase twice: none of it is used.
        file_.KeepAside("it is not a record of purchases");
        return Opened::Damaged;
    }
    transactions_ = std::move(read);
    return Opened::Read;
}

// The earliest recorded match wins. The pointer leads into the vector, so Open, Record or Complete
// may invalidate it.
const Transaction* ReceiptBook::PendingOf(const std::string& product) const {
    for (const Transaction& t : transactions_)
        if (t.product == product && t.state == Transaction::State::Pending) return &t;
    return nullptr;
}

// State is not checked: a non-consumable still pending already counts as owned.
const Transaction* ReceiptBook::OwnedOf(const std::string& product) const {
    for (const Transaction& t : transactions_)
        if (t.product == product && t.type == ProductType::NonConsumable) return &t;
    return nullptr;
}

bool ReceiptBook::Record(Transaction transaction) {
    transactions_.push_back(std::move(transaction));
    if (Save()) return true;
    // Save trims from the front, so the new entry is still the last one here.
    transactions_.pop_back();
    return false;
}

bool ReceiptBook::Complete(const std::string& transactionId) {
    // Only a pending entry matches, so completing the same id twice returns false the second time.
    auto it = std::find_if(transactions_.begin(), transactions_.end(), [&](const Transaction& t) {
        return t.id == transactionId && t.state == Transaction::State::Pending;
    });
    if (it == transactions_.end()) return false;
    // Complete in this run even if the file cannot say so: only a new start would deliver it again.
    it->state = Transaction::State::Complete;
    return Save();
}

bool ReceiptBook::Save() {
    // Completed consumables are only history: the oldest beyond the limit are forgotten.
    size_t consumed = std::count_if(transactions_.begin(), transactions_.end(), Consumed);
    // Age is the position in the list, not purchasedAt. With 203 completed consumables the first
    // three go; pending entries and non-consumables are stepped over.
    for (auto it = transactions_.begin(); consumed > kKeptConsumed && it != transactions_.end();) {
        if (Consumed(*it)) {
            it = transactions_.erase(it);
            --consumed;
        } else {
            ++it;
        }
    }
    json list = json::array();
    for (const Transaction& t : transactions_) list.push_back(ToJson(t));
    return file_.Write({{"format", 1}, {"transactions", list}});
}

}  // namespace Platform
