// The smithy scene and its forge page: slots from the records, prices,
// the pending result and its popup, the rate-up part, the tier choice.

#include <gtest/gtest.h>

#include "app/views/equip/uiequipmake.hpp"
#include "app/views/equip/uiequipshop.hpp"
#include "app/views/equip/uiequipshopblacksmith.hpp"
#include "app/views/equip/uiequipshopupgrade.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/equip/equip_fixture.hpp"

namespace {

using forge::SlotState;
using Page = equip::UIEquipShopBlacksmith;
namespace tag = native::MSG_TAG;

// Checks the forge page against a clock and a server that the test moves by hand. A slot's state
// follows from the piece records and from now_: a synced record or an ending count-down redraws
// the page. Pressing a slot opens it, speeds its forge up or collects the piece, depending on that
// state. Collecting and speeding up leave a pending piece, and the result popup waits for the
// change of that piece's own record, not for the server's reply. The smithy scene, the tier choice
// and the schedule are checked beside it.
class ForgePageTest : public equiptest::EquipFixture {
 protected:
  // On the running scene, so its count-downs run.
  Page& page() {
    Page& p = make<Page>(Page::kViewName);
    scene_->addChild(core::Ref<engine::Node>(&p));
    return p;
  }
  // Parts carry the same names in every slot, so the search starts at the slot's own node. A
  // missing slot gives null.
  engine::Node* slotPart(Page& p, int slot, const char* name) {
    engine::Node* s = app::ViewUtil::BoundNode(p, "ndSlot", slot);
    return s ? app::ViewUtil::BoundNode(*s, name) : nullptr;
  }
  void reply(int number, const std::string& error) { wire.serverSends(number, error); }
  int resultPopups() const {
    int n = 0;
    for (const auto& o : views.opened) n += o.name == Page::kResultView;
    return n;
  }
};

TEST_F(ForgePageTest, EveryLockedSlotShowsTheNextSlotsPriceAndOpensThatOne) {
  // No slot is open, so slot 1 is next and its price of 100 stands on all three.
  player(0, 1000);
  Page& p = page();
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(p.slotState(i), SlotState::Locked);
    EXPECT_TRUE(visible(slotPart(p, i, "ndLocked")));
    EXPECT_FALSE(visible(slotPart(p, i, "ndIdle")));
    EXPECT_EQ(textOf(slotPart(p, i, "lbOpenPrice")), "100") << "slot " << i << " shows slot 1's price";
  }
  // The page is not made again: the changed player record alone must redraw the prices, now those
  // of slot 2.
  player(1, 1000);
  EXPECT_EQ(textOf(slotPart(p, 3, "lbOpenPrice")), "200");
  // Slot 3 is pressed, but the offer is for slot 2 at 200, the next one in order.
  p.pressSlot(3);
  ASSERT_EQ(opened(), (std::vector<std::string>{"base.view.uialertbuy"}));
  const auto& buy = views.opened[0].args;
  EXPECT_NE(core::toDisplayText(buy.at(0)).find("200"), std::string::npos) << core::toDisplayText(buy.at(0));
  EXPECT_EQ(buy.at(1).numberOr(0), 1);
  EXPECT_EQ(buy.at(2).numberOr(0), 200);
  EXPECT_TRUE(sent(tag::Equip_Build_OpenForgePos).empty()) << "only after confirming";
  // The fourth argument is what the window calls once the player confirms; calling it here plays
  // that confirmation.
  buy.at(3).callableRef()->call({});
  // The message carries no slot number, in keeping with slots opening in order.
  EXPECT_EQ(sent(tag::Equip_Build_OpenForgePos), (std::vector<std::string>{"1104[]"}));
  reply(tag::Equip_Build_OpenForgePos, "");
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"开槽成功", true}));
}

