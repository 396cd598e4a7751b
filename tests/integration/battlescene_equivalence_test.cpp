// The battle scene only observes: team files from the battle fixtures,
// played headless and again on the battle scene on a stepped director at
// several speeds, speed changes, pauses and frame lengths, gather the same
// lines in every round (one SHA-256 over them), end alike and leave the
// same survivors, also one team against three that calls up soldiers and
// flies missiles. A mismatch names the first line that differs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/combat/combatscene.hpp"
#include "app/views/combat/hud/uicombat.hpp"
#include "app/views/combat/registration.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/assetsupdater.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/views/combat/combatscene_stand_ins.hpp"
#include "tests/integration/battlescene_app.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"
#include "tools/battle/battlerun.hpp"

namespace {

using combatview::CombatScene;

const std::string kBattles = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/combat/battles";

struct Played {
  std::vector<std::string> lines;
  int result = 0;
  int rounds = 0;
  std::vector<double> survivors;
  std::size_t mostStacks = 0;  // on the field at the end of a round, summons included
};

std::size_t stacksOf(const combat::CombatField& f) {
  std::size_t n = 0;
  for (bool isDefend : {false, true})
    if (const combat::CombatTeam* team = f.GetTeam(isDefend)) n += team->m_tSoldiers.size();
  return n;
}

std::vector<double> survivorsOf(const combat::CombatField& f) {
  std::vector<double> out;
  for (const auto* army : {f.m_tAtkArmy.get(), f.m_tDefArmy.get()})
    for (const auto& team : army->m_tTeamList)
      for (const auto& stack : team->m_tSoldiers) out.push_back(stack->count);
  return out;
}

class BattleSceneEquivalence : public ::testing::Test {
 protected:
  void SetUp() override {
    battlescenetest::resetOnBattles(kBattles);
    combatviewtest::resetStandIns();
    battlescenetest::registerBattleFieldModels();
    combatview::registerCombatViews();
    standIns_.view<combatviewtest::ResultStandIn>(CombatScene::kResultView);
    if (realHud_) {
      // The HUD saves its speed and floats its refusals.
      engine::FileUtils::instance().setWritablePath(testsupport::tempDir());
      app::BaseUtil::Reset();
      app::BaseFloatMsg::Reset();
      app::ViewUtil::registerViewUtilBinding();
      app::registerUIEmptyView();
      app::registerFloatMsg();
      combatview::registerCombatHudViews();
    } else {
      standIns_.view<combatviewtest::HudStandIn>(CombatScene::kHud);
    }
    app_ = app::MyApp::create();
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
  }
  void TearDown() override { battlescenetest::dropApp(root_, app_); }

  // The battle of a team file, as the battle tool builds it.
  std::shared_ptr<combat::CombatField> build(const std::string& name, bool animate) {
    const auto text = engine::FileUtils::instance().getStringFromFile(kBattles + "/" + name);
    EXPECT_TRUE(text) << name;
    return battle::teamFileField(*app_, *text, {.gather = true, .animate = animate}).field;
  }

  Played headless(const std::string& name) {
    auto f = build(name, false);
    Played p;
    for (int round = 0; !f->m_bBattleEnd && round < 10; ++round) {
      f->PrepareCombat();
      f->StartCombat(false);
      ++p.rounds;
      p.mostStacks = std::max(p.mostStacks, stacksOf(*f));
      for (const std::string& l : f->log().lines()) p.lines.push_back(l);
    }
    p.result = f->m_nResult;
    p.survivors = survivorsOf(*f);
    return p;
  }

  // Each frame, before it is stepped: the frame's number, the scene and the battle.
  using FrameHook = std::function<void(int frame, CombatScene& scene, combat::CombatField& f)>;

