// The raid team picker and the raid dispatch: the centred card row, a
// pick and a cancel, the slots, the carry, the field list and the checks
// before a dispatch.

#include "app/views/raid/uidispatch.hpp"
#include "app/views/raid/uiteamselect.hpp"
#include "app/views/team/uiwallpage.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/raid/raid_dialogs_fixture.hpp"

namespace raidtest {
namespace {

namespace tag = native::MSG_TAG;
using raidview::UIDispatch;
using raidview::UITeamSelect;

class RaidPicker : public RaidDialogs {
 protected:
  // Builds the list the way the picker takes it, a table with keys counted from 1 in the order of
  // the ids, and opens the view with a callback that stores what it is handed.
  core::Ref<UITeamSelect> picker(const std::vector<double>& ids) {
    auto list = core::Table::make();
    for (std::size_t i = 0; i < ids.size(); ++i) list->set(double(i + 1), Value(teamRecord(ids[i])));
    const Value pick(core::function([this](core::Args a) {
      picked.push_back(core::arg(a, 0));
      return Value();
    }));
    return openView<UITeamSelect>(UITeamSelect::kViewName, {Value(list), pick});
  }
  // Collects the picks of each picker opened in a test, so its size is a running total and not the
  // count of the latest picker.
  std::vector<Value> picked;
};

// With n cards the first stands at -(n - 1) / 2 steps from the middle: two cards at minus and plus
// half a step, three at minus one, zero and plus one. An empty list gives no card but still a
// cancel button.
TEST_F(RaidPicker, CardsStandCentredOneStepApart) {
  team(1, 1, 0, 1500);
  team(2, 2, 0);
  team(3, 3, 0);
  // Taken from the view's own gap constant, so a changed gap moves the expected places along with
  // the cards.
  const float step = 210 + UITeamSelect::kGap;
  const struct {
    std::vector<double> ids;
    std::vector<float> xs;
  } cases[] = {
      {{1}, {0}},
      {{1, 2}, {-step / 2, step / 2}},
      {{1, 2, 3}, {-step, 0, step}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    auto v = picker(c.ids);
    ASSERT_TRUE(v);
    std::vector<float> xs;
    for (const auto& card : v->cards()) xs.push_back(card->getPosition().x);
    EXPECT_EQ(xs, c.xs) << c.ids.size() << " teams";
    EXPECT_TRUE(shown(*v, "btnCancel"));
    // The picker is closed and a frame stepped before the next case opens its own.
    v->close();
    frames(1);
  }
}

// Team 1 has one stack of 1500, shown shortened as 1.5K in the first soldier place, and the count
// of the unused second place is hidden. Team 2 has no stack, so even its first count is hidden and
// its power reads 0.
TEST_F(RaidPicker, ACardShowsItsHeroStacksAndPower) {
  team(1, 1, 0, 1500);
  team(2, 2, 0);
  auto v = picker({1, 2});
  ASSERT_EQ(v->cards().size(), 2u);
  engine::Node& full = *v->cards()[0];
  EXPECT_EQ(textOf(at(*nth(full, "nodeSoldier", 1), "labelCount")), "1.5K");
  EXPECT_FALSE(at(*nth(full, "nodeSoldier", 2), "labelCount")->isVisible());
  EXPECT_FALSE(at(full, "nodeHero")->getChildren().empty());
  engine::Node& empty = *v->cards()[1];
  EXPECT_FALSE(at(*nth(empty, "nodeSoldier", 1), "labelCount")->isVisible());
  EXPECT_EQ(textOf(at(empty, "labelFightPower")), "战力：0");
}

TEST_F(RaidPicker, ATapHandsThatRecordOnceAndClosesCancelHandsNothing) {
  team(1, 1, 0);
  team(2, 2, 0);
  auto v = picker({1, 2});
  testsupport::tapMiddle(*at(*v->cards()[1], "panelBG"));
  frames(2);
  ASSERT_EQ(picked.size(), 1u);
  // Compares addresses: the callback must get the very record held by the player data, not a copy
  // with equal fields.
  EXPECT_EQ(&picked[0].asHost(), teamRecord(2).get());
  EXPECT_FALSE(open(*v));

  auto again = picker({1});
  testsupport::tapMiddle(*at(*again, "btnCancel"));
  frames(2);
  // Still the one pick from the first picker, so the cancel did not run the callback with an empty
  // value either.
  EXPECT_EQ(picked.size(), 1u);
  EXPECT_FALSE(open(*again));
}

// The team page's wall slot hands the picker its idle teams and a pick
// that places the chosen team.
class RaidWallPagePicker : public RaidPicker {
 protected:
  // The base registration runs first, and the wall page is added because this test opens it by
  // name.
  void registerMore(testsupport::StandIns& s) override {
    RaidPicker::registerMore(s);
    team::registerUIWallPage();
  }
};

// The scene views here only record what is opened. The test therefore opens the real picker itself
// with the recorded arguments, so the card tap runs the page's own callback and ends in the page's
// message.
TEST_F(RaidWallPagePicker, TheWallSlotsPickSetsThatTeamAtItsPosition) {
  team(1, 1, 3);
  team(2, 2, 0);
  auto page = openView<team::UIWallPage>(team::UIWallPage::kViewName);
  ASSERT_TRUE(page);
  frames(5);
  team::UIWallNode* slot = page->slot(1);
  ASSERT_TRUE(slot);
  testsupport::tapMiddle(*nth(*slot, "btnOpt", 1));
  ASSERT_EQ(opened(), std::vector<std::string>{UITeamSelect::kViewName});
  std::vector<Value> args(views.opened[0].args.begin(), views.opened[0].args.end());
  auto picker = openView<UITeamSelect>(UITeamSelect::kViewName, args);
  ASSERT_EQ(picker->cards().size(), 1u) << "the idle team only";
  testsupport::tapMiddle(*at(*picker->cards()[0], "panelBG"));
  // The last two fields are the position and the team: team 2 goes to position 1.
  EXPECT_EQ(wire.sent(tag::Raid_SetDefenceTeam), std::vector<std::string>{"1020[501,1,2]"});
  EXPECT_FALSE(open(*picker));
}

// ---- dispatch ----

class RaidDispatch : public RaidDialogs {
 protected:
  // The largest of the three resources, 900, is what the carry is measured against in the tests
  // below. The 20 action points are enough for a dispatch, so a test that wants a shortage pushes
  // fewer.
  void SetUp() override {
    RaidDialogs::SetUp();
    target({{"invcoin", Value(500)}, {"invwood", Value(900)}, {"invstone", Value(20)}});
    actionPoints(20);
  }
  // Pushes the player record again and steps a frame, so it can also change the points under a
  // dialog that is already open.
  void actionPoints(double n) {
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"level", Value(23)}, {"actionpt", Value(n)}}}});
    frame();
  }
  core::Ref<UIDispatch> dispatch() { return openView<UIDispatch>(UIDispatch::kViewName, {Value(kTarget)}); }
  // Reads the chosen teams as their ids, with 0 for an empty slot, the same form the dispatch
  // message uses.
  std::vector<double> slots(const UIDispatch& d) {
    std::vector<double> out;
    for (const auto& t : d.selectTeam) out.push_back(t ? t->member("dataId").numberOr(0) : 0);
    return out;
  }
  // The slot rows in slot order.
  std::vector<raidview::UIDispatchNode*> rows(UIDispatch& d) {
    std::vector<raidview::UIDispatchNode*> out;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* r = dynamic_cast<raidview::UIDispatchNode*>(&n)) out.push_back(r);
      for (auto& c : n.getChildren()) walk(*c);
    };
    walk(d);
    // The walk finds the rows in tree order, which need not be the order on screen. Sorting by
    // world height, highest first, makes index 0 the top slot.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) {
      return a->convertToWorldSpace({0, 0}).y > b->convertToWorldSpace({0, 0}).y;
    });
    return out;
  }
  std::string title(engine::Node& row, int k) { return textOf(at(*nth(row, "btnOpt", k), "btnTitle")); }
};

