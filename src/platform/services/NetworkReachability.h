#pragma once
// How the device reaches the network. The values are the ones the game compares against
// (2: a local-area network).
namespace sb {

enum class NetworkReachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

}  // namespace sb
