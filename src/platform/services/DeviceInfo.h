#pragma once
// Facts about the device the game runs on, fixed for the run: its generation number and how it
// reaches the network. Both come from the engine options (the runner's --device-generation and
// --network).
#include "platform/services/NetworkReachability.h"

namespace sb {

class ServiceDispatcher;
struct EngineOptions;

class DeviceInfo {
public:
    DeviceInfo(const EngineOptions& options, ServiceDispatcher& dispatcher);

    int generation() const;
    NetworkReachability reachability() const;

private:
    ServiceDispatcher& dispatcher_;
    int generation_ = 0;
    NetworkReachability reachability_ = NetworkReachability::NotReachable;
};

}  // namespace sb
