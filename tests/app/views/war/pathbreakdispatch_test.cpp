// The roadblock attack dispatch over sample map 1's roadblock 1103-1500: the
// list of free teams standing at either end in team order, the list's shift
// for short lists, the choice by taps, War_PathBreakClear and its reply,
// and the team card: where the chosen team stands, the march time box, the
// fatigue count-down and its item dialog, and the soldier amounts.

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/base/uiconfirmitem.hpp"
#include "app/views/team/teamfatigue.hpp"
#include "app/views/war/dispatchcard.hpp"
#include "app/views/war/uiwardispatchteamselectone.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/dispatch_fixture.hpp"
#include "tests/support/touches.hpp"

namespace wartest {
namespace {

using campaignmaptest::Fields;
using campaignmaptest::kNoon;
using war::UIWarDispatchTeamNodePathBreak;
using war::UIWarDispatchTeamSelectOne;
namespace tag = native::MSG_TAG;

// The upper end is packed above the lower 12 bits, which hold the other end: 1103 * 4096 + 1500 =
// 4519388. An end has to stay below 4096, or it would spill into the other's bits.
constexpr double kRoad = (1103 << 12) + 1500;
// Seconds in which one fatigue point wears off; the fatigue test below builds its times from it.
const double R = team::LogicGlobalDef::War_TiredReduceTime;

using TeamRow = DispatchTeam;

class PathBreakDispatch : public DispatchViews {
 protected:
  // The returned reference does not own the dialog. It stays good while the scene holds the view,
  // so a test that looks at the dialog after it has closed must keep a Ref of its own. The 40
  // frames let the opening finish before anything is tapped or measured.
  UIWarDispatchTeamSelectOne& open() {
    const Value args[] = {Value(core::Ref<engine::Node>(scene_)), war().GetWarPathBreakTmpl(kRoad)};
    core::Ref<app::ViewBase> v = app_->createView(UIWarDispatchTeamSelectOne::kViewName, core::Args(args, 2));
    frames(40);
    return *dynamic_cast<UIWarDispatchTeamSelectOne*>(v.get());
  }
  std::vector<double> listed(const UIWarDispatchTeamSelectOne& d) { return DispatchViews::listed(d.entries); }
  // The card of the list's place (from 0) shown now, or null.
  UIWarDispatchTeamNodePathBreak* card(UIWarDispatchTeamSelectOne& d, std::size_t i) {
    // The place is turned into the team's dataId first, because cards are found by team and not by
    // place. A place past the end of the list throws from at().
    return cardOf<UIWarDispatchTeamNodePathBreak>(
        d, app::numberField(app::recordField(d.entries.at(i), "data"), "dataId"));
  }
  std::string textOf(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "<none>";
  }
  // The server clock is moved and not just the frame time, since the count-downs run against the
  // server's time. The frames after it let the labels be written anew.
  void advance(std::int64_t s) {
    now += s;
    wire.serverClockAt(now);
    frames(3);
  }
  // The loop runs on after a match, so the last dialog among the scene's children is the one
  // returned; null means that none is open.
  app::UIConfirmItem* itemDialog() {
    app::UIConfirmItem* dialog = nullptr;
    for (auto& c : scene_->getChildren())
      if (auto* d = dynamic_cast<app::UIConfirmItem*>(c.get())) dialog = d;
    return dialog;
  }
};

TEST_F(PathBreakDispatch, ListsFreeStandingTeamsAtEitherEndInTeamOrderAndShiftsShortLists) {
  // Each row is the team's id, its place in team order, the point it stands on, then optionally
  // the march's end, the status and the fatigue's end. Ids and order differ on purpose, so that
  // sorting by id would show up.
  teams({{11, 3, 1500},
         {12, 1, 1103},
         {13, 2, 1103, kNoon + 30},                                      // marching
         {14, 4, 1500, 0, team::LogicGlobalDef::TEAM_STATUS_PATHBREAK},  // attacking a roadblock
         {15, 5, 1102},                                                  // elsewhere
         {16, 6, 1103, 0, team::LogicGlobalDef::TEAM_STATUS_LOCKCHANGE}});
  auto& d = open();
  // By the second column 12 comes first, then 11 and 16. Team 16 stays although its status is not
  // zero: a status alone does not take a team off the list.
  EXPECT_EQ(listed(d), (std::vector<double>{12, 11, 16}));
  // The first team is chosen without a tap.
  EXPECT_EQ(d.chosen, std::optional<std::size_t>(0));
  EXPECT_FALSE(shown(bound(d, "ndTrans")));
  EXPECT_FALSE(shown(bound(d, "lbCost")));
  EXPECT_FALSE(shown(bound(d, "btAutoAdd")));
  EXPECT_EQ(bound(d, "ndNormal")->getPosition().x, 0);
  d.close();
  frames(40);

  struct Case {
    std::vector<TeamRow> rows;
    float shift;
  };
  // For one to three teams the shift is 165 for each card missing from three: one team gives 2 *
  // 165 = 330, two give 165, three give 0. The empty list is the exception and is not shifted.
  const Case cases[] = {{{}, 0},
                        {{{11, 1, 1103}}, 330},
                        {{{11, 1, 1103}, {12, 2, 1500}}, 165},
                        {{{11, 1, 1103}, {12, 2, 1500}, {13, 3, 1103}}, 0}};
  for (const Case& c : cases) {
    teams(c.rows);
    auto& v = open();
    // listX is the list's place before any shift, so the check holds wherever the layout puts it.
    // It must be set before it is read below.
    ASSERT_TRUE(v.listX);
    EXPECT_FLOAT_EQ(bound(v, "lyTeamList")->getPosition().x, *v.listX + c.shift) << c.rows.size();
    // Narrowed by the shift, the list still ends where its area did, every
    // card in sight.
    ASSERT_TRUE(v.table);
    EXPECT_FLOAT_EQ(v.table->getViewSize().width, bound(v, "lyTeamList")->getContentSize().width - c.shift)
        << c.rows.size();
    EXPECT_EQ(v.table->getCellsInSight().size(), c.rows.size());
    // With no team there is nothing to preselect, and the choice stays empty instead of pointing
    // at place 0.
    EXPECT_EQ(v.chosen.has_value(), !c.rows.empty());
    v.close();
    frames(40);
  }
}

TEST_F(PathBreakDispatch, TapsMoveTheChoiceAndTheChosenCardRisesWithWhereItStands) {
  teams({{11, 1, 1103}, {12, 2, 1500}});
  auto& d = open();
  UIWarDispatchTeamNodePathBreak* first = card(d, 0);
  ASSERT_TRUE(first);
  // A chosen card has ndSel at 0, an unchosen one at its own selY, so the two heights tell the
  // state.
  EXPECT_FLOAT_EQ(bound(*first, "ndSel")->getPosition().y, 0);
  EXPECT_TRUE(shown(bound(*first, "lbLocate")));
  EXPECT_EQ(textOf(bound(*first, "lbLocate")), "驻扎于东林");
  // The march time, and its box moved left by half of its width and the text's.
  engine::Node* box = bound(*first, "lbTimeBg");
  engine::Node* time = bound(*first, "lbTime");
  EXPECT_EQ(textOf(time), app::TimeUtil::DescTime("hhmmss", team::LogicGlobalDef::War_PathBreakMoveTime, true, 2));
  // The 22 is added to the text's width before halving: a text 60 wide gives 165 - (22 + 60) / 2 =
  // 124.
  EXPECT_FLOAT_EQ(box->getPosition().x, 165 - (22 + time->getContentSize().width) / 2);
  testsupport::tapMiddle(*bound(*card(d, 1), "heroQuality"));
  frames(40);
  EXPECT_EQ(d.chosen, std::optional<std::size_t>(1));
  EXPECT_FLOAT_EQ(bound(*card(d, 1), "ndSel")->getPosition().y, 0);
  EXPECT_EQ(textOf(bound(*card(d, 1), "lbLocate")), "驻扎于中原");
  // The choice is single: choosing the second card puts the first back at selY and hides its place
  // text.
  EXPECT_FLOAT_EQ(bound(*card(d, 0), "ndSel")->getPosition().y, card(d, 0)->selY);
  EXPECT_FALSE(shown(bound(*card(d, 0), "lbLocate")));
  // The chosen card again: the choice stays.
  testsupport::tapMiddle(*bound(*card(d, 1), "heroQuality"));
  frames(40);
  EXPECT_EQ(d.chosen, std::optional<std::size_t>(1));
  // The box keeps its first place as the one it moves from.
  EXPECT_FLOAT_EQ(bound(*card(d, 1), "lbTimeBg")->getPosition().x, 165 - (22 + time->getContentSize().width) / 2);
}

TEST_F(PathBreakDispatch, SendsTheChosenTeamAndClosesOnlyOnSuccess) {
  teams({{11, 1, 1103}, {12, 2, 1500}});
  auto& d = open();
  // The second place holds team 12, so the message below must carry the team's id 12 and not the
  // place 1, followed by the packed road 4519388.
  d.choose(1);
  testsupport::tapMiddle(*bound(d, "btDispatch"));
  EXPECT_EQ(wire.sent(tag::War_PathBreakClear),
            (std::vector<std::string>{std::to_string(native::MSG_TAG::War_PathBreakClear) + "[501,12," +
                                      core::formatNumber(kRoad) + "]"}));
  // Waiting: a second tap before the reply sends nothing.
  testsupport::tapMiddle(*bound(d, "btDispatch"));
  EXPECT_EQ(wire.sent(tag::War_PathBreakClear).size(), 1u);
  wire.serverSends(tag::War_PathBreakClear, "部队疲劳");
  frames(2);
  EXPECT_EQ(toasts.shown.back().first, "部队疲劳");
  EXPECT_FALSE(toasts.shown.back().second);
  // A refusal leaves the dialog and its choice as they were, so the same team can be sent again
  // without a new tap on its card.
  EXPECT_EQ(d.chosen, std::optional<std::size_t>(1));
  ASSERT_TRUE(d.getParent());
  // Held here so the closed dialog can be asked.
  const core::Ref<engine::Node> kept(&d);
  // This tap goes through because the refusal ended the waiting; it is the second message counted
  // at the end of the test.
  testsupport::tapMiddle(*bound(d, "btDispatch"));
  wire.serverSends(tag::War_PathBreakClear, "");
  frames(60);
  EXPECT_FALSE(d.getParent());
  // No team at all: the button sends nothing.
  teams({});
  auto& empty = open();
  testsupport::tapMiddle(*bound(empty, "btDispatch"));
  // Still the two messages sent by the first dialog, the refused one and the one sent again.
  EXPECT_EQ(wire.sent(tag::War_PathBreakClear).size(), 2u);
}

TEST_F(PathBreakDispatch, FatigueCountsDownAndItsItemDialogClearsOnlyWhatIsLeft) {
  // Nine items are more than the fatigue needs, so the dialog's limit below comes from the points
  // and not from the stock.
  push("item", {{61, {{"tmplId", Value(team::LogicGlobalDef::War_TiredReduceItem)}, {"stack", Value(9)}}}});
  // A point that has begun counts in full: 24 * R + 1 seconds left are 24 whole points and one
  // second of another, shown as 25.
  teams({{11, 1, 1103, 0, 0, kNoon + 24 * R + 1}, {12, 2, 1500}});  // 25 points, 10 an item
  auto& d = open();
  UIWarDispatchTeamNodePathBreak* tired = card(d, 0);
  EXPECT_TRUE(shown(bound(*tired, "lbTired")));
  EXPECT_EQ(textOf(bound(*tired, "lbTired")), "疲劳 25");
  EXPECT_FALSE(shown(bound(*tired, "lbTiredFull")));
  // One R later 23 * R + 1 seconds are left, which round up to 24.
  advance(static_cast<std::int64_t>(R));
  EXPECT_EQ(textOf(bound(*tired, "lbTired")), "疲劳 24");
  EXPECT_FALSE(shown(bound(*card(d, 1), "lbTired")));

  struct Case {
    std::size_t card;
    std::int64_t waitBeforeOk;
    int max;
    std::vector<std::string> sent;
    std::string toast;
  };
  // The order matters. The first case's reply brings no new team record, so team 11 still has its
  // 24 points when the second case opens the dialog; the second case then lets them run out, and
  // the third turns to the team without fatigue.
  const Case cases[] = {
      {0, 0, 3, {"1015[501,11,3]"}, ""},     // 24 points left: 3 items
      {0, 100000, 3, {}, "疲劳值已经清空"},  // ran out before the confirmation
      {1, 0, 0, {}, ""},                     // no fatigue: amount 0, nothing sent
  };
  for (const Case& c : cases) {
    // Emptied so that the messages and toasts checked below belong to this case alone.
    wire.trace.clear();
    toasts.shown.clear();
    testsupport::tapMiddle(*bound(*card(d, c.card), "btTiredHint"));
    frames(2);
    app::UIConfirmItem* dialog = itemDialog();
    ASSERT_NE(dialog, nullptr) << c.card;
    EXPECT_EQ(dialog->maxAmount(), c.max);
    EXPECT_EQ(d.chosen, std::optional<std::size_t>(0));  // the button's tap chose no card
    // The limit was checked when the dialog opened; the wait falls between that and the
    // confirmation, which must look at the fatigue again.
    if (c.waitBeforeOk) advance(c.waitBeforeOk);
    // No amount is set by hand: the dialog starts at its limit, which is why 3 items are sent for
    // 24 points at 10 an item.
    dialog->onOk();
    frames(30);
    EXPECT_EQ(wire.sent(tag::War_TeamTiredClear), c.sent);
    if (!c.toast.empty()) {
      ASSERT_FALSE(toasts.shown.empty());
      EXPECT_EQ(toasts.shown.back().first, c.toast);
      EXPECT_TRUE(toasts.shown.back().second);
    }
    if (!c.sent.empty()) {
      wire.serverSends(tag::War_TeamTiredClear, "");
      frames(2);
      EXPECT_EQ(toasts.shown.back().first, "使用成功");
    }
  }
}

TEST_F(PathBreakDispatch, AFatigueItemThatRemovesNoPointsOpensNoDialog) {
  // Replaces the item's config with one whose param is 0. The fatigue left cannot be divided by
  // zero points an item, so there is no amount to offer.
  file("config/item/701", "{id = 701, type = 1, name = \"军需酒\", quality = 2, icon = 701, param = 0}");
  teams({{11, 1, 1103, 0, 0, kNoon + 600}});
  auto& d = open();
  // Shows that the replaced config is the one being read; without this the missing dialog could
  // have another cause.
  EXPECT_EQ(team::fatiguePerItem(*app_), 0);
  testsupport::tapMiddle(*bound(*card(d, 0), "btTiredHint"));
  frames(2);
  EXPECT_EQ(itemDialog(), nullptr);
}

TEST_F(PathBreakDispatch, SoldierSlotsShowShortAmountsAndGreyEmptyStacks) {
  teams({{11, 1, 1103}});
  struct Case {
    double amount;
    std::string text;
  };
  // The limits themselves still belong to the smaller unit: 1000 stays plain and 1000000 is
  // 1000.0K, while one more moves each to the next unit. One decimal is kept, so 1001 reads 1.0K.
  const Case cases[] = {{1000, "1000"}, {1001, "1.0K"}, {1000000, "1000.0K"}, {1000001, "1.0M"}, {0, "0"}};
  for (const Case& c : cases) {
    // The stacks at 1 and 3 leave a hole at 2, which shows that slots are filled by pos and not in
    // the order of the records. The same ids come in each case, and before the dialog opens, so
    // its card is built from the new amount.
    push("teamsoldier", {{41,
                          {{"teamId", Value(11)},
                           {"pos", Value(1)},
                           {"tmplId", Value(1101)},
                           {"level", Value(1)},
                           {"amount", Value(c.amount)}}},
                         {42,
                          {{"teamId", Value(11)},
                           {"pos", Value(3)},
                           {"tmplId", Value(1101)},
                           {"level", Value(1)},
                           {"amount", Value(5)}}}});
    frames(1);
    auto& d = open();
    UIWarDispatchTeamNodePathBreak* k = card(d, 0);
    engine::Node* one = bound(*k, "soldier", 1);
    EXPECT_EQ(textOf(bound(*one, "lbAmt")), c.text);
    // Only the amount greys the slot: a stack of 0 keeps its portrait, unlike a slot with no
    // stack.
    EXPECT_EQ(app::ColorUtil::isGray(*one), c.amount == 0) << c.amount;
    EXPECT_TRUE(app::PortraitUtil::PortraitName(bound(*one, "ndIcon")).has_value());
    // Slot 2 holds no stack: no icon, no amount.
    engine::Node* two = bound(*k, "soldier", 2);
    EXPECT_EQ(textOf(bound(*two, "lbAmt")), "");
    // Both a missing name and an empty one count as no portrait.
    EXPECT_FALSE(app::PortraitUtil::PortraitName(bound(*two, "ndIcon")).value_or("").size() > 0);
    d.close();
    frames(40);
  }
}

}  // namespace
}  // namespace wartest
