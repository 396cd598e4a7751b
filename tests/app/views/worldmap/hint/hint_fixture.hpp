#pragma once
// The building hints over the world-map models' app: the shipped hint
// layouts and their pictures, a running scene, the battle team, hero and
// soldier models over the files a test writes (guard records, schools,
// soldier 7 "枪兵"), and the screens a hint opens (recorded with the
// building id they were given).

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/worldmap/hint/registration.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/worldmap/worldmap_fixture.hpp"
#include "tests/app/views/worldmap/model_files.hpp"
#include "tests/support/touches.hpp"

namespace hinttest {

using Row = std::map<std::string, core::Value>;

inline std::string shippedText(const std::string& name) { return worldmaptest::sourceFile("res/" + name); }

inline core::Value rowOf(const Row& r) {
  auto t = core::Table::make();
  for (const auto& [k, v] : r) t->set(k, v);
  return core::Value(t);
}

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
    for (const auto& [name, text] : worldmaptest::heroStartFiles()) file(name, text);
    for (const auto& [name, text] : worldmaptest::soldierStartFiles()) file(name, text);
    soldierKind(0);
    EnterViewStandIn::opened.clear();
    skill::registerSkillModels();
    hero::registerHeroModels();
    worldmaptest::freshReadingModels(standIns_);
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

  // The guard record of that id, or none.
  void monster(double id, const Row& fields) {
    file("config/worldmap/monster/" + core::formatNumber(id),
         std::string(app::Serialize::serialize(rowOf(fields)).asText()));
  }
  void noMonster(double id) { removeFile("config/worldmap/monster/" + core::formatNumber(id)); }
  // The attribute school record of that id.
  void school(double id, const Row& fields) {
    file(std::string(hero::HeroManager::kAttrSchoolFolder) + core::formatNumber(id),
         std::string(app::Serialize::serialize(rowOf(fields)).asText()));
  }
  // Soldier 7 "枪兵": at each level, lvTag level + 1 and lvSubTag subTag.
  void soldierKind(double subTag) {
    std::string levels;
    for (int lv = 0; lv <= 9; ++lv)
      levels += "[" + std::to_string(lv) + "] = {lvTag = " + std::to_string(lv + 1) +
                ", lvSubTag = " + core::formatNumber(subTag) + "}, ";
    file("config/soldiers/7", worldmaptest::soldierSeven("name = \"枪兵\", upgradelevel = {" + levels + "}"));
  }
  // The records of that tag and ids leave the player's data.
  void drop(const std::string& tag, std::vector<double> ids) {
    const double structTag = static_cast<double>(data().m_tDataStruct.at(tag)->structtag);
    data().OnSyncData(*native::playerdata::encodeSyncData({}, {{tag, structTag, std::move(ids)}}));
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
