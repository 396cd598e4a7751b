/*
 * Passes the module's registration hook on to the overlay view's own registration.
 */
#include "app/debug/registration.hpp"

#include "app/debug/appdebugview.hpp"

namespace appdebug {

void registerDebugViews() { registerAppDebugView(); }

}  // namespace appdebug