// A larger unit appears once the time reaches it, and the smaller ones then stay even at zero: 60
// gives one minute and 0 seconds. 3725 is 3600 + 2 * 60 + 5, so one hour, 2 minutes and 5 seconds.
TEST(RaidMarch, HoursAndMinutesFromTheirThresholdsSecondsAlways) {
  const struct {
    double t;
    const char* want;
  } cases[] = {{3600, "1小时0分钟0秒"}, {59, "59秒"}, {60, "1分钟0秒"}, {3725, "1小时2分钟5秒"}, {0, "0秒"}};
  for (const auto& c : cases) EXPECT_EQ(raidview::marchText(c.t), c.want) << c.t;
}

// The only team has status 3 and does not count as idle, so opening fills no slot and a tap on the
// choose button ends in a toast instead of a picker.
TEST_F(RaidDispatch, WithoutAnIdleTeamThreeEmptySlotsOfferAChoice) {
  team(1, 1, 3);
  auto d = dispatch();
  ASSERT_TRUE(d);
  EXPECT_EQ(slots(*d), (std::vector<double>{0, 0, 0}));
  const auto r = rows(*d);
  ASSERT_EQ(r.size(), 3u);
  for (auto* row : r) {
    EXPECT_EQ(title(*row, 1), "选择部队");
    // The second button is the one that takes a team out of its slot, so an empty slot hides it.
    EXPECT_FALSE(shownNth(*row, "btnOpt", 2));
    EXPECT_FALSE(shown(*row, "btSpeedUp"));
    EXPECT_FALSE(shown(*row, "labelStatus"));
    EXPECT_EQ(textOf(at(*row, "lbTeamFightPower")), "战斗力：0(尚未配置士兵)");
  }
  // The largest single resource counts, not the sum of 1420. With no team the carry is 0, below
  // 900, and the warning shows.
  EXPECT_EQ(d->resMax, 900);
  EXPECT_TRUE(shown(*d, "lbCantDesc"));
  EXPECT_EQ(textOf(at(*d, "labelDispatchTime")), "行军时间：5分钟0秒");
  testsupport::tapMiddle(*nth(*r[0], "btnOpt", 1));
  EXPECT_EQ(toastLast(), "没有空闲的队伍");
  EXPECT_TRUE(opened().empty());
}

