// The views only observe: one battle played headless, and again frame by
// frame with a sprite and bar bound to every stack, at several battle
// speeds and frame lengths, gathers the same lines and ends alike.

#include <gtest/gtest.h>

#include <map>

#include "tests/app/views/combat/combatview_fixture.hpp"
#include "tests/app/views/combat/sprite_scene.hpp"

namespace combatviewtest {
namespace {

using namespace combat;
using namespace combat::fieldtest;

void addSkills(FakeTemplates& t) {
  t.addSkill(310,
             "{id = 310, type = 0, useprob = 10000, anilength = 700, hitdelay = 300, atkcold = 900,"
             " target = {type = 1}}");
}

core::Value side(FakeTemplates& t, double firstSlot) {
  const auto s = skillEntry(t.skills.at(310), 1);
  return teamInfo({{.count = 20, .sort = 1, .initpos = firstSlot, .skills = {s}, .speed = 3},
                   {.count = 12, .sort = 2, .initpos = firstSlot + 1, .skills = {s}, .speed = 4}});
}

struct Played {
  std::vector<std::string> lines;
  int result = 0;
  std::vector<double> survivors;
};

std::vector<double> survivorsOf(CombatField& f) {
  std::vector<double> out;
  for (bool d : {false, true})
    if (CombatTeam* team = f.GetTeam(d))
      for (const auto& stack : team->m_tSoldiers) out.push_back(stack->count);
  return out;
}

class ObserversTest : public CombatViewFixture {
 protected:
  // changes: at frame n, a new battle speed (> 0), a pause of that many
  // frames (< 0), or the scene leaving (0).
  Played play(bool animated, double speed = 1, float dt = 1.0f / 60, std::map<int, double> changes = {}) {
    Battle b(animated);
    addSkills(*b.templates);
    b.field.m_moveTargets[MOVE_TARGET_NEAREST_ENEMY] = combatviewtest::firstEnemy;
    b.field.m_fMaxTime = 20;
    b.field.SetRandomSeed(20240);
    b.armies({side(*b.templates, 1)}, {side(*b.templates, 1)});
    SpriteScene scene(*root_);
    Played p;
    b.field.PrepareCombat();
    if (animated) {
      scene.attachAll(b.field);
      b.field.SetTimeScale(speed);
    }
    b.field.StartCombat(false);
    int pausedFor = 0;
    for (int frame = 0; animated && !b.field.m_bCombatEnd && frame < 20000; ++frame) {
      if (auto it = changes.find(frame); it != changes.end()) {
        if (it->second > 0) {
          b.field.SetTimeScale(it->second);
        } else if (it->second == 0) {
          // The scene left: its sprites go, and the battle plays on.
          b.field.AttachWithView(nullptr);
          for (auto& s : scene.sprites) s->removeFromParent();
          scene.sprites.clear();
        } else {
          b.field.Pause();
          pausedFor = static_cast<int>(-it->second);
        }
      }
      if (pausedFor > 0 && --pausedFor == 0) b.field.Resume();
      b.scheduler.frame(dt);
      frames(1, dt);
    }
    EXPECT_TRUE(b.field.m_bCombatEnd);
    p.lines = b.field.log().lines();
    p.result = b.field.m_nResult;
    p.survivors = survivorsOf(b.field);
    if (animated) {
      b.field.AttachWithView(nullptr);
      for (auto& s : scene.sprites) s->removeFromParent();
    }
    return p;
  }
};

TEST_F(ObserversTest, TheSameBattleWithAndWithoutViews) {
  const Played headless = play(false);
  ASSERT_GT(headless.lines.size(), 50u);
  // The stacks take turns using their skill and walk; the sample skill
  // deals no damage, so every stack lives to the time limit.
  std::size_t uses = 0;
  for (const std::string& l : headless.lines) uses += l.find(" use skill 310") != std::string::npos;
  EXPECT_GT(uses, 4u);
  struct Run {
    const char* name;
    double speed;
    float dt;
    std::map<int, double> changes;
  } runs[] = {
      {"speed 1", 1, 1.0f / 60, {}},
      {"speed 2", 2, 1.0f / 60, {}},
      {"speed 4 at 1/30 s", 4, 1.0f / 30, {}},
      {"1, then 4, then 2 mid-round", 1, 1.0f / 60, {{90, 4}, {200, 2}}},
      {"two 3 s pauses at 4", 4, 1.0f / 60, {{30, -180}, {400, -180}}},
      {"a 0.25 s hitch", 1, 0.25f, {}},
      {"the scene left mid-round", 1, 1.0f / 60, {{150, 0}}},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name);
    const Played shown = play(true, r.speed, r.dt, r.changes);
    EXPECT_EQ(shown.result, headless.result);
    EXPECT_EQ(shown.survivors, headless.survivors);
    ASSERT_EQ(shown.lines.size(), headless.lines.size());
    for (std::size_t i = 0; i < shown.lines.size(); ++i) ASSERT_EQ(shown.lines[i], headless.lines[i]) << i;
  }
}

}  // namespace
}  // namespace combatviewtest
