#pragma once
// The battle scene's fixture: an app with the scene, its neighbours' stand-ins
// and the battle manager holding a small battle on a shipped map (two
// attacking stacks on slots 1 and 2, one defender), a running root scene
// stepped by hand and the scene opened on it.

#include <memory>

#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/views/combat/combatscene.hpp"
#include "engine/director.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/app/views/combat/combatscene_stand_ins.hpp"
#include "tests/app/views/combat/fake_resources.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/stand_ins.hpp"

namespace combatviewtest {

// Read by battle(). Tests fill it with designated initialisers, which must follow the declared
// order, so moving a field here breaks their calls.
struct Options {
  int map = 1001;
  bool sync = true;
  bool camera = false;
  double maxTime = 90;
  // A walking and a flying attacker by default.
  std::vector<combat::fieldtest::StackSpec> atk = {
      {.count = 10, .sort = 1, .initpos = 1},
      {.count = 8, .sort = 2, .initpos = 2, .tmpl = "{tmplid = 102, type = 1, baseRange = 1, isfly = 1}"}};
  std::vector<combat::fieldtest::StackSpec> def = {{.count = 5, .sort = 1, .initpos = 1}};
};

class CombatSceneFixture : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    resetStandIns();
    engine::assets::setPlaceholderArt(true);
    engine::Director::instance().setFrameSize({1136, 640});
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
    combatview::registerCombatScene();
    standIns_.view<HudStandIn>(combatview::CombatScene::kHud)
        .view<ResultStandIn>(combatview::CombatScene::kResultView)
        .manager<combat::CombatManager>(combat::CombatManager::kKey)
        .service<app::Tutorial>(GuideStandIn::instance());
    // Fetched after the registration above, which puts the manager under its key.
    manager_ = app_->manager<combat::CombatManager>();
  }
  void TearDown() override {
    // The views go before the battle they show and before the app.
    if (scene_) scene_->removeFromParent();
    scene_ = nullptr;
    // Goes through manager_, so it has to come before that reference is cleared.
    if (manager_) manager_->field = nullptr;
    manager_ = nullptr;
    root_ = nullptr;
    MvcTest::TearDown();
  }

  combat::CombatField& battle() { return battle(Options{}); }
  // Each call replaces the manager's field, so a reference returned earlier dangles unless someone
  // else shares that field.
  combat::CombatField& battle(const Options& o) {
    templates_ = std::make_shared<combat::fieldtest::FakeTemplates>();
    auto f = std::make_shared<combat::CombatField>(true, true);
    f->SetTemplates(templates_);
    f->SetMap(std::make_shared<combat::CombatMap>(
        o.map, combat::fieldtest::readSource("config/combatmap/" + std::to_string(o.map))));
    f->SetSkillKinds(&combat::fieldtest::standInKinds());
    // A fixed seed keeps the battle's random draws the same from run to run.
    f->SetRandomSeed(20240);
    f->m_fMaxTime = o.maxTime;
    f->m_bSyncRecord = o.sync;
    f->isCamera = o.camera;
    // Makes an army of a single team; the team logs through the field, which therefore has to
    // exist first.
    const auto army = [&](const std::vector<combat::fieldtest::StackSpec>& stacks) {
      return std::make_shared<combat::CombatArmy>(std::vector<std::shared_ptr<combat::CombatTeam>>{
          combat::CombatTeam::create(combat::fieldtest::teamInfo(stacks), f->GetLogFunc())});
    };
    f->SetAtkArmy(army(o.atk));
    f->SetDefArmy(army(o.def));
    manager_->field = f;
    return *f;
  }
  combatview::CombatScene& open(core::Args args = {}) {
    core::Ref<app::ViewBase> v = app_->createView(combatview::CombatScene::kViewName, args);
    scene_ = core::Ref<combatview::CombatScene>(dynamic_cast<combatview::CombatScene*>(v.get()));
    root_->addChild(scene_);
    return *scene_;
  }
  // The default dt makes 60 frames one second, so frames(240) plays four.
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      engine::Director::instance().step(dt);
      resources_->frameStepped();
    }
  }
  // The centre of an attacking deploy slot, in the scene's space.
  engine::Vec2 slotPoint(int slot) const {
    const combat::CombatMap& map = *manager_->field->m_tMap;
    // The false here and in atkStack means the attacking side.
    const combat::Point p = combat::HexLib::hex_to_pixel(map.m_Layout, map.GetStartPosCoord(false, slot));
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
  }
  // Looks in the manager's field, so it does not reach a battle handed straight to the scene. With
  // the default options 0 is the walker and 1 the flyer; at() throws for a stack that is not
  // there.
  combat::CombatSoldier& atkStack(std::size_t i) { return *manager_->field->GetTeam(false)->m_tSoldiers.at(i); }

  testsupport::StandIns standIns_;
  std::shared_ptr<FakeResources> resources_ = std::make_shared<FakeResources>();
  // Initialised from resources_, so it must stay declared after it.
  combatview::ScopedSceneResources scopedResources_{resources_};
  std::shared_ptr<combat::fieldtest::FakeTemplates> templates_;
  core::Ref<combat::CombatManager> manager_;
  core::Ref<engine::Node> root_;
  core::Ref<combatview::CombatScene> scene_;
};

}  // namespace combatviewtest