TEST_F(ForgePageTest, ASlotWithoutAPriceShowsNoneAndSendsNothing) {
  // Only slot 1 has a price. With one slot open the next is slot 2, for which there is nothing to
  // show or to ask.
  tunables.slotOpen = {{1, 100}};
  player(1, 1000);
  Page& p = page();
  EXPECT_FALSE(visible(slotPart(p, 2, "lbOpenPrice")));
  p.pressSlot(2);
  EXPECT_TRUE(views.opened.empty());
  EXPECT_TRUE(sent(tag::Equip_Build_OpenForgePos).empty());
}

TEST_F(ForgePageTest, TheSpeedUpIsFreeUpToTheFreeTimeAndPricedAfter) {
  tunables.freeTime = 300;
  tunables.speedForgeEquip = 10;
  player(3, 0);
  // The three forges stand at the edge of the free time (300 seconds left), one second past it and
  // about an hour out.
  piece(7, 501, 0, now_ + 300, 1);
  piece(8, 502, 0, now_ + 301, 2);
  piece(9, 503, 0, now_ + 3601, 3);
  Page& p = page();
  EXPECT_TRUE(p.speedUpFree(1));
  EXPECT_TRUE(visible(slotPart(p, 1, "lbFree")));
  EXPECT_FALSE(visible(slotPart(p, 1, "lbSpeedPrice")));
  EXPECT_EQ(p.speedUpGold(2), 1);
  EXPECT_EQ(textOf(slotPart(p, 2, "lbSpeedPrice")), "1");
  // With 10 minutes a unit, 301 seconds cost 1 and 3601 seconds cost 6: the one second past the
  // hour does not add a seventh.
  EXPECT_EQ(p.speedUpGold(3), 6);
  p.pressSlot(1);
  EXPECT_EQ(sent(tag::Equip_Build_Speed), (std::vector<std::string>{"1102[7]"})) << "free: sent with no gold";
  // Slot 1's request is answered before slot 2 is pressed, so the missing gold is the reason that
  // no second message goes out.
  wire.serverSends(tag::Equip_Build_Speed, "");
  p.pressSlot(2);
  EXPECT_EQ(sent(tag::Equip_Build_Speed).size(), 1u) << "no gold for 1: not sent";
  EXPECT_EQ(opened(), (std::vector<std::string>{"base.view.uialertlackofmoney"}));
}

TEST_F(ForgePageTest, NoMinutesAUnitGiveNoPriceAndNothingIsSent) {
  // The minutes a unit are what the price is divided by. At 0 there is no price at all, which is
  // nullopt and not 0, so the slot must not pass for a free one either.
  tunables.speedForgeEquip = 0;
  player(1, 1000);
  piece(7, 501, 0, now_ + 3600, 1);
  Page& p = page();
  EXPECT_EQ(p.speedUpGold(1), std::nullopt);
  EXPECT_FALSE(p.speedUpFree(1));
  EXPECT_FALSE(visible(slotPart(p, 1, "lbSpeedPrice")));
  p.pressSlot(1);
  EXPECT_EQ(sent(tag::Equip_Build_Speed), std::vector<std::string>{});
}

TEST_F(ForgePageTest, AForgeTurnsCompletedWhenItsCountDownEndsWithoutARecordChange) {
  player(1);
  piece(7, 501, 0, now_ + 2, 1);
  Page& p = page();
  EXPECT_EQ(p.slotState(1), SlotState::Forging);
  now_ += 3;
  // The clock has moved past the end; these 1.8 seconds of frames let the page's count-down tick
  // and notice it. No record is synced, so the redraw can come from nowhere else.
  frames(3, 0.6f);
  EXPECT_EQ(p.slotState(1), SlotState::Completed);
  EXPECT_TRUE(visible(slotPart(p, 1, "ndCompleted")));
}

