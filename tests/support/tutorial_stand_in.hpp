#pragma once
// The tutorial service for tests of the screens and models that ask it:
// the functions in `open` are open (or those `openWhen` answers for, when
// it is set), and every pass asked for, every hold
// and release ("+tag" / "-tag"), every guide view handed back and every
// client guide installed is recorded. Tests that need the pass itself
// derive and override.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/controls/common/services/tutorial.hpp"
#include "core/value.hpp"

namespace engine {
class Node;
}

namespace testsupport {

class TutorialStandIn : public app::Tutorial {
 public:
  std::set<double> open;
  std::function<bool(double)> openWhen;
  int triggers = 0;
  std::vector<std::string> pauses;
  std::vector<const engine::Node*> closedViews;
  std::vector<core::Value> clientGuides;

  void trigger() override { ++triggers; }
  void pauseTrigger(bool hold, const std::string& tag, engine::Node*) override {
    pauses.push_back((hold ? "+" : "-") + tag);
  }
  void onGuideViewClose(engine::Node* view) override { closedViews.push_back(view); }
  bool isFuncOpen(double funcId) override { return openWhen ? openWhen(funcId) : open.count(funcId) > 0; }
  void addClientGuide(const core::Value& guide) override { clientGuides.push_back(guide); }
};

}  // namespace testsupport
