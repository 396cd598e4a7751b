#pragma once

namespace app {

// Provides the members of the "common" registry that this library holds,
// for the app object to load in its fixed order.
void registerCommonServices();

}  // namespace app
