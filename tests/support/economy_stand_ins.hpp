#pragma once
// The economy's real managers ("currency.currencymanager",
// "drop.dropmanager", "cost.costmgr"), registered for tests of views that
// draw currencies, rewards and costs, and a cost tooltip view
// "hint.hintcost" that records what it was made with and where it was
// shown. Balances come from the player's "player" record in the
// player-data manager. The test program links the economy's models.
//
//   testsupport::EconomyStandIns::install(standIns);

#include <string>
#include <utility>
#include <vector>

#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "core/value.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/support/stand_ins.hpp"

namespace testsupport {

// "hint.hintcost": what each tooltip was made with and where it was shown.
class HintCostStandIn final : public app::ViewBase {
 public:
  struct Shown {
    core::Value entry;
    core::Value point;
    core::Value direction;
  };
  static inline std::vector<Shown> shown;

  HintCostStandIn(app::MyApp& app, std::string name, core::Args args)
      : ViewBase(app, std::move(name), args), entry_(core::arg(args, 0)) {}
  core::Value call(std::string_view m, core::Args a) override {
    if (m != "ShowHint") return ViewBase::call(m, a);
    shown.push_back({entry_, core::arg(a, 0), core::arg(a, 1)});
    return {};
  }

 private:
  core::Value entry_;
};

// The economy's own managers, which screens reach typed, and the tooltip
// stand-in.
struct EconomyStandIns {
  static void install(StandIns& standIns) {
    HintCostStandIn::shown.clear();
    currency::registerCurrencyManager();
    drop::registerDropManager();
    cost::registerCostMgr();
    standIns.view<HintCostStandIn>("hint.hintcost");
  }
};

}  // namespace testsupport
