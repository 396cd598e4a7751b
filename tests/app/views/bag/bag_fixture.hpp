#pragma once
// The bag's views over the shipped item and equipment templates: the
// player-data manager on the shipped schema, the item manager, recording
// services, the connection without sockets, and stand-ins for the views
// the bag opens by name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/barrack/barrackmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/bag/uibag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/session_stand_in.hpp"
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

// What the academy takes: its item list holds these template ids (read when
// the academy model is first asked, after the test has set them).
struct AcademyItems {
  static inline std::vector<double> takes;
  static std::optional<std::string> read(std::string_view name) {
    if (name != barrack::BarrackMgr::kItemFile) return std::nullopt;
    std::string text = "{";
    for (double id : takes) text += "{id = " + core::formatNumber(id) + ", decompose = 1},";
    return text + "}";
  }
};

using LoginStandIn = testsupport::ReportsStandIn;

class BagFixture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    app::registerRichText();
    RecordingView::made.clear();
    AcademyItems::takes.clear();
    LoginStandIn::gameData.clear();
    testsupport::registerEconomyModels();
    bag::registerBagViews();
    standIns_.view<RecordingView>("bag.uiequipinfo")
        .manager(barrack::BarrackMgr::kKey,
                 [](app::MyApp& a, const std::string& key) {
                   return core::Ref<app::ManagerBase>(new barrack::BarrackMgr(a, key, {&AcademyItems::read}));
                 })
        .service<app::Session>(session_)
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
  LoginStandIn session_;
  testsupport::StandIns standIns_;
};

}  // namespace bagtest
