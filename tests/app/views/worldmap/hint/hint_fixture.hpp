#pragma once
// The building hints over the world-map models' app: the shipped hint
// layouts and their pictures, a running scene, stand-ins for the guard
// records, the hero and soldier managers, and the screens a hint opens
// (recorded with the building id they were given).

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/worldmap/hint/registration.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"
#include "tests/support/touches.hpp"

namespace hinttest {

using Row = std::map<std::string, core::Value>;

inline std::string shippedText(const std::string& name) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/res/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline core::Value rowOf(const Row& r) {
  auto t = core::Table::make();
  for (const auto& [k, v] : r) t->set(k, v);
  return core::Value(t);
}

// "combatteam.combatteammgr": GetMonsterTemplate from `monsters`.
class CombatTeamStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::map<double, Row> monsters;
  std::string_view typeName() const override { return "CombatTeamMgr"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (method != "GetMonsterTemplate") return ManagerBase::call(method, a);
    auto it = monsters.find(core::arg(a, 0).numberOr(0));
    return it == monsters.end() ? core::Value() : rowOf(it->second);
  }
};

// "hero.heromanager": the school records and the schools trained at.
class HeroStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline std::map<double, Row> schools;
  static inline std::vector<double> visited;
  std::string_view typeName() const override { return "HeroManager"; }
  core::Value call(std::string_view method, core::Args a) override {
    const double id = core::arg(a, 0).numberOr(0);
    if (method == "GetSchoolAttrTmpl") {
      auto it = schools.find(id);
      return it == schools.end() ? core::Value() : rowOf(it->second);
    }
    if (method == "HasVisitAttrSchool")
      return core::Value(std::find(visited.begin(), visited.end(), id) != visited.end());
    return ManagerBase::call(method, a);
  }
};

// "soldier.soldiermanager": soldier 7 is "枪兵"; its level rows carry lvTag
// level + 1 and lvSubTag `subTag`.
class SoldierStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  static inline double subTag = 0;
  std::string_view typeName() const override { return "SoldierManager"; }
  core::Value call(std::string_view method, core::Args a) override {
    if (core::arg(a, 0).numberOr(0) != 7) return {};
    if (method == "GetSoldierTemplate") return rowOf({{"name", core::Value("枪兵")}});
    if (method == "GetSoldierUpLvTmpl")
      return rowOf({{"lvTag", core::Value(core::arg(a, 1).numberOr(0) + 1)}, {"lvSubTag", core::Value(subTag)}});
    return ManagerBase::call(method, a);
  }
};

// A screen a hint opens: its name and the building id after the scene.
class EnterViewStandIn final : public app::ViewBase {
 public:
  static inline std::vector<std::string> opened;
  EnterViewStandIn(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, name, args) {
    const bool sceneFirst = core::arg(args, 0).isHost();
    opened.push_back(name + " " + core::formatNumber(core::arg(args, 1).numberOr(-1)) + (sceneFirst ? "" : " ?"));
  }
};

class HintFixture : public worldmaptest::WorldMapFixture {
 protected:
  void SetUp() override {
    WorldMapFixture::SetUp();
    for (const char* l :
         {"hint_common_building", "hint_bootcamp", "hint_attrschool", "hint_brush", "hint_city", "hint_respoint"}) {
      const std::string f = std::string("ui/worldmap/") + l + ".json";
      file("res/" + f, shippedText(f));
    }
    // Pictures by their path in the layouts.
    for (const char* p : {"ui/city/btn_blue.png", "ui/city/btn_red.png", "ui/city/btn_green.png"})
      file(p, shippedText(p));
    file("res/ui/base/hint_arrow.png", shippedText("ui/base/hint_arrow.png"));
    CombatTeamStandIn::monsters.clear();
    HeroStandIn::schools.clear();
    HeroStandIn::visited.clear();
    SoldierStandIn::subTag = 0;
    EnterViewStandIn::opened.clear();
    standIns_.manager<CombatTeamStandIn>("combatteam.combatteammgr")
        .manager<HeroStandIn>("hero.heromanager")
        .manager<SoldierStandIn>("soldier.soldiermanager");
    for (const char* v : {"worldmap.ui.uibootcamp", "worldmap.ui.uiattrschool", "worldmap.ui.uibrush", "test.enter"})
      standIns_.view<EnterViewStandIn>(v);
    app::registerUIEmptyView();
    worldmap::registerWorldMapHintViews();
    engine::Director::instance().setFrameSize({1136, 640});
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
    testsupport::clearLog();
  }
  void TearDown() override {
    app::HintBase::CloseHint();
    hints_.clear();
    root_ = nullptr;
    WorldMapFixture::TearDown();
  }

  // The hint made and shown beside the middle of the screen.
  app::HintBase& open(const std::string& view, double id, core::Value go = {}) {
    const core::Value a[] = {core::Value(id), go};
    core::Ref<app::ViewBase> v = app_->createView(view, core::Args(a, 2));
    auto* h = dynamic_cast<app::HintBase*>(v.get());
    EXPECT_NE(h, nullptr) << view;
    hints_.push_back(core::Ref<app::HintBase>(h));
    h->ShowHint({568, 320}, app::HintBase::RIGHT);
    // Popped in.
    for (int i = 0; i < 10; ++i) engine::Director::instance().step(0.05f);
    return *h;
  }
  static engine::Node* at(engine::Node& v, const std::string& name) {
    engine::Node* n = app::ViewUtil::BoundNode(v, name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  }
  // Shown: the node and each parent up to the view.
  static bool shown(engine::Node& v, const std::string& name) {
    for (engine::Node* n = at(v, name); n && n != &v; n = n->getParent())
      if (!n->isVisible()) return false;
    return true;
  }
  static std::string textOf(engine::Node& v, const std::string& name) {
    auto* t = dynamic_cast<engine::ui::Text*>(at(v, name));
    return t ? t->getString() : "?";
  }
  static std::string titleOf(engine::Node& v, const std::string& name) {
    auto* b = dynamic_cast<engine::ui::Button*>(at(v, name));
    return b ? b->getTitleText() : "?";
  }
  static void click(engine::Node& v, const std::string& name) {
    if (engine::Node* n = at(v, name)) testsupport::tapMiddle(*n);
  }
  static bool closing(const app::HintBase& h) { return h.state() != app::HintBase::State::Shown; }

  core::Ref<engine::Node> root_;
  std::vector<core::Ref<app::HintBase>> hints_;
  testsupport::StandIns standIns_;
};

}  // namespace hinttest
