#pragma once
// The managers of features this build does not have yet: the only keys code
// may hand to MyApp::optionalManager, each with the members its callers
// reach by name. A built manager is asked for as MyApp::manager<T>() and
// called through its own header. When a feature lands, its line goes and
// its callers switch to typed calls (tools/checks/rules.toml holds that).

namespace app::unbuilt {

// None now: every manager code asks for is built.

}  // namespace app::unbuilt
