// The building help list and the red packet popups.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/alliance/uihelp.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"

namespace allianceviewtest {
namespace {

using alliance::UIHelp;
using alliance::UIRed;
using alliance::UIRedRecord;
namespace MSG_TAG = native::MSG_TAG;
using Toasts = std::vector<std::pair<std::string, bool>>;

std::string textOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}

// A test writes requests and helps as plain rows, opens the popup and reads back what it lists.
// Rows written before open() are in the first list; after a later change the tests run a frame
// before they read rows() again.
class HelpList : public AllianceViewFixture {
 protected:
  // endsIn counts from kNow, so 0 gives an end time equal to the present moment.
  void request(double id, double asker, double wanted, double endsIn, const std::string& name = "Rook") {
    rows("countryBuildingHelp", {{id,
                                  {{"helpPlayerId", Value(asker)},
                                   {"helpPlayerName", Value(name)},
                                   {"helpPlayerTitle", Value("官员")},
                                   {"helpBuilding", Value(119)},
                                   {"helpBuildLv", Value(4)},
                                   {"helpTotleAmount", Value(wanted)},
                                   {"endTime", Value(kNow + endsIn)}}}});
  }
  // One row is one help. The count shown for a request is the number of these rows that name it,
  // so three helps take three rows with ids of their own.
  void helped(double id, double request, double by) {
    rows("countryBuildingHelpmember", {{id, {{"countryBuildingHelpId", Value(request)}, {"helpPlayerId", Value(by)}}}});
  }
  UIHelp& open() { return make<UIHelp>(UIHelp::kViewName, {Value(scene_)}); }
  // The ids keep the order of rows(), so comparing the vectors checks the order of the list as
  // well as its members.
  std::vector<double> ids(UIHelp& h) {
    std::vector<double> out;
    for (const auto& r : h.rows()) out.push_back(app::numberField(r, "dataId"));
    return out;
  }
};

// Requests 2 to 5 each break one condition and meet the others, so a filter that stops working
// lets exactly one extra id through. Request 4 ends at kNow itself, which already counts as
// lapsed.
TEST_F(HelpList, OnlyRequestsThePlayerCanStillHelpAreListed) {
  request(1, 602, 3, 600);      // open
  request(2, kPlayer, 3, 600);  // own
  request(3, 603, 2, 600);      // full
  helped(30, 3, 700);
  helped(31, 3, 701);
  request(4, 604, 3, 0);  // lapsed now
  request(5, 605, 3, 600);
  helped(50, 5, kPlayer);  // helped by the player
  request(6, 606, 5, 600);
  helped(60, 6, 700);
  UIHelp& h = open();
  EXPECT_EQ(ids(h), (std::vector<double>{1, 6}));
  frames(1);
  // Cells count from 0, so cell 1 is request 6, the second one listed. It has one help of five
  // wanted: the label reads 1/5 and the bar stands at 100 * 1 / 5 = 20 percent.
  auto* cell = h.list()->cellAtIndex(1);
  ASSERT_NE(cell, nullptr);
  engine::Node& row = *cell->getChildren().front();
  EXPECT_EQ(textOf(app::nodebits::bound(row, "labelAmount")), "1/5");
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(app::nodebits::bound(row, "barHelp"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getPercent(), 20);

  // Another member gives request 1 its last wanted helps: it leaves.
  helped(10, 1, 700);
  helped(11, 1, 701);
  helped(12, 1, 702);
  // The popup is not opened again. The three new rows must reach the open list by themselves
  // within this frame, and 3 of 3 helps drop request 1.
  frames(1);
  EXPECT_EQ(ids(h), std::vector<double>{6});
}

// One popup is used throughout, so what each reply shows depends on the list it holds at that
// moment. The toasts are cleared between steps to tell one reply's toast from the next.
TEST_F(HelpList, HelpingOneAndHelpingAll) {
  request(1, 602, 3, 600);
  request(2, 603, 0, 600);  // wants none: never listed, no division
  UIHelp& h = open();
  ASSERT_EQ(ids(h), std::vector<double>{1});
  frames(1);
  auto* row = dynamic_cast<alliance::UIHelpNode*>(h.list()->cellAtIndex(0)->getChildren().front().get());
  ASSERT_NE(row, nullptr);
  row->help();
  // The sent text is the message number followed by its fields in brackets: first the asker's id,
  // 602, then the request's id, 1.
  EXPECT_EQ(wire.sent(MSG_TAG::Country_HelpMember),
            std::vector<std::string>{std::to_string(MSG_TAG::Country_HelpMember) + "[602,1]"});
  wire.serverSends(MSG_TAG::Country_HelpMember, "");
  // An empty reply text means success and gives the contribution toast with true; a reply with
  // text is shown as it stands with false, as the last step does.
  EXPECT_EQ(toasts.shown, (Toasts{{"国家贡献：+1", true}}));
  toasts.shown.clear();
  h.helpAll();
  EXPECT_EQ(wire.sent(MSG_TAG::Country_HelpAllMember),
            std::vector<std::string>{std::to_string(MSG_TAG::Country_HelpAllMember) + "[]"});
  // No help row was written after the single help, so request 1 is still listed and the gain is +1
  // for one request.
  wire.serverSends(MSG_TAG::Country_HelpAllMember, "");
  EXPECT_EQ(toasts.shown, (Toasts{{"国家贡献：+1", true}})) << "the requests listed at the last build";

  toasts.shown.clear();
  // Removing the row empties the open list after one frame, which sets up the case of helping all
  // with nothing to help.
  data().DeletePlayerData("countryBuildingHelp", 1);
  frames(1);
  EXPECT_TRUE(h.rows().empty());
  h.helpAll();
  // The wire keeps the messages sent earlier in the test, so 2 is the first help-all and this one.
  EXPECT_EQ(wire.sent(MSG_TAG::Country_HelpAllMember).size(), 2u) << "sent with nothing listed too";
  wire.serverSends(MSG_TAG::Country_HelpAllMember, "");
  // A success with no request listed would be a gain of 0, and no toast is shown for it.
  EXPECT_TRUE(toasts.shown.empty());
  h.helpAll();
  wire.serverSends(MSG_TAG::Country_HelpAllMember, "没有可帮助的建筑");
  EXPECT_EQ(toasts.shown, (Toasts{{"没有可帮助的建筑", false}}));
}

// The record tests write the takes of packet 1 first and open the record after them. The send
// popup tests need no takes and write the player's country row and items instead.
class RedPackets : public AllianceViewFixture {
 protected:
  // The base set-up runs first, then the server clock is put at kNow, the moment the packet and
  // its takes are timed from.
  void SetUp() override {
    AllianceViewFixture::SetUp();
    wire.serverClockAt(static_cast<std::int64_t>(kNow));
  }
  // n takes of packet 1, handed out at kNow; take i at kNow + times[i].
  void takes(const std::vector<double>& after, const std::vector<double>& values, double mineAt = -1) {
    // Take i gets the id 100 + i, the name "P" and i, and the taker 700 + i. The index mineAt
    // makes the player the taker instead: 7 gives take 107 to the player, and the default -1
    // matches no index.
    for (std::size_t i = 0; i < after.size(); ++i)
      rows("countryRedTaken", {{100.0 + i,
                                {{"countryRedId", Value(1)},
                                 {"takePlayerId", Value(static_cast<double>(i) == mineAt ? kPlayer : 700 + i)},
                                 {"takePlayerName", Value("P" + std::to_string(i))},
                                 {"value", Value(values[i])},
                                 {"time", Value(kNow + after[i])}}}});
  }
  // The packet is handed out at kNow, so the offsets given to takes() are also the seconds from
  // handing out to taking. The view gets the stored row, read back from the data.
  UIRedRecord& record() {
    rows("countryRed", {{1, {{"time", Value(kNow)}, {"sendPlayerName", Value("Rook")}}}});
    return make<UIRedRecord>(UIRedRecord::kViewName, {Value(scene_), Value(data().GetPlayerData("countryRed", 1))});
  }
};

// The largest unit that is not zero comes first and the smaller ones follow even at zero: 3600
// gives 1 hour, 0 minutes, 0 seconds. A negative time reads as 0, and 7322.6 is 7200 + 120 + 2
// with the fraction dropped.
TEST_F(RedPackets, TheDurationParts) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {{59, "59秒"}, {60, "1分钟0秒"}, {3600, "1小时0分钟0秒"},  {3661, "1小时1分钟1秒"},
                        {-5, "0秒"},  {0, "0秒"},       {7322.6, "2小时2分钟2秒"}};
  for (const Case& c : cases) EXPECT_EQ(alliance::robDuration(c.seconds), c.text) << c.seconds;
}

// The first popup opens with no rows at all and must show zeros; the second opens after the rows
// are written and shows their numbers.
TEST_F(RedPackets, TheSendPopupReadsItsCountsOnceAndNeedsAPacket) {
  UIRed& empty = make<UIRed>(UIRed::kViewName, {Value(scene_)});
  EXPECT_EQ(textOf(app::nodebits::bound(empty, "labelRedGet")), "已抢到0个红包，共");
  EXPECT_EQ(textOf(app::nodebits::bound(empty, "labelCoin")), "0");
  EXPECT_EQ(textOf(app::nodebits::bound(empty, "labelRedHave")), "拥有红包：0个");
  // Without a packet item the refusal is local: a toast, and no message to the server.
  empty.send();
  EXPECT_EQ(toasts.shown, (Toasts{{"红包不足", false}}));
  EXPECT_TRUE(wire.sent(MSG_TAG::Country_RedCreate).empty());

  toasts.shown.clear();
  rows("countryPlayer", {{5, {{"plyId", Value(kPlayer)}, {"totleAmt", Value(7)}, {"totleCoin", Value(260)}}}});
  rows("item", {{9, {{"tmplId", Value(alliance::LogicGlobalDef::Country_RedItemTmplId)}, {"stack", Value(2)}}}});
  UIRed& red = make<UIRed>(UIRed::kViewName, {Value(scene_)});
  EXPECT_EQ(textOf(app::nodebits::bound(red, "labelRedGet")), "已抢到7个红包，共");
  EXPECT_EQ(textOf(app::nodebits::bound(red, "labelCoin")), "260");
  EXPECT_EQ(red.packets(), 2);
  red.send();
  // std::to_string writes a double with six decimals, so the id is cast to int to match the text
  // on the wire.
  EXPECT_EQ(wire.sent(MSG_TAG::Country_RedCreate), std::vector<std::string>{std::to_string(MSG_TAG::Country_RedCreate) +
                                                                            "[" + std::to_string(int(kPlayer)) + "]"});
  wire.serverSends(MSG_TAG::Country_RedCreate, "国家频道冷却中");
  EXPECT_EQ(toasts.shown, (Toasts{{"国家频道冷却中", false}}));
  // A refused packet leaves the popup in the scene, so the player can send again; the next send
  // with an empty reply closes it.
  EXPECT_EQ(red.getParent(), scene_.get());
  red.send();
  wire.serverSends(MSG_TAG::Country_RedCreate, "");
  // Closing may take some frames, so the parent is looked at after 30 of them.
  frames(30);
  EXPECT_EQ(red.getParent(), nullptr);
}

// The three parts have widths of their own, so the test measures the drawn boxes and does not
// compare fixed positions.
TEST_F(RedPackets, TheSendPopupsTotalsStandSideBySideCentredInTheirRow) {
  rows("countryPlayer", {{5, {{"plyId", Value(kPlayer)}, {"totleAmt", Value(3)}, {"totleCoin", Value(120)}}}});
  UIRed& red = make<UIRed>(UIRed::kViewName, {Value(scene_)});
  engine::Node* parts[] = {app::nodebits::bound(red, "labelRedGet"), app::nodebits::bound(red, "iconCoin"),
                           app::nodebits::bound(red, "labelCoin")};
  for (engine::Node* n : parts) ASSERT_NE(n, nullptr);
  const engine::Rect label = parts[0]->getCascadeBoundingBox(), icon = parts[1]->getCascadeBoundingBox(),
                     coin = parts[2]->getCascadeBoundingBox();
  // The icon's picture is its child: it takes room of its own.
  ASSERT_GT(icon.size.width, 0);
  // The half unit of slack allows for rounding where two neighbours touch.
  EXPECT_GE(icon.minX(), label.maxX() - 0.5f) << "the icon clear of the label";
  EXPECT_GE(coin.minX(), icon.maxX() - 0.5f) << "the amount clear of the icon";
  engine::Node* row = parts[0]->getParent();
  const engine::Rect rowBox = row->getCascadeBoundingBox();
  // The middle of the row is turned into world coordinates, the space of the boxes above, before
  // the two are compared.
  const float rowMiddle = row->convertToWorldSpace({row->getContentSize().width / 2, 0}).x;
  EXPECT_NEAR((label.minX() + coin.maxX()) / 2, rowMiddle, 1.0f);
  EXPECT_GE(label.minX(), rowBox.minX());
  EXPECT_LE(coin.maxX(), rowBox.maxX());
}

// Three takes at 30, 10 and 20 seconds must be listed as P0, P2, P1. With 3 of 20 shares gone
// there is no best take yet, though 9 is already the highest value.
TEST_F(RedPackets, ARecordBeforeEveryTakeIsUsed) {
  takes({30, 10, 20}, {5, 9, 9});
  UIRedRecord& r = record();
  std::vector<std::string> order;
  for (const auto& t : r.takes()) order.push_back(app::textField(t, "takePlayerName"));
  EXPECT_EQ(order, (std::vector<std::string>{"P0", "P2", "P1"})) << "newest first";
  EXPECT_FALSE(r.starred());
  EXPECT_EQ(textOf(app::nodebits::bound(r, "labelRemainInfo")), "已领取3/20个");
  // The notice that the player took nothing and the player's own amount exclude each other: one is
  // visible when the other is hidden.
  EXPECT_TRUE(app::nodebits::bound(r, "labelSelfRecord")->isVisible()) << "not taken by the player";
  EXPECT_FALSE(app::nodebits::bound(r, "labelCoin")->isVisible());
}

// Takes 4 and 11 both hold 40, and the others hold 10 + i, at most 29, so the tie is for the best
// take.
TEST_F(RedPackets, AFullyTakenPacketStarsTheFirstBestTake) {
  std::vector<double> after, values;
  for (int i = 0; i < 20; ++i) {
    after.push_back(i * 3);
    values.push_back(i == 4 || i == 11 ? 40 : 10 + i);
  }
  // The last take comes at 3661 seconds, the others by 54 at the latest. The time to empty the
  // packet is that of the newest take: 1 hour, 1 minute, 1 second.
  after[19] = 3661;
  takes(after, values, 7);
  UIRedRecord& r = record();
  ASSERT_TRUE(r.starred());
  // Id 104 is take 4, at 12 seconds. Take 11, at 33 seconds, stands above it in the newest-first
  // list, so the star does not follow the list's order.
  EXPECT_EQ(*r.starred(), 104) << "the first met of two equal best takes";
  EXPECT_EQ(textOf(app::nodebits::bound(r, "labelRemainInfo")), "20个红包   1小时1分钟1秒被抢光");
  EXPECT_FALSE(app::nodebits::bound(r, "labelSelfRecord")->isVisible());
  // The player is the taker of index 7, which holds 10 + 7 = 17.
  EXPECT_EQ(textOf(app::nodebits::bound(r, "labelCoin")), "17");
  frames(1);
  int stars = 0;
  // The top three cells are takes 19, 18 and 17. The starred take 4 is at index 15, so a star here
  // would sit on the wrong row.
  for (std::size_t i = 0; i < 3; ++i) {
    engine::ui::TableViewCell* cell = r.list()->cellAtIndex(i);
    ASSERT_NE(cell, nullptr);
    if (app::nodebits::bound(*cell->getChildren().front(), "sprStar")->isVisible()) ++stars;
  }
  EXPECT_EQ(stars, 0) << "the newest three carry none";
}

// The feed's cell and the record agree once the server counts past the shares.
TEST_F(RedPackets, TakesPastTheSharesAreUsedUpInTheRecordToo) {
  std::vector<double> after, values;
  // There are 21 takes, at 0 to 20 seconds, for 20 shares. The packet must count as used up at 20
  // or more, not just at 20; the label keeps the 20 shares and takes its time from the last take.
  for (int i = 0; i < 21; ++i) {
    after.push_back(i);
    values.push_back(10);
  }
  takes(after, values);
  UIRedRecord& r = record();
  EXPECT_EQ(textOf(app::nodebits::bound(r, "labelRemainInfo")), "20个红包   20秒被抢光");
}

TEST_F(RedPackets, ATakesTimeShowsMonthAndDayBeforeTheClock) {
  // The row is written directly, as this test needs a fixed date and takes() counts from kNow.
  // Month, day and hour must keep their leading zeros, and the year is left out.
  rows("countryRedTaken", {{100,
                            {{"countryRedId", Value(1)},
                             {"takePlayerId", Value(700)},
                             {"takePlayerName", Value("P")},
                             {"value", Value(3)},
                             {"time", Value(1783069500)}}}});  // 3 July 2026 09:05 UTC
  UIRedRecord& r = record();
  frames(1);
  engine::ui::TableViewCell* cell = r.list()->cellAtIndex(0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(textOf(app::nodebits::bound(*cell->getChildren().front(), "labelTime")), "07-03 09:05");
}

}  // namespace
}  // namespace allianceviewtest
