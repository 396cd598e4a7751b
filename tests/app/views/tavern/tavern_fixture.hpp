#pragma once
// The tavern's views over the hero widgets' app: the tavern, cost, drop
// and currency models, the tavern's and the hero's views, the connection
// without sockets, and a login stand-in that records the channel reports.

#include <string>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/models/tavern/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/tavern/registration.hpp"
#include "app/views/tavern/uitavernrarehero.hpp"
#include "app/views/tavern/uitavernresult.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"

namespace taverntest {

using core::Value;

// GatherGameData(event, money, name, count, price) calls, as text.
class LoginStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::vector<std::string> reports;
  std::string_view typeName() const override { return "LoginStandIn"; }
  Value call(std::string_view method, core::Args a) override {
    if (method != "GatherGameData") return ManagerBase::call(method, a);
    std::string line;
    for (std::size_t i = 0; i < 5; ++i) line += (i ? "," : "") + core::toDisplayText(core::arg(a, i));
    reports.push_back(line);
    return {};
  }
};

class TavernFixture : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    LoginStandIn::reports.clear();
    tavern::registerTavernModels();
    tavern::registerTavernViews();
    app::registerManager<LoginStandIn>("login.loginmanager");
    // The currency icons; the shipped tree has none yet.
    for (const char* icon : {"icon/currency/gold.png", "icon/currency/crystal.png"})
      writePng(icon, {230, 190, 40, 255});
  }
  void TearDown() override { HeroViewFixture::TearDown(); }
  // The tavern record: free gold draw at goldFree, daily draws left today.
  void tavernRecord(double goldFree, double dailyLeft, double critical = 0) {
    row("tavern", 1,
        {{"goldFreeTime", Value(goldFree)},
         {"refreshTime", Value(now_)},
         {"amount", Value(dailyLeft)},
         {"criticalCount", Value(critical)}});
  }
  void holdings(double gold, double crystal) {
    row("player", 1, {{"gold", Value(gold)}, {"crystal", Value(crystal)}, {"coin", Value(0)}});
  }
  void coupons(double n) { row("item", 50, {{"tmplId", Value(3001)}, {"stack", Value(n)}}); }

  tavern::UITavernResult& popup(int style, double amount, int position) {
    const Value args[] = {Value(scene_), Value(style), Value(amount), Value(position)};
    core::Ref<app::ViewBase> v = app_->createView(tavern::UITavernResult::kViewName, core::Args(args, 4));
    popup_ = v;
    return *dynamic_cast<tavern::UITavernResult*>(v.get());
  }
  // The server answers Home_Tavern: level, count, then the entries given.
  void reply(double level, double count, std::vector<double> numbers) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Home_Tavern);
    m->WriteNumber(level);
    m->WriteNumber(count);
    for (double n : numbers) m->WriteNumber(n);
    wire.serverSends(m);
  }
  int sentDraws() const {
    int n = 0;
    for (const auto& t : wire.trace) n += t.starts_with("sent 900[");
    return n;
  }
  // The rare-hero reveals on the running scene.
  std::vector<tavern::UITavernRareHero*> reveals() {
    std::vector<tavern::UITavernRareHero*> out;
    for (const auto& c : scene_->getChildren())
      if (auto* r = dynamic_cast<tavern::UITavernRareHero*>(c.get())) out.push_back(r);
    return out;
  }
  // Frames until the reveal waits for the player: a rare-hero reveal taking
  // taps, or the popup offering (or gone).
  void settle(int most = 2000) {
    framesUntil(
        [this] {
          for (auto* r : reveals())
            if (r->armed() && !r->closing()) return true;
          auto* p = dynamic_cast<tavern::UITavernResult*>(popup_.get());
          return !p || !p->getParent() || p->offering();
        },
        most);
  }
  void frames60(int n) { frames(n); }

  testsupport::Wire wire;
  core::Ref<app::ViewBase> popup_;
};

}  // namespace taverntest
