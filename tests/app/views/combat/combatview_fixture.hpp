#pragma once
// The battle views' fixture: the shipped layouts, fonts and sample
// skeletons, a running scene stepped by hand and one battle stack with a
// hundred health per soldier, bound to a sprite on demand.

#include <gtest/gtest.h>

#include <memory>

#include "app/models/combat/field/combatsoldier.hpp"
#include "app/views/combat/soldiersprite.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"

namespace combatviewtest {

class CombatViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::instance().setSearchPaths({std::string(GAME_SOURCE_DIR) + "/res", GAME_SOURCE_DIR});
    engine::Director::instance().setFrameSize({1136, 640});
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
  }
  void TearDown() override {
    // Sprites go before the stacks they show and before the scene.
    for (auto& s : sprites_) s->removeFromParent();
    sprites_.clear();
    stacks_.clear();
    root_ = nullptr;
  }

  combat::CombatSoldier& stack(double count = 10, double star = 1, bool defending = false) {
    combat::fieldtest::StackSpec spec;
    spec.count = count;
    auto unit = std::make_unique<combat::CombatSoldier>(1, combat::fieldtest::stackInfo(spec).asTable().get("info"),
                                                        nullptr, nullptr);
    unit->info.asTable().set("star", core::Value(star));
    unit->attributes = combat::fieldtest::parse("{hp = 100}");
    unit->count = count;
    unit->hp = 100;
    unit->setDefend(defending);
    stacks_.push_back(std::move(unit));
    return *stacks_.back();
  }
  // A sprite of the sample soldier, in the scene, bound to unit if given.
  combatview::SoldierSprite& sprite(combat::CombatSoldier* unit = nullptr, double resId = 1) {
    core::Ref<combatview::SoldierSprite> s =
        combatview::SoldierSprite::create(resId, unit != nullptr && unit->isDefend());
    root_->addChild(s);
    if (unit) unit->AttachWithView(s.get());
    sprites_.push_back(s);
    return *s;
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(dt);
  }

  core::Ref<engine::Node> root_;
  std::vector<std::unique_ptr<combat::CombatSoldier>> stacks_;
  std::vector<core::Ref<combatview::SoldierSprite>> sprites_;
};

}  // namespace combatviewtest
