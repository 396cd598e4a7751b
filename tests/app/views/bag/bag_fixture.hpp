#pragma once
// The bag's views over the shipped item and equipment templates: the
// player-data manager on the shipped schema, the item manager, recording
// services, the connection without sockets, and stand-ins for the views
// the bag opens by name.

#include <string>
#include <vector>

#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/bag/uibag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "engine/director.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace bagtest {

// A view that records what it was made with: "bag.uiequipinfo" and the like.
class RecordingView final : public app::ViewBase {
 public:
  RecordingView(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, name, args) {
    made.push_back({std::move(name), {args.begin(), args.end()}});
  }
  std::string_view typeName() const override { return "RecordingView"; }
  struct Made {
    std::string name;
    std::vector<core::Value> args;
  };
  static inline std::vector<Made> made;
};

// What the academy takes: IsCanDecompose answers for these template ids.
class AcademyStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::vector<double> takes;
  std::string_view typeName() const override { return "BarrackMgr"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "IsCanDecompose") return ManagerBase::call(method, args);
    const double id = core::arg(args, 0).numberOr(0);
    for (double t : takes)
      if (t == id) return core::Value(true);
    return core::Value(false);
  }
};

// The channel reports, each as its values joined by ",".
class LoginStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::vector<std::string> reports;
  std::string_view typeName() const override { return "LoginManager"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "GatherGameData") return ManagerBase::call(method, args);
    std::string line;
    for (const core::Value& v : args) line += (line.empty() ? "" : ",") + core::toDisplayText(v);
    reports.push_back(line);
    return {};
  }
};

class BagFixture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    app::registerRichText();
    RecordingView::made.clear();
    AcademyStandIn::takes.clear();
    LoginStandIn::reports.clear();
    testsupport::registerEconomyModels();
    bag::registerBagViews();
    standIns_.view<RecordingView>("bag.uiequipinfo")
        .manager<AcademyStandIn>("barrack.barrackmgr")
        .manager<LoginStandIn>("login.loginmanager")
        .service<app::Toasts>(toasts)
        .service<app::Alerts>(alerts)
        .service<app::SceneViews>(views);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  void items(std::vector<native::playerdata::SyncRow> rows) { testsupport::syncRows(data(), "item", std::move(rows)); }
  void equips(std::vector<native::playerdata::SyncRow> rows) {
    testsupport::syncRows(data(), "equip", std::move(rows));
  }
  // item: (dataId, tmplId, stack, new)
  static native::playerdata::SyncRow stack(double id, double tmpl, double amount, double isNew = 0) {
    return {id, {core::Value(tmpl), core::Value(amount), core::Value(isNew)}};
  }
  // equip: (dataId, tmplId, heroId, forgeEndtime, new)
  static native::playerdata::SyncRow piece(double id, double tmpl, double hero = 0, double forgeEnd = 0,
                                           double isNew = 0) {
    return {id, {core::Value(tmpl), core::Value(hero), core::Value(forgeEnd), core::Value(0), core::Value(isNew)}};
  }
  void removeItem(double id) {
    const auto& st = *data().m_tDataStruct.at("item");
    data().OnSyncData(*native::playerdata::encodeSyncData({}, {{"item", static_cast<double>(st.structtag), {id}}}));
  }
  void frames(int n = 2) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(1.0f / 60);
  }
  bag::UIBag& open(int page = 0) {
    const core::Value args[] = {core::Value(scene_), core::Value(page)};
    auto view = app_->createView(bag::UIBag::kViewName, core::Args(args, 2));
    return *dynamic_cast<bag::UIBag*>(view.get());
  }
  // The sent messages of one number, as "number[fields]".
  std::vector<std::string> sent(int number) const {
    std::vector<std::string> out;
    const std::string prefix = "sent " + std::to_string(number) + "[";
    for (const auto& t : wire.trace)
      if (t.starts_with(prefix)) out.push_back(t.substr(5));
    return out;
  }

  testsupport::Wire wire;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;
  core::Ref<engine::Node> scene_;

 private:
  testsupport::StandIns standIns_;
};

}  // namespace bagtest