// Team 1 comes first but has status 2, so slot 1 goes to team 2. Its 100 soldiers carry 700, less
// than 900, and the warning shows. Team 3 adds 50 * 7 = 350, and 1050 hides it again.
TEST_F(RaidDispatch, SlotOneTakesTheFirstIdleTeamAndTheCarryFollowsEverySlotChange) {
  team(1, 1, 2, 100);
  team(2, 2, 0, 100);  // level 1 carries 7
  team(3, 3, 0, 50);
  auto d = dispatch();
  EXPECT_EQ(slots(*d), (std::vector<double>{2, 0, 0}));
  EXPECT_EQ(d->carry, 700);
  EXPECT_TRUE(shown(*d, "lbCantDesc"));
  d->SelectTeam(3, teamRecord(3));
  EXPECT_EQ(d->carry, 1050);
  EXPECT_FALSE(shown(*d, "lbCantDesc"));
  frames(2);
  const auto r = rows(*d);
  EXPECT_EQ(title(*r[0], 1), "更换部队");
  EXPECT_EQ(title(*r[0], 2), "停止作战");
  EXPECT_EQ(title(*r[1], 1), "选择部队");
  // The list shows two rows whole; the third is reached by its method.
  testsupport::tapMiddle(*nth(*r[0], "btnOpt", 2));
  // The tap above emptied slot 1, and a null record empties slot 3 in the same way, which takes
  // the carry back to 0.
  d->SelectTeam(3, nullptr);
  EXPECT_EQ(slots(*d), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(d->carry, 0);
  EXPECT_TRUE(shown(*d, "lbCantDesc"));
}

// Of three teams only team 2 can be offered: team 1 already sits in slot 1, and the status of team
// 3 is not idle.
TEST_F(RaidDispatch, ThePickerOffersOnlyIdleTeamsInNoSlotAndFillsTheRowsSlot) {
  team(1, 1, 0);
  team(2, 2, 0);
  team(3, 3, 0x100 | 3);
  auto d = dispatch();
  auto ids = [](const std::vector<core::Ref<core::HostObject>>& l) {
    std::vector<double> out;
    for (const auto& t : l) out.push_back(t->member("dataId").numberOr(0));
    return out;
  };
  EXPECT_EQ(ids(d->freeTeams()), std::vector<double>{2}) << "slot 1's own team is not offered";
  // The row is found anew for each tap. The second row is used here, so the callback it hands over
  // has to fill slot 2 and leave slot 1 alone.
  testsupport::tapMiddle(*nth(*rows(*d)[1], "btnOpt", 1));
  ASSERT_EQ(opened(), std::vector<std::string>{UIDispatch::kPicker});
  const Value list = views.opened[0].args.at(0);
  ASSERT_EQ(list.asTable().arrayPart().size(), 1u);
  // Runs the recorded callback with the first team of the list, which is what a tap on that card
  // would do.
  views.opened[0].args.at(1).asCallable().invoke(list.asTable().get(Value(1)));
  EXPECT_EQ(slots(*d), (std::vector<double>{1, 2, 0}));
  EXPECT_TRUE(d->freeTeams().empty());
  // A filled slot can ask for another team too, but with both idle teams placed there is none left
  // to swap in.
  testsupport::tapMiddle(*nth(*rows(*d)[0], "btnOpt", 1));
  EXPECT_EQ(toastLast(), "没有空闲的队伍");
}

// The fields after the target 91 are the three slots in order. The empty middle slot is sent as 0,
// so team 3 keeps its place as the third.
TEST_F(RaidDispatch, SendsEveryFieldWithZeroForAnEmptySlotAndClosesOnAnEmptyReply) {
  team(1, 1, 0);
  team(3, 3, 0);
  auto d = dispatch();
  d->SelectTeam(3, teamRecord(3));
  testsupport::tapMiddle(*at(*d, "btnDispatch"));
  EXPECT_EQ(wire.sent(tag::Raid_Dispatch), std::vector<std::string>{"500[501,91,1,0,3]"});
  // A reply with text is a refusal: the text is shown as a toast, and the dialog keeps its slots
  // so that the same choice can be sent again.
  wire.serverSends(tag::Raid_Dispatch, "目标已被保护");
  frames(1);
  EXPECT_EQ(toastLast(), "目标已被保护");
  EXPECT_TRUE(open(*d)) << "a refusal keeps the dialog";
  EXPECT_EQ(slots(*d), (std::vector<double>{1, 0, 3}));
  testsupport::tapMiddle(*at(*d, "btnDispatch"));
  // Only the empty reply counts as success and closes the dialog.
  wire.serverSends(tag::Raid_Dispatch, "");
  frames(2);
  EXPECT_FALSE(open(*d));
}

TEST_F(RaidDispatch, NoTeamOrTooFewActionPointsSendNothing) {
  team(1, 1, 0);
  auto d = dispatch();
  // Opening placed team 1 in slot 1 by itself, so it has to be taken out to reach the check for no
  // team.
  d->SelectTeam(1, nullptr);
  testsupport::tapMiddle(*at(*d, "btnDispatch"));
  EXPECT_EQ(toastLast(), "没有选择任何队伍");
  d->SelectTeam(2, teamRecord(1));
  // The points drop while the dialog is open, so the check must read the current record at the tap
  // and not a value kept from opening.
  actionPoints(4);
  testsupport::tapMiddle(*at(*d, "btnDispatch"));
  EXPECT_TRUE(wire.sent(tag::Raid_Dispatch).empty());
  EXPECT_TRUE(open(*d));
}

// The record is deleted before the dialog opens. The largest resource is then 0, and a carry of 0
// is not below it, so no warning shows. The id still reaches the message because it comes from the
// view's argument, not from the record.
TEST_F(RaidDispatch, ATargetGoneBeforeOpeningOffersNothingAndStillSendsItsId) {
  team(1, 1, 0);
  data().DeletePlayerDataAll("raidtarget");
  frame();
  auto d = dispatch();
  EXPECT_EQ(d->resMax, 0);
  EXPECT_FALSE(shown(*d, "lbCantDesc"));
  testsupport::tapMiddle(*at(*d, "btnDispatch"));
  EXPECT_EQ(wire.sent(tag::Raid_Dispatch), std::vector<std::string>{"500[501,91,1,0,0]"});
}

}  // namespace
}  // namespace raidtest
