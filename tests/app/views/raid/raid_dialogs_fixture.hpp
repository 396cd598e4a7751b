#pragma once
// The raid dialogs' app: the spy report's app with the player's teams,
// their heroes and stacks, and a way to open any raid view over the scene.

#include <string>
#include <vector>

#include "app/views/base/secondaryview.hpp"
#include "app/views/raid/uidispatch.hpp"
#include "app/views/raid/uiraidsetdefenceteam.hpp"
#include "app/views/raid/uiteamselect.hpp"
#include "app/views/raid/uiwallprotectopen.hpp"
#include "tests/app/views/raid/raid_fixture.hpp"
#include "tests/support/touches.hpp"

namespace raidtest {

class RaidDialogs : public RaidReport {
 protected:
  void SetUp() override {
    RaidReport::SetUp();
    data().DeletePlayerDataAll("team");
    push("hero", {{7, {{"tmplId", Value(312)}, {"level", Value(3)}, {"star", Value(1)}}}});
    frame();
  }
  // A team of the player: its `pos`, status and soldiers (one stack of
  // `amount` at slot 1, level 1; none for 0).
  void team(double id, double pos, double status, double amount = 0) {
    push("team", {{id, {{"pos", Value(pos)}, {"status", Value(status)}, {"heroId", Value(7)}}}});
    if (amount > 0)
      push("teamsoldier", {{id * 10,
                            {{"teamId", Value(id)},
                             {"pos", Value(1)},
                             {"tmplId", Value(1101)},
                             {"level", Value(1)},
                             {"amount", Value(amount)}}}});
    frame();
  }
  core::Ref<core::HostObject> teamRecord(double id) { return data().GetPlayerData("team", id); }
  template <class V>
  core::Ref<V> openView(const char* name, std::vector<Value> args = {}) {
    args.insert(args.begin(), Value(core::Ref<engine::Node>(scene_)));
    auto v = app_->createView(name, core::Args(args.data(), args.size()));
    // A view that is no popup goes on the scene, as the scene views do it.
    if (v && !v->getParent()) scene_->addChild(v);
    frames(10);
    return core::Ref<V>(dynamic_cast<V*>(v.get()));
  }
  engine::Node* nth(engine::Node& v, const char* name, int i) { return app::nodebits::bound(v, name, i); }
  bool shownNth(engine::Node& v, const char* name, int i) {
    engine::Node* n = nth(v, name, i);
    return n && n->isVisible();
  }
  // Shown and not closing.
  bool open(const engine::Node& v) const { return v.getParent() && !app::SecondaryView::isClosing(&v); }
  std::string toastLast() const { return toasts.shown.empty() ? "" : toasts.shown.back().first; }
  // Every message sent so far, in order, as "number[fields]".
  std::vector<std::string> sentAll() const {
    std::vector<std::string> out;
    for (const std::string& t : wire.trace)
      if (t.rfind("sent ", 0) == 0) out.push_back(t.substr(5));
    return out;
  }
};

}  // namespace raidtest
