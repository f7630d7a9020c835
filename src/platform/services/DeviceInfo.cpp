/*
 * Translates the engine options into device facts once, at construction, and answers queries from
 * those stored values. Each getter also passes its query and the answer to the dispatcher, so even
 * a const read has an effect outside the object.
 */
#include "platform/services/DeviceInfo.h"

#include "platform/core/Engine.h"
#include "platform/services/ServiceDispatcher.h"

namespace sb {

namespace {

NetworkReachability FromKind(NetworkKind kind) {
    switch (kind) {
        case NetworkKind::None:
            return NetworkReachability::NotReachable;
        case NetworkKind::Carrier:
            return NetworkReachability::ViaCarrier;
        case NetworkKind::Lan:
            return NetworkReachability::ViaLocalArea;
    }
    // Reached only if the value matches none of the enumerators; it then counts as offline.
    return NetworkReachability::NotReachable;
}

}  // namespace

DeviceInfo::DeviceInfo(const EngineOptions& options, ServiceDispatcher& dispatcher)
    : dispatcher_(dispatcher),
      generation_(options.deviceGeneration),
      reachability_(FromKind(options.network)) {}

int DeviceInfo::generation() const {
    dispatcher_.Call("deviceInfo", "generation", Json::object(), generation_);
    return generation_;
}

NetworkReachability DeviceInfo::reachability() const {
    dispatcher_.Call("deviceInfo", "reachability", Json::object(), static_cast<int>(reachability_));
    return reachability_;
}

}  // namespace sb