TEST_F(ForgePageTest, TheResultShowsAtTheFirstChangeOfThePiecesOwnRecord) {
  player(1);
  // An end time five seconds ago makes the slot completed from the first drawing.
  piece(7, 501, 0, now_ - 5, 1);
  Page& p = page();
  ASSERT_EQ(p.slotState(1), SlotState::Completed);
  p.pressSlot(1);
  EXPECT_EQ(sent(tag::Equip_Build_Get), (std::vector<std::string>{"1103[7]"}));
  // Neither this change nor the next may use up the pending piece. A page that took any push for
  // the answer would show the popup too early.
  player(1, 50);  // an unrelated push before the server acts
  piece(8, 502);  // and another piece's record
  EXPECT_EQ(resultPopups(), 0);
  // The end time goes to 0: the piece has left the forge. The slot turns idle and the popup opens
  // in the same step.
  piece(7, 501, 0, 0, 1);
  ASSERT_EQ(resultPopups(), 1);
  EXPECT_EQ(p.slotState(1), SlotState::Idle);
  const auto& args = views.opened.back().args;
  ASSERT_GE(args.size(), 5u);
  const core::Value entry = args[0].asTable().get(1.0);
  EXPECT_EQ(entry.asTable().get("type").numberOr(0), 4);
  EXPECT_EQ(entry.asTable().get("param").numberOr(0), 501);
  EXPECT_EQ(entry.asTable().get("amount").numberOr(0), 1);
  EXPECT_TRUE(args[4].isCallable()) << "the entry opens the piece's tooltip";
  // The same record again: the pending piece was dropped with the first popup, so it does not open
  // twice.
  piece(7, 501, 0, 0, 1);
  EXPECT_EQ(resultPopups(), 1) << "once";
}

TEST_F(ForgePageTest, ThePiecesChangeShowsTheResultAlsoWhenThePlayerChangesInTheSamePush) {
  player(1, 50);
  // Still forging, so the press is a paid speed-up; 50 gold covers it, and the push below brings
  // 49.
  piece(7, 501, 0, now_ + 600, 1);
  Page& p = page();
  p.pressSlot(1);
  ASSERT_EQ(sent(tag::Equip_Build_Speed), (std::vector<std::string>{"1102[7]"}));
  using native::playerdata::SyncTable;
  const auto tagOf = [&](const char* t) { return static_cast<double>(data().m_tDataStruct.at(t)->structtag); };
  // Built by hand, because the fixture's helpers sync one record at a time. The player's row has
  // one open slot, 49 gold and no coin.
  const SyncTable gold{"player", tagOf("player"), {{1, {core::Value(1), core::Value(49), core::Value(0)}}}, {}};
  const SyncTable done{"equip",
                       tagOf("equip"),
                       {{7, {core::Value(501), core::Value(0), core::Value(0), core::Value(1), core::Value(0)}}},
                       {}};
  // Both tables travel in one message, the player's first. The pending piece must survive the
  // player's change and be found by the piece's own change after it.
  data().OnSyncData(*native::playerdata::encodeSyncData({gold, done}, {}));
  EXPECT_EQ(resultPopups(), 1);
  EXPECT_EQ(p.slotState(1), SlotState::Idle);
}

TEST_F(ForgePageTest, AnErrorReplyDropsThePendingResultForGood) {
  player(1);
  piece(7, 501, 0, now_ - 5, 1);
  Page& p = page();
  p.pressSlot(1);
  wire.serverSends(tag::Equip_Build_Get, "打造位错误");
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"打造位错误", false}));
  EXPECT_EQ(p.pending(), std::nullopt);
  // The record that would normally bring the popup comes after the error, and nothing may open.
  piece(7, 501, 0, 0, 1);
  EXPECT_EQ(resultPopups(), 0);
}

TEST_F(ForgePageTest, TheRateUpPartFollowsTheWindowOfTheHour) {
  player(1);
  // 11:00 lies inside the window from 10:00 to 12:00 that the schedule shows.
  now_ = equiptest::kDay + 11 * 3600;
  Page& open = page();
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(open, "ndUpOpen")));
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(open, "ndUpClosed")));
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(open, "lbUpTitle")), "武器概率提升进行中");
  // Exactly 12:00 already counts as closed. The frames below let the page notice the end by
  // itself, with no record synced.
  now_ = equiptest::kDay + 12 * 3600;
  frames(3, 0.6f);
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(open, "ndUpOpen"))) << "drawn again at the window's end";
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(open, "ndUpClosed")));
}

