#pragma once
// The typed services this layer implements for the models: alerts and
// confirmations (AlertUtil, over the running scene), toasts (FloatMsg) and
// the wait spinner (WaitingUtil).

namespace app {

// Puts this layer's services into the hub, each unless a stand-in holds its
// slot already. The implementations live as long as the process.
void installBaseServices();

}  // namespace app
