/*
 * Keeps one process-wide list of callbacks and runs them in order on request. Steps stay listed
 * after a run, until the static reset registered here clears them.
 */
#include "app/models/login/afterlogin.hpp"

#include <utility>
#include <vector>

#include "app/controls/common/staticresets.hpp"

namespace login {
namespace {

std::vector<std::function<void(app::MyApp&)>>& steps() {
  static std::vector<std::function<void(app::MyApp&)>> list;
  return list;
}

[[maybe_unused]] const bool kResetListed = app::addStaticReset("login::afterLoginSteps", [] { steps().clear(); });

}  // namespace

void addAfterLoginStep(std::function<void(app::MyApp&)> step) { steps().push_back(std::move(step)); }

void runAfterLoginSteps(app::MyApp& app) {
  // A step must not add another step while this runs, since push_back may move the vector being
  // walked.
  for (const auto& step : steps()) step(app);
}

}  // namespace login