TEST_F(ForgePageTest, TheSceneShowsTheForgeTabAndHidesTheUpgradeTab) {
  player(1);
  auto& shop = make<equip::UIEquipShop>(equip::UIEquipShop::kViewName);
  EXPECT_EQ(shop.tab()->GetIdx(), 1);
  EXPECT_NE(dynamic_cast<Page*>(shop.page()), nullptr);
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(shop, "btTab2")));
  // The hidden button is clicked directly, since hiding the tab must not break the page behind it.
  shop.tab()->ClickTabButton(dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(shop, "btTab2")));
  EXPECT_NE(dynamic_cast<equip::UIEquipShopUpgrade*>(shop.page()), nullptr) << "the upgrade page works when chosen";
}

TEST_F(ForgePageTest, TheScenesRedDotIsTheForgePages) {
  player(1);
  // The red dot is asked of the page's class by name, before any smithy scene exists, and its tags
  // name the records that can change the answer.
  const app::Tab::PageClass* scene = app::Tab::pageClass(equip::UIEquipShop::kViewName);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->ListenTag(), (std::vector<std::string>{"equip", "player"}));
  // 9:00 is before the schedule's first window, and no forge has been synced yet, so nothing gives
  // a reason for a dot.
  now_ = equiptest::kDay + 9 * 3600;
  EXPECT_FALSE(scene->IsHaveDot());
  piece(7, 501, 0, now_ - 1, 1);
  EXPECT_TRUE(scene->IsHaveDot()) << "a finished forge waits";
}

TEST_F(ForgePageTest, TheTierChoiceTakesTheHighestAvailableTierAndForgesOnlyWhenCovered) {
  player(1, 0, 2000);
  // The smithy level is set before the view is made, because the choice of a tier happens as it
  // opens.
  smithLevel(0);
  auto& none = make<equip::UIEquipMake>(equip::UIEquipMake::kViewName, {core::Value(scene_), core::Value(1)});
  EXPECT_EQ(none.selected(), std::nullopt) << "every tier above the smithy level";
  for (int t = 1; t <= 4; ++t) EXPECT_EQ(none.cell(t)->getColor().r, 110) << "tier " << t << " grey";
  none.pressForge();
  EXPECT_TRUE(sent(tag::Equip_Build).empty());

  smithLevel(2);
  auto& m = make<equip::UIEquipMake>(equip::UIEquipMake::kViewName, {core::Value(scene_), core::Value(2)});
  // The choice looks at the level and not at the price: tier 2 is taken although item 101 is
  // missing, and only the forge button shows it by staying dark.
  EXPECT_EQ(m.selected(), 2);
  EXPECT_FALSE(m.forgeBright()) << "tier 2 needs item 101 too";
  m.tapTier(1);
  EXPECT_TRUE(m.forgeBright());
  m.pressForge();
  // Tier 1, a 0 where an upgrade would name its chart, and the 2 that the view was made with.
  EXPECT_EQ(sent(tag::Equip_Build), (std::vector<std::string>{"1101[1,0,2]"}));
  wire.serverSends(tag::Equip_Build, "");
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"打造成功", true}));
  m.tapTier(3);
  EXPECT_EQ(m.selected(), 1) << "a tier above the level is not chosen";
}

TEST_F(ForgePageTest, TheScheduleWritesHoursWithoutLeadingZeros) {
  EXPECT_EQ(equip::hourText(9), "9:00");
  EXPECT_EQ(equip::hourText(21), "21:00");
  player(1);
  auto& up = make<equip::UIEquipMakeUp>(equip::UIEquipMakeUp::kViewName, {core::Value(scene_)});
  engine::Node* first = app::ViewUtil::BoundNode(up, "ndPlace", 1);
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(*first, "lbTime")), "3月10日 10:00-12:00");
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(up, "ndPlace", 4)));
}

}  // namespace
