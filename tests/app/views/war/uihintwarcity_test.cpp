// The guild war's city hints: declare against visit by membership, the
// dark garrison's names and empty flag, the attacker of a declaration, and
// every control hiding the hint before it acts.

#include "app/views/war/uihintwarcity.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/guildwar_fixture.hpp"
#include "tests/support/touches.hpp"

namespace guildwartest {
namespace {

using war::UIHintWarCity;
using war::UIHintWarCityBattle;

// Holds on to the last hint made, because the tests work through a plain reference to it.
class CityHints : public GuildWarViews {
 protected:
  // Makes the hint by its registered view name with the city id as its only argument, shows it and
  // runs 30 frames so the tests meet it opened. The reference is good until the next call, which
  // puts another view into made_.
  template <class Hint>
  Hint& hint(double city) {
    const Value arg(city);
    made_ = app_->createView(Hint::kViewName, core::Args(&arg, 1));
    auto* h = dynamic_cast<Hint*>(made_.get());
    h->ShowHint({300, 320}, app::HintBase::RIGHT);
    frames(30);
    return *h;
  }
  core::Ref<app::ViewBase> made_;
};

// One row: a playerGuild without a value pushes no membership at all, and a holder of 0 is the
// dark garrison.
struct MembershipCase {
  const char* name;
  std::optional<double> playerGuild;  // none: in no guild
  double holder;
  bool declare;
};

TEST_F(CityHints, DeclareForOutsidersAndVisitForMembersOfTheHolder) {
  const MembershipCase cases[] = {
      {"in no guild", std::nullopt, kOther, true},
      {"in another guild", kGuild, kOther, true},
      {"in the holding guild", kOther, kOther, false},
      {"the dark garrison holds it", kGuild, 0, true},
  };
  guild(kGuild, 2);
  guild(kOther, 2);
  for (const MembershipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the row before left, so nullopt means no record whatever the order of the cases.
    forget("guildmember");
    if (c.playerGuild) member(kPlayer, *c.playerGuild);
    hold(201, c.holder, 3);
    auto& h = hint<UIHintWarCity>(201);
    // Just one of the two buttons may show, so both expectations follow from the one flag.
    EXPECT_EQ(shown(bound(h, "btDeclareWar")), c.declare);
    EXPECT_EQ(shown(bound(h, "btVisitCity")), !c.declare);
    EXPECT_EQ(text(bound(h, "lbCityName")), "白虎城 Lv.3");
    h.removeFromParent(true);
  }
}

TEST_F(CityHints, TheDarkGarrisonHasItsNamesAndAnEmptyFlag) {
  hold(201, 0, 3);
  auto& h = hint<UIHintWarCity>(201);
  EXPECT_EQ(text(bound(h, "lbGuildName")), "[黑]黑暗守军");
  // Comparing the whole list also catches a second flag card, not just wrong numbers.
  EXPECT_EQ(flagsIn(bound(h, "ndFlag")), (std::vector<std::string>{"onUpdate(0, 0, 0)"}));
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(shown(bound(*bound(h, "ndIncome", i), "lbHolyValue"))) << i;
}

TEST_F(CityHints, AHolderMissingFromTheMirrorLeavesTheLineAsLaidOut) {
  // No guild(kOther) goes with it: the city names a holder whose guild record is absent.
  hold(201, kOther, 3);
  auto& h = hint<UIHintWarCity>(201);
  EXPECT_EQ(text(bound(h, "lbGuildName")), "[{1}]{2}");
  EXPECT_TRUE(flagsIn(bound(h, "ndFlag")).empty());
}

TEST_F(CityHints, TheBattleHintShowsTheDefenderAndTheDeclaringGuild) {
  guild(kGuild, 2);
  hold(201, 0, 3);
  // The declaration gives only the attacker; the defender still comes from the hold above.
  declare(1, 201, kGuild);
  auto& h = hint<UIHintWarCityBattle>(201);
  EXPECT_EQ(text(bound(h, "lbGuildNameDef")), "[黑]黑暗守军");
  EXPECT_EQ(flagsIn(bound(h, "ndFlagDef")), (std::vector<std::string>{"onUpdate(0, 0, 0)"}));
  EXPECT_EQ(text(bound(h, "lbGuildNameAtk")), "[龙]青龙会");
  EXPECT_EQ(flagsIn(bound(h, "ndFlagAtk")), (std::vector<std::string>{"onUpdate(2, 3, 1)"}));
}

TEST_F(CityHints, ACityWithoutItsHoldOpensNothing) {
  // No hold is pushed. The button is there all the same, and a tap hides the hint without opening
  // a view.
  auto& h = hint<UIHintWarCity>(201);
  ASSERT_TRUE(shown(bound(h, "btDeclareWar")));
  testsupport::tapMiddle(*bound(h, "btDeclareWar"));
  EXPECT_NE(h.state(), app::HintBase::State::Shown);
  EXPECT_TRUE(views.opened.empty());
}

TEST_F(CityHints, EveryControlHidesTheHintFirst) {
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"cityId", Value(101)}}}});
  cities({{201, 1, 0}});
  guild(kOther, 2);
  hold(201, kOther, 3);
  struct Control {
    bool battle;
    const char* button;
    std::optional<double> playerGuild;
    const char* opened;  // the view opened over the scene, or ""
  };
  const Control controls[] = {
      {false, "btDeclareWar", std::nullopt, "war.uiwardeclare"},
      {false, "btVisitCity", kOther, "war.uiwarcityinfo"},
      {true, "btDispatch", std::nullopt, "war.uiwardispatchteam"},
      {true, "btEnterBattle", std::nullopt, ""},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.button);
    forget("guildmember");
    if (c.playerGuild) member(kPlayer, *c.playerGuild);
    // Both recorders start empty for each control, so the size check counts this tap alone. It
    // also means that the trace left after the loop is the last row's.
    views.opened.clear();
    wire.trace.clear();
    // The casts give both arms of the conditional operator the same type, so it can yield a
    // reference.
    app::HintBase& h = c.battle ? static_cast<app::HintBase&>(hint<UIHintWarCityBattle>(201))
                                : static_cast<app::HintBase&>(hint<UIHintWarCity>(201));
    engine::Node* bt = bound(h, c.button);
    ASSERT_TRUE(shown(bt));
    testsupport::tapMiddle(*bt);
    EXPECT_NE(h.state(), app::HintBase::State::Shown);
    if (*c.opened) {
      ASSERT_EQ(views.opened.size(), 1u);
      EXPECT_EQ(views.opened[0].name, c.opened);
      EXPECT_EQ(views.opened[0].args.at(0).numberOr(0), 201);
    }
    frames(30);
  }
  // the battle button asked the server for the city's battle
  EXPECT_FALSE(wire.sent(native::MSG_TAG::War_CityBattleEnter).empty());
}

}  // namespace
}  // namespace guildwartest
