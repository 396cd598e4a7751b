#pragma once
// Steps run each time a login completes, once the fresh records are in:
// managers that must hear the server's pushes from the first one on are
// made here. Features add their steps when they register.

#include <functional>

namespace app {
class MyApp;
}

namespace login {

void addAfterLoginStep(std::function<void(app::MyApp&)> step);
// In the order added.
void runAfterLoginSteps(app::MyApp& app);

}  // namespace login
