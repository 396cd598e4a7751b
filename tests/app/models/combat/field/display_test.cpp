// What a shown battle asks of its scene and of the battle control.
#include <gtest/gtest.h>

#include "tests/app/models/combat/field/field_fixture.hpp"

namespace combat::fieldtest {
namespace {

struct Shown : Battle {
  FakeScene scene;
  FakeControl control;
  Shown() : Battle(true) {
    field.AttachWithView(&scene);
    field.SetControl(&control);
  }
  // Members of Shown are destroyed before its base Battle, so without this the field would outlive
  // a scene it still points to.
  ~Shown() { field.AttachWithView(nullptr); }
};

TEST(OpeningDisplay, IconsEnterPosesAndCuesAtHalfAndOnePointThreeSeconds) {
  Shown s;
  auto passive = s.templates->addSkill(60, "{id = 60, type = 1, icon = 7}");
  // Icon 0 keeps this passive out of the scene: only skill 60 gets an effect call below.
  auto hidden = s.templates->addSkill(61, "{id = 61, type = 1, icon = 0}");
  s.armies({teamInfo({{}}, heroInfo({skillEntry(passive, 2), skillEntry(hidden, 1)}))}, {teamInfo({{}})});
  s.field.PrepareCombat();
  s.field.StartCombat(true);
  EXPECT_EQ(s.control.calls, std::vector<std::string>{"roundstart 1"});
  s.field.Update(FIELD_CONFIG::UPDATE_DT);
  // The opening step ends the call: no re-sort after it.
  EXPECT_EQ(s.scene.calls, (std::vector<std::string>{"effect 60 atk", "enter atk", "enter def"}));
  s.scene.calls.clear();
  // The time since the opening step goes 0.49, 0.51, 1.31, so each of the last two calls crosses
  // one cue, at 0.5 and at 1.3 seconds.
  s.field.Update(0.49);
  EXPECT_TRUE(s.scene.calls.empty());
  s.field.Update(0.02);
  EXPECT_EQ(s.scene.calls, std::vector<std::string>{"buff"});
  s.field.Update(0.8);
  // The list is not cleared between the cues, so buff is still its first entry.
  EXPECT_EQ(s.scene.calls, (std::vector<std::string>{"buff", "attr atk", "attr def"}));
}

TEST(OpeningDisplay, ACallCrossingTwoSecondsSkipsTheCuesNotYetPlayed) {
  Shown s;
  s.armies({teamInfo({{}})}, {teamInfo({{}})});
  s.field.PrepareCombat();
  s.field.StartCombat(false);
  s.field.Update(FIELD_CONFIG::UPDATE_DT);
  s.scene.calls.clear();
  // This one call passes 0.5, 1.3 and 2.0 seconds together. Neither cue may show up afterwards; a
  // re-sort may, and an empty list also passes.
  s.field.Update(2.0);
  for (const auto& c : s.scene.calls) EXPECT_TRUE(c == "resort") << c;
}

TEST(ShownSteps, AWholeSecondTakesThirtyStepsAndOneResort) {
  Shown s;
  s.field.m_fMaxTime = 10;
  s.armies({teamInfo({{}})}, {teamInfo({{}})});
  s.field.PrepareCombat();
  s.field.StartCombat(false);
  while (s.field.m_eFrameStatus != FrameStatus::Fighting) s.field.Update(FIELD_CONFIG::UPDATE_DT);
  s.field.Update(FIELD_CONFIG::UPDATE_DT);
  s.scene.calls.clear();
  const double before = s.field.m_nCurFrame;
  s.field.Update(1.0);
  // The range leaves room for rounding when one second is cut into steps of a thirtieth.
  EXPECT_GE(s.field.m_nCurFrame - before, 29);
  EXPECT_LE(s.field.m_nCurFrame - before, 30);
  EXPECT_EQ(s.scene.calls, std::vector<std::string>{"resort"});
}

TEST(GiveUp, RoundOneEndsAtTheControlAndLaterRoundsShowTheResult) {
  {
    Shown s;
    s.armies({teamInfo({{}})}, {teamInfo({{}})});
    s.field.PrepareCombat();
    s.field.m_bSyncRecord = true;
    // Given up before StartCombat: the control hears of it and the scene is asked for nothing.
    s.field.BattleEnd(true, true);
    EXPECT_EQ(s.field.m_nResult, RESULT_GIVEUP);
    EXPECT_TRUE(s.field.notStart);
    EXPECT_EQ(s.control.calls, (std::vector<std::string>{"battleend", "combatresult"}));
    EXPECT_TRUE(s.scene.calls.empty());
  }
  {
    Shown s;
    s.field.m_fMaxTime = 1;
    // Two teams a side leave the battle open after round one, so that the giving up falls into a
    // later round.
    s.armies({teamInfo({{}}), teamInfo({{}})}, {teamInfo({{}}), teamInfo({{}})});
    s.field.PrepareCombat();
    s.field.StartCombat(true);
    s.field.SkipCombat();
    EXPECT_EQ(s.control.calls, (std::vector<std::string>{"roundstart 1", "combatend"}));
    EXPECT_EQ(s.scene.calls.back(), "roundend");
    s.field.PrepareCombat();
    s.field.BattleEnd(true);
    EXPECT_EQ(s.scene.calls.back(), "result");
    // Still the two calls of round one: this time the result goes to the scene and not to the
    // control.
    EXPECT_EQ(s.control.calls.size(), 2u);
  }
}

}  // namespace
}  // namespace combat::fieldtest
