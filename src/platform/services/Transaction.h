#pragma once
// A completed purchase as the purchase store reports it. It stays unfinished (and is replayed to
// the receivers on the next start) until the game calls PurchaseStore::FinishTransaction.
#include <string>

namespace sb {

struct Transaction {
    std::string transactionId;
    std::string productId;
    int quantity = 1;
};

}  // namespace sb
