#pragma once
// The store and the reward list popup over the bag views' app (item,
// drop and currency managers on the shipped tables, a running scene): the
// events manager on the shipped event tables (payment.json may be replaced
// before it is first asked for), the channel payment recorded, the device
// clock fixed (the server clock before a sync), and a recording stand-in
// for the cost hint.

#include <map>
#include <string>
#include <vector>

#include "app/models/activity/activitymgr.hpp"
#include "app/views/activity/registration.hpp"
#include "app/views/activity/uiactivityget.hpp"
#include "app/views/activity/uipurchase.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "engine/clock.hpp"
#include "tests/app/views/bag/picture_fixture.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace activityviewtest {

// 2026-03-10 12:00:00 UTC.
inline constexpr std::int64_t kNoon = 1773144000;
inline constexpr double kTodayStart = 1773100800;

// "hint.hintcost" on the real tooltip layout: records what it was made
// with; ShowHint keeps where it was shown.
class HintStandIn final : public app::HintBase {
 public:
  static inline const app::ViewClass<HintStandIn> kViewClass{{.RESOURCE_FILENAME = "ui/base/hint_item"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintCost"; }
  static inline std::vector<core::Value> made;
  static inline core::Ref<HintStandIn> last;
  void onHintCreate(core::Args args) override {
    made.push_back(core::arg(args, 0));
    last = core::Ref<HintStandIn>(this);
  }
};

class ActivityViewFixture : public bagtest::RewardPicture {
 protected:
  void SetUp() override {
    RewardPicture::SetUp();
    engine::setDeviceClock([] { return kNoon; });
    activity::registerActivityViews();
    standIns_.manager(activity::ActivityManager::kKey, [this](app::MyApp& app, const std::string& key) {
      activity::ActivityManager::Options o;
      o.reader = [this](std::string_view name) -> std::optional<std::string> {
        if (auto it = files.find(std::string(name)); it != files.end()) return it->second;
        return app::gameFileReader()(name);
      };
      o.channelName = [] { return std::string(); };
      o.pay = [this](const core::Ref<core::Table>& info) { paid.push_back(info); };
      return core::Ref<app::ManagerBase>(new activity::ActivityManager(app, key, std::move(o)));
    });
    standIns_.service<app::Alerts>(alerts).view<HintStandIn>("hint.hintcost");
    HintStandIn::made.clear();
    HintStandIn::last = nullptr;
  }
  void TearDown() override {
    HintStandIn::last = nullptr;
    engine::setDeviceClock(nullptr);
    RewardPicture::TearDown();
  }
  playerdata::PlayerDataMgr& mirror() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  void player(double payment, double gold) {
    testsupport::syncRecord(mirror(), "player", 1, {{"payment", core::Value(payment)}, {"gold", core::Value(gold)}});
  }
  void payInfo(double firstPay, double dailyFirstPayTime) {
    testsupport::syncRecord(
        mirror(), "payinfo", 1,
        {{"firstPay", core::Value(firstPay)}, {"dailyFirstPayTime", core::Value(dailyFirstPayTime)}});
  }
  activity::UIPurchase& openStore() {
    const core::Value argv[] = {core::Value(core::Ref<core::HostObject>(scene_.get()))};
    auto view = app_->createView(activity::UIPurchase::kViewName, core::Args(argv, 1));
    step(0.1f);
    return dynamic_cast<activity::UIPurchase&>(*view);
  }
  // The store's cells on screen, by template id.
  std::map<double, activity::UIPurchaseNode*> cells(activity::UIPurchase& store) {
    std::map<double, activity::UIPurchaseNode*> out;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* c = dynamic_cast<activity::UIPurchaseNode*>(&n)) out[app::numberField(c->payTmpl(), "id")] = c;
      for (const auto& child : n.getChildren()) walk(*child);
    };
    walk(*store.list());
    return out;
  }

  std::map<std::string, std::string> files;
  std::vector<core::Ref<core::Table>> paid;
  testsupport::RecordingAlerts alerts;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace activityviewtest
