#pragma once
// Connects the purchase store to the store event handler on the same object (StoreObject of the
// shop scene): subscribes this object to the store's result messages while enabled and asks for
// the coin packs' product data once at start. The store itself sends "OnProductReceived",
// "OnPurchaseSucceeded", "OnPurchaseFailed" and "OnPurchaseCancelled" to this object's
// components, and replays unfinished transactions after the subscription.
#include "platform/core/Behaviour.h"

namespace sb {

class StoreEventRelay : public Behaviour {
public:
    // Enable / disable messages.
    void SubscribeStoreEvents();
    void UnsubscribeStoreEvents();
    // Start message.
    void RequestStoreProducts();
};

}  // namespace sb
