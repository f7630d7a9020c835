/*
 * Turns what the store delivers into short journal lines that tests compare as text, and runs a
 * test's code from inside a frame. The registration at the end connects the message names to the
 * methods, and a probe without a journal ignores the store's messages.
 */
#include <string>

#include "ServiceTestKit.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

void ServiceProbe::Update() {
    if (!onUpdate) return;
    // Moved out before the call, so the callback runs once and may set a new onUpdate for a later
    // frame. The explicit null is needed because a moved-from std::function has no specified
    // content.
    auto run = std::move(onUpdate);
    onUpdate = nullptr;
    run(*this);
}

void ServiceProbe::ProductReceived(const Product& p) {
    if (journal) journal->push_back("product " + p.id);
}

void ServiceProbe::PurchaseSucceeded(const Transaction& t) {
    if (journal) {
        journal->push_back("succeeded " + t.transactionId + " " + t.productId + " " +
                           std::to_string(t.quantity));
    }
}

void ServiceProbe::PurchaseFailed(const std::string& error) {
    if (journal) journal->push_back("failed " + error);
}

void ServiceProbe::PurchaseCancelled(const std::string& error) {
    if (journal) journal->push_back("cancelled " + error);
}

SB_REGISTER_COMPONENT(ServiceProbe) {
    t.Update(&ServiceProbe::Update);
    t.Method("OnProductReceived", &ServiceProbe::ProductReceived);
    t.Method("OnPurchaseSucceeded", &ServiceProbe::PurchaseSucceeded);
    t.Method("OnPurchaseFailed", &ServiceProbe::PurchaseFailed);
    t.Method("OnPurchaseCancelled", &ServiceProbe::PurchaseCancelled);
}

}  // namespace sb