  // changes: at frame n, a battle speed (> 0) or a pause of that many
  // frames (< 0).
  Played shown(const std::string& name, double speed, float dt, const std::map<int, double>& changes) {
    int pausedFor = 0;
    return shown(name, speed, dt, [&](int frame, CombatScene&, combat::CombatField& f) {
      if (auto it = changes.find(frame); it != changes.end()) {
        if (it->second > 0) {
          f.SetTimeScale(it->second);
        } else {
          f.Pause();
          pausedFor = static_cast<int>(-it->second);
        }
      }
      if (pausedFor > 0 && --pausedFor == 0) f.Resume();
    });
  }

  Played shown(const std::string& name, double speed, float dt, const FrameHook& hook) {
    auto f = build(name, true);
    f->SetTimeScale(speed);
    core::Ref<app::ViewBase> view = app_->createView(CombatScene::kViewName);
    auto* scene = dynamic_cast<CombatScene*>(view.get());
    root_->addChild(view);
    scene->isEditor = true;
    scene->SetCombatInfo(f.get());
    Played p;
    int status = scene->m_nSceneStatus;
    for (int frame = 0; frame < 200000 && scene->m_nSceneStatus != CombatScene::RESULT; ++frame) {
      hook(frame, *scene, *f);
      battlescenetest::settledStep(dt);
      // A round's lines are complete once the scene has left the fight.
      if (status == CombatScene::COMBAT && scene->m_nSceneStatus != CombatScene::COMBAT) {
        ++p.rounds;
        p.mostStacks = std::max(p.mostStacks, stacksOf(*f));
        for (const std::string& l : f->log().lines()) p.lines.push_back(l);
      }
      status = scene->m_nSceneStatus;
    }
    EXPECT_EQ(scene->m_nSceneStatus, CombatScene::RESULT);
    p.result = f->m_nResult;
    p.survivors = survivorsOf(*f);
    view->removeFromParent();
    return p;
  }

