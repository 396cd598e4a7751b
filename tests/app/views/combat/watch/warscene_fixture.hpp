#pragma once
// The war battle scenes over battles of the field tests: the HUD fixture's
// app (small HUDs, loading view, player stand-in), the scenes registered,
// a team load the test drives by hand and an injected server clock.

#include <functional>
#include <memory>
#include <vector>

#include "app/models/combat/field/combatsoldier.hpp"
#include "app/views/combat/result/uicombatresult.hpp"
#include "app/views/combat/watch/warscenes.hpp"
#include "core/callable.hpp"
#include "engine/assets/texture_cache.hpp"
#include "tests/app/views/combat/hud/hud_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace warscenetest {

using namespace hudtest;

// The team load, held: progress and completion when the test says.
struct HeldLoad {
  combatview::WarSceneBase::Progress progress;
  std::function<void()> done;
  void install(combatview::WarSceneBase& s) {
    s.loadTeamResources = [this](combatview::WarSceneBase::Progress p, std::function<void()> d) {
      progress = std::move(p);
      done = std::move(d);
    };
  }
  void finish() {
    if (auto d = std::move(done)) d();
  }
};

inline std::shared_ptr<CombatField> shared(CombatField& f) {
  return std::shared_ptr<CombatField>(&f, [](CombatField*) {});
}

inline core::Value handle(CombatField& f) {
  return core::Value(core::Ref<core::HostObject>(core::make<combatresult::FieldHandle>(shared(f))));
}

// A stack of the given kind on a slot.
inline StackSpec kind(double resid, double initpos, double count = 10) {
  return {.count = count,
          .initpos = initpos,
          .tmpl = "{tmplid = 101, type = 1, baseRange = 1, resid = " + core::formatNumber(resid) + "}"};
}

class WarSceneFixture : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    engine::assets::setPlaceholderArt(true);
    combatview::registerWarScenes();
    parent_ = engine::Node::create();
    parent_->setPosition({568, 320});
    host_->addChild(parent_);
  }
  void TearDown() override {
    for (auto& b : battles_) b->field.AttachWithView(nullptr);
    if (scene_) scene_->removeFromParent();
    scene_ = nullptr;
    parent_ = nullptr;
    HudFixture::TearDown();
    battles_.clear();
  }

  Battle& war(std::vector<StackSpec> atk, std::vector<StackSpec> def) {
    battles_.push_back(std::make_unique<Battle>(true));
    battles_.back()->armies({teamInfo(atk, hero())}, {teamInfo(def, hero())});
    battles_.back()->field.m_fMaxTime = 90;
    return *battles_.back();
  }

  // The tiny scene over the war view, its load held unless asked.
  combatview::CombatTinyScene& tiny(Battle& b, std::vector<core::Ref<engine::Node>> atkOuts = {},
                                    std::vector<core::Ref<engine::Node>> defOuts = {}, double start = 100) {
    const auto list = [](const std::vector<core::Ref<engine::Node>>& nodes) {
      std::vector<core::Value> v;
      for (const auto& n : nodes) v.emplace_back(core::Ref<core::HostObject>(n.get()));
      return hudtest::list(v);
    };
    std::vector<core::Value> args = {core::Value(core::Ref<core::HostObject>(parent_.get())),
                                     handle(b.field),
                                     core::Value(core::function([this](core::Args a) {
                                       endResults_.push_back(static_cast<int>(core::arg(a, 0).numberOr(0)));
                                       endAt_.push_back(clock_);
                                     })),
                                     core::Value(core::function([this](core::Args) { completeAt_.push_back(clock_); })),
                                     list(atkOuts),
                                     list(defOuts),
                                     core::Value(start)};
    // The load is held from the start: the scene is made without its field
    // first, then bound.
    std::vector<core::Value> unbound = args;
    unbound[1] = core::Value();
    core::Ref<app::ViewBase> v =
        app_->createView(combatview::CombatTinyScene::kViewName, core::Args(unbound.data(), unbound.size()));
    scene_ = v;
    auto& s = dynamic_cast<combatview::CombatTinyScene&>(*v);
    load_.install(s);
    s.serverClock = [this] { return server_; };
    s.SetCombatInfo(shared(b.field));
    return s;
  }

  void step(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      clock_ += dt;
      frames(1, dt);
    }
  }

  // A war view's soldier figure standing at p in the parent's space.
  core::Ref<combatview::SoldierSprite> figure(double resid, engine::Vec2 p, bool isDefend = false) {
    core::Ref<combatview::SoldierSprite> s = combatview::SoldierSprite::create(resid, isDefend);
    s->setPosition(p);
    parent_->addChild(s);
    return s;
  }

  core::Ref<engine::Node> parent_;
  core::Ref<app::ViewBase> scene_;
  std::vector<std::unique_ptr<Battle>> battles_;
  HeldLoad load_;
  double server_ = 100;
  double clock_ = 0;
  std::vector<int> endResults_;
  std::vector<double> endAt_, completeAt_;
};

}  // namespace warscenetest
