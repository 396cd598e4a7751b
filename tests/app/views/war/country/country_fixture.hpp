#pragma once
// The nation panel's app: the nation rules' fixture with the economy,
// shop, alliance and hint models and views, the country views over a plain
// running scene, recording toasts, alerts and views over the scene, and
// stand-ins: the tutorial's function unlocks (the tutorial service), the
// title tab (a next-title panel whose upgrade button
// is grey or not) and the class dots of the shop, office and exchange tabs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/builtininits.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/views/war/country/uicountry.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "tests/app/models/nation/nation_fixture.hpp"
#include "tests/support/funcopen_guide.hpp"
#include "tests/support/nation_modules.hpp"
#include "tests/support/stand_ins.hpp"

namespace countryviewtest {

using core::Value;
using nationtest::kNoon;
using nationtest::kPlayer;

// The title tab: its next-title panel's upgrade button, grey unless the
// test says the title can be raised.
struct WorkTabStandIn : app::ViewBase {
  static inline bool canRaise = false;
  static inline const app::ViewClass<WorkTabStandIn> kViewClass{{.RESOURCE_FILENAME = "ui/nationtest/work"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "WorkTabStandIn"; }
  void onCreate(core::Args) override {
    app::ViewUtil::BindComponent(*this);
    engine::Node* panel = app::nodebits::bound(*this, "lyWork", 2);
    engine::Node* bt = panel ? app::nodebits::bound(*panel, "btUpgradeWork") : nullptr;
    if (bt) app::ColorUtil::GrayNode(*bt, !canRaise);
  }
};

class CountryViews : public nationtest::NationFixture {
 protected:
  bool withArt() const override { return true; }
  void registerMore(testsupport::StandIns& s) override {
    cost::registerCostModels();
    item::registerItemModels();
    drop::registerDropModels();
    testsupport::registerNationScreens();
    s.service<app::Tutorial>(testsupport::FuncOpenGuideStandIn::instance())
        .view<WorkTabStandIn>("war.country.uicountrywork")
        .service<app::Alerts>(alerts)
        .service<app::SceneViews>(views);
    for (const char* page : {"war.country.uicountryshop", "war.country.uicountryoffice", "war.country.uicountrywarshop",
                             "war.country.uicountrywork"}) {
      app::Tab::setPageClass(page, {.IsHaveDot = [page] { return dots.count(page) > 0; },
                                    .ListenTag = [] { return std::vector<std::string>{}; }});
    }
  }
  void SetUp() override {
    testsupport::FuncOpenGuideStandIn::open.clear();
    WorkTabStandIn::canRaise = false;
    dots.clear();
    NationFixture::SetUp();
    app::ViewUtil::RegisterBuiltinInits();
    file("res/ui/nationtest/work.json",
         R"({"version": 1, "size": [400, 200], "root": {"type": "Node", "name": "work", "children": [
              {"type": "Node", "name": "#lyWork_1", "children": []},
              {"type": "Node", "name": "#lyWork_2", "position": [200, 100], "children": [
                {"type": "Button", "name": "#btUpgradeWork", "size": [120, 40], "ignoreContentSize": false,
                 "title": "升级"}]}]}})");
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    frames(1);
  }
  void TearDown() override {
    made_.clear();
    if (scene_) scene_->removeAllChildren();
    scene_ = nullptr;
    testsupport::FuncOpenGuideStandIn::open.clear();
    NationFixture::TearDown();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::skeleton::SkeletonDataCache::instance().waitForLoads();
      engine::assets::TextureCache::instance().waitForLoads();
      app::NotifyDispatch::DispatchNotifications();
      engine::Director::instance().step(1.0f / 60);
    }
  }
  template <class V>
  V& make(const char* name, std::vector<Value> args = {}) {
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args.data(), args.size()));
    made_.push_back(v);
    if (!v->getParent()) scene_->addChild(v);
    frames(2);
    return *dynamic_cast<V*>(v.get());
  }
  war::country::UICountry& panel(std::vector<Value> args = {}) {
    return make<war::country::UICountry>(war::country::UICountry::kViewName, std::move(args));
  }
  // The wire's sent messages of that number, as "number[fields]".
  std::vector<std::string> sent(int number) {
    std::vector<std::string> out;
    const std::string head = "sent " + std::to_string(number) + "[";
    for (const std::string& l : wire.trace)
      if (l.rfind(head, 0) == 0) out.push_back(l.substr(5));
    return out;
  }
  std::vector<std::string> toastTexts() {
    std::vector<std::string> out;
    for (const auto& [text, good] : toasts.shown) out.push_back(text);
    return out;
  }
  // The server answers number with a text and, optionally, a number.
  void reply(int number, const std::string& text, std::optional<double> more = std::nullopt) {
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    m->WriteString(text);
    if (more) m->WriteNumber(*more);
    wire.serverSends(m);
    frames(1);
  }

  static inline std::set<std::string> dots;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;
  core::Ref<engine::Node> scene_;
  std::vector<core::Ref<app::ViewBase>> made_;
};

}  // namespace countryviewtest
