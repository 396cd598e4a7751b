#pragma once
// One place of a screen rotating among alternative contents: every 2.6 s
// the next node whose visibility test passes fades in (0.3 s) after the
// shown one faded out. The rotation stops when the owner leaves the stage
// and resumes on the frame after it enters again.

#include <functional>
#include <vector>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace app::ViewUtil {

constexpr float kCompAutoSwitchPeriod = 2.6f;
constexpr float kCompAutoSwitchFade = 0.3f;

using VisibleTest = std::function<bool()>;

// Starts the rotation, or gives a running one new lists (one test per node).
void CompAutoSwitch(engine::Node* owner, std::vector<core::Ref<engine::Node>> comps, std::vector<VisibleTest> tests);

// The owner's rotation state, for callers and tests: the position last
// tried (0 before the first), the node shown (null for none) and the frame
// time gathered since the last switch; running while the switch step is on.
struct CompAutoSwitchState {
  int idx = 0;
  engine::Node* shown = nullptr;
  double count = 0;
  bool running = false;
};
CompAutoSwitchState CompAutoSwitchInfo(engine::Node& owner);

// Makes the component registry's "viewUtil" carry CompAutoSwitch(owner,
// nodes, tests).
void registerCompAutoSwitch();

}  // namespace app::ViewUtil