  bool realHud_ = false;
  testsupport::StandIns standIns_;
  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> root_;
};

// The same with the real HUD: the speed the HUD saved last, speeds and
// pauses pressed on its controls.
class BattleSceneHudEquivalence : public BattleSceneEquivalence {
 protected:
  BattleSceneHudEquivalence() { realHud_ = true; }
};

std::string digest(const std::vector<std::string>& lines) {
  native::Sha256 sha;
  for (const std::string& l : lines) {
    sha.update(l);
    sha.update("\n");
  }
  return sha.hex();
}

TEST_F(BattleSceneEquivalence, TheSameLinesWithAndWithoutTheScene) {
  struct Run {
    const char* name;
    double speed;
    float dt;
    std::map<int, double> changes;
  } runs[] = {
      {"speed 1", 1, 1.0f / 60, {}},
      {"speed 2", 2, 1.0f / 60, {}},
      {"speed 4", 4, 1.0f / 60, {}},
      {"1, then 4, then 2 mid-round", 1, 1.0f / 60, {{200, 4}, {400, 2}}},
      {"two 3 s pauses at 4", 4, 1.0f / 60, {{150, -180}, {500, -180}}},
      {"frames of 1/30 s", 1, 1.0f / 30, {}},
      {"a 0.25 s hitch", 1, 0.25f, {}},
  };
  const struct Battle {
    const char* file;
    // The stacks a round starts with when the battle must call up more and
    // fly missiles, else 0.
    std::size_t roundStacks;
  } battles[] = {{"best_of_three", 0}, {"three_teams", 0}, {"summon_missile", 5}};
  for (const Battle& b : battles) {
    const char* file = b.file;
    SCOPED_TRACE(file);
    const Played peer = headless(file);
    ASSERT_GT(peer.lines.size(), 100u);
    ASSERT_GE(peer.rounds, 2);
    if (b.roundStacks) {
      EXPECT_GT(peer.mostStacks, b.roundStacks);  // summoned stacks
      EXPECT_TRUE(std::any_of(peer.lines.begin(), peer.lines.end(), [](const std::string& l) {
        return l.find("projectile real hit!") != std::string::npos;
      }));
    }
    const std::string want = digest(peer.lines);
    for (const Run& r : runs) {
      SCOPED_TRACE(r.name);
      const Played p = shown(file, r.speed, r.dt, r.changes);
      EXPECT_EQ(p.rounds, peer.rounds);
      EXPECT_EQ(p.result, peer.result);
      EXPECT_EQ(p.survivors, peer.survivors);
      EXPECT_EQ(p.mostStacks, peer.mostStacks);
      if (digest(p.lines) != want) {
        const auto at = combat::firstDifference(p.lines, peer.lines, combat::LocationMode::Compare);
        ADD_FAILURE() << "lines differ from " << (at ? *at : 0) << ": "
                      << (at && *at < p.lines.size() ? p.lines[*at] : "(none)") << " | "
                      << (at && *at < peer.lines.size() ? peer.lines[*at] : "(none)");
      }
    }
  }
}

TEST_F(BattleSceneHudEquivalence, SpeedsAndPausesPressedOnTheHud) {
  struct Run {
    const char* name;
    double saved;                        // the speed the HUD starts with
    std::map<int, const char*> presses;  // at frame n
    std::vector<double> speeds;          // after each speed press
  } runs[] = {
      {"1, then 2, then 1 (4 is refused below level 8)", 1, {{200, "btnSpeed"}, {400, "btnSpeed"}}, {2, 1}},
      {"saved 2, two 3 s pauses",
       2,
       {{150, "btnSkip"}, {330, "btnContinue"}, {500, "btnSkip"}, {680, "btnContinue"}},
       {}},
      // The pause panel covers the controls: a speed press under it does nothing.
      {"speed pressed while paused, then after",
       1,
       {{150, "btnSkip"}, {200, "btnSpeed"}, {380, "btnContinue"}, {400, "btnSpeed"}},
       {1, 2}},
  };
  const char* file = "best_of_three";
  const Played peer = headless(file);
  ASSERT_GE(peer.rounds, 2);
  const std::string want = digest(peer.lines);
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name);
    app::BaseUtil::SaveClientCfg(combatview::UICombat::kSpeedKey, core::Value(r.saved));
    std::vector<double> speeds;
    int pausedFrames = 0;
    const Played p = shown(file, 1, 1.0f / 60, [&](int frame, CombatScene& scene, combat::CombatField& f) {
      auto* hud = dynamic_cast<combatview::UICombat*>(scene.hud());
      ASSERT_NE(hud, nullptr);
      if (frame == 1) {
        EXPECT_EQ(f.m_nTimeScale.value_or(0), r.saved);
      }
      if (hud->pauseView) ++pausedFrames;
      const auto it = r.presses.find(frame);
      if (it == r.presses.end()) return;
      const std::string name = it->second;
      // The pause's continue is on its own panel.
      app::ViewBase* on = name == "btnContinue" ? hud->pauseView.get() : hud;
      ASSERT_NE(on, nullptr) << name << " at " << frame;
      engine::Node* button = app::ViewUtil::BoundNode(*on, name);
      ASSERT_NE(button, nullptr) << name;
      testsupport::tapMiddle(*button);
      if (name == "btnSpeed") speeds.push_back(f.m_nTimeScale.value_or(0));
      if (name == "btnSkip") {
        EXPECT_TRUE(hud->pauseView) << "a pause at " << frame;
      }
    });
    EXPECT_EQ(speeds, r.speeds);
    EXPECT_EQ(pausedFrames > 0, r.presses.size() != r.speeds.size());  // pressed a pause, saw one
    EXPECT_EQ(p.rounds, peer.rounds);
    EXPECT_EQ(p.result, peer.result);
    EXPECT_EQ(p.survivors, peer.survivors);
    EXPECT_EQ(digest(p.lines), want);
  }
}

}  // namespace
