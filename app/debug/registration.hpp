#pragma once
// The debug overlay's view in the module catalog.

namespace appdebug {

void registerDebugViews();

}  // namespace appdebug
