// The draw-result popup: reading the reply, the grid, the order of the
// reveals (rare heroes one at a time), the effects by quality and button,
// the offers after a draw, refused and malformed draws, and the channel
// report of the gold really paid.

#include <gtest/gtest.h>

#include <optional>

#include "app/models/tavern/tavernmgr.hpp"
#include "app/views/tavern/tavernprices.hpp"
#include "app/views/tavern/uitavern.hpp"
#include "engine/ui/widget.hpp"
#include "tests/app/views/tavern/tavern_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Value;
using tavern::UITavernResult;
using taverntest::TavernFixture;

// Creates the popup, which sends its draw at once, then plays the server by handing it a reply or
// by ending the wait without one. settle() runs frames until a rare-hero reveal takes taps or the
// popup makes its offer, and the tests check cells, effects and the offered row at those stops.
// The holdings, coupons and tavern record must be set before the popup is made, because prices,
// offers and reports depend on them. The first tests need no app: they check the reply's reading
// and the grid's arithmetic alone.
constexpr double kHero = 2, kSoul = 23;
constexpr double kGreen = 101, kBlue = 103, kPurple = 201, kOrange = 301;

// Flattens pairs into the reply's three numbers per entry, with a count of 1: {2, 101}, {23, 103}
// becomes 2, 101, 1, 23, 103, 1.
std::vector<double> entries(std::initializer_list<std::pair<double, double>> list) {
  std::vector<double> out;
  for (const auto& [type, tmpl] : list) {
    out.push_back(type);
    out.push_back(tmpl);
    out.push_back(1);
  }
  return out;
}

TEST(TavernReply, ACountBelowZeroOrBeyondTheEntriesOrAFieldOfAnotherKindDoesNotRead) {
  using F = native::QelNetMsg::Field;
  struct Case {
    const char* what;
    std::vector<F> fields;
    bool reads;
    std::size_t entries;
  };
  // A reply is the level, the number of entries, then three fields for each. "A count beyond the
  // entries" announces three, which needs nine fields, but brings six. Text and 64-bit fields are
  // refused even where their value would fit, so nothing is converted.
  const Case cases[] = {
      {"two entries", {5.0, 2.0, 2.0, 101.0, 1.0, 23.0, 103.0, 1.0}, true, 2},
      {"no entries", {5.0, 0.0}, true, 0},
      {"a negative count", {5.0, -1.0}, false, 0},
      {"a count beyond the entries", {5.0, 3.0, 2.0, 101.0, 1.0, 2.0, 102.0, 1.0}, false, 0},
      {"a broken count", {5.0, 1.5, 2.0, 101.0, 1.0}, false, 0},
      {"only the level", {5.0}, false, 0},
      {"a text for the level", {F("5"), 0.0}, false, 0},
      {"a text for an entry's template", {5.0, 1.0, 2.0, F("101"), 1.0}, false, 0},
      {"a 64-bit value", {5.0, 1.0, 2.0, 101.0, std::int64_t{1}}, false, 0},
  };
  for (const Case& c : cases) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Home_Tavern);
    // The fields are set directly, since writing plain numbers could not produce the text and
    // 64-bit cases.
    m->fields() = c.fields;
    const auto r = tavern::readDrawReply(*m);
    EXPECT_EQ(r.has_value(), c.reads) << c.what;
    if (r) {
      EXPECT_EQ(r->entries.size(), c.entries) << c.what;
      EXPECT_EQ(r->level, 5) << c.what;
    }
  }
}

TEST(TavernGrid, OneResultSitsInTheMiddleOthersInRowsOfFive) {
  struct Case {
    std::size_t index, count;
    float x, y;
  };
  // Columns are 150 apart from -300 and rows lie at 75 and -75. Index 5 of 10 is column 0 of the
  // second row, hence (-300, -75). Only a lone result is centred: two start at the left of the
  // upper row.
  for (const Case c : {Case{0, 1, 0, 0}, Case{0, 2, -300, 75}, Case{1, 2, -150, 75}, Case{4, 10, 300, 75},
                       Case{5, 10, -300, -75}, Case{9, 10, 300, -75}}) {
    const auto [x, y] = tavern::cellPlace(c.index, c.count);
    EXPECT_EQ(x, c.x) << c.index << "/" << c.count;
    EXPECT_EQ(y, c.y) << c.index << "/" << c.count;
  }
}

TEST_F(TavernFixture, PurplesAtThreeAndSevenOpenTheRevealTwiceAndTheNextCellsWait) {
  holdings(100000, 100000);
  // The free draw is an hour away, so it cannot take the place of the paid offer at the end.
  tavernRecord(now_ + 3600, 10);
  UITavernResult& p = popup(3, 10, 2);
  // Creating the popup has already sent the draw; nothing was pressed.
  EXPECT_EQ(sentDraws(), 1);
  // The third entry is purple and the seventh orange, which are cells()[2] and cells()[6]. The
  // fourth and ninth are souls and must pass without a reveal.
  reply(1, 10,
        entries({{kHero, kGreen},
                 {kHero, kBlue},
                 {kHero, kPurple},
                 {kSoul, kGreen},
                 {kHero, kGreen},
                 {kHero, kGreen},
                 {kHero, kOrange},
                 {kHero, kGreen},
                 {kSoul, kBlue},
                 {kHero, kGreen}}));
  settle();
  ASSERT_EQ(reveals().size(), 1u);
  EXPECT_TRUE(p.cells()[1]->isVisible());
  // The rare hero's own cell stays hidden while its reveal is open, and so does the one behind it.
  EXPECT_FALSE(p.cells()[2]->isVisible());
  EXPECT_FALSE(p.cells()[3]->isVisible());
  ASSERT_TRUE(reveals()[0]->armed());
  // Closing the first reveal lets the cells run on up to the next rare hero: indices 2 to 5 appear
  // and 6 waits.
  reveals()[0]->tapBackground();
  settle();
  EXPECT_TRUE(p.cells()[2]->isVisible());
  EXPECT_TRUE(p.cells()[5]->isVisible());
  EXPECT_FALSE(p.cells()[6]->isVisible());
  ASSERT_EQ(reveals().size(), 1u);
  EXPECT_EQ(reveals()[0]->effectPath(), tavern::UITavernRareHero::kRareEffect);
  // No new draw may be offered while a reveal is still open.
  EXPECT_FALSE(p.offering());
  reveals()[0]->tapBackground();
  settle();
  EXPECT_TRUE(reveals().empty());
  for (const auto& cell : p.cells()) EXPECT_TRUE(cell->isVisible());
  EXPECT_TRUE(p.offering());
  EXPECT_EQ(p.offeredRow(), 3);
}

TEST_F(TavernFixture, SoulsNeverOpenTheRevealAndBlueOnesTakeTheEffectOfTheirButton) {
  struct Case {
    const char* what;
    int style, position;
    double tmpl;
    const char* effect;
  };
  // The purple soul shows its effect in the cell, where a purple hero would open the reveal. The
  // two blue souls differ only in style and position, and that alone changes Effect03 to Effect02.
  const Case cases[] = {
      {"a purple soul", 3, 2, kPurple, "Effect01"},
      {"a blue soul from the daily button", 2, 1, kBlue, "Effect03"},
      {"a blue soul from gold", 3, 2, kBlue, "Effect02"},
      {"a green hero", 3, 2, kGreen, "Effect01"},
  };
  holdings(100000, 100000);
  tavernRecord(now_ + 3600, 10);
  for (const Case& c : cases) {
    UITavernResult& p = popup(c.style, 1, c.position);
    // The third letter of the case's text picks the type: 'g' in "a green hero" makes a hero,
    // anything else a soul. Rewording a case can therefore change what it tests.
    reply(1, 1, entries({{c.what[2] == 'g' ? kHero : kSoul, c.tmpl}}));
    settle();
    EXPECT_TRUE(reveals().empty()) << c.what;
    ASSERT_EQ(p.cells().size(), 1u) << c.what;
    // An optional is compared, so a cell that showed no effect at all fails as well.
    EXPECT_EQ(p.cells()[0]->shownEffect(), std::optional<std::string>(c.effect)) << c.what;
    EXPECT_TRUE(p.offering()) << c.what;
    p.pressClose();
    frames60(30);
  }
}

TEST_F(TavernFixture, ACellWhoseSkeletonLacksTheEffectShowsAtOnce) {
  UITavernResult& p = popup(3, 1, 2);
  reply(1, 1, entries({{kHero, kGreen}}));
  frames60(5);
  int done = 0;
  // The callback has to run inside Show itself: the count is read with no frame in between.
  p.cells()[0]->Show(std::string("NoSuchEffect"), UITavernResult::kEffectSkeleton, [&] { ++done; });
  EXPECT_EQ(done, 1);
  // Here the effect name is a known one, but the skeleton path leads nowhere; the result must be
  // the same.
  p.cells()[0]->Show(std::string("Effect01"), "skeleton/ui/none", [&] { ++done; });
  EXPECT_EQ(done, 2);
}

TEST_F(TavernFixture, ASingleGoldDrawWithTheFreeDrawStillReadyOffersOnlyTheClose) {
  holdings(100000, 100000);
  // The free time passed ten seconds ago, so the free draw is ready.
  tavernRecord(now_ - 10, 10);
  UITavernResult& p = popup(3, 1, 2);
  reply(1, 1, entries({{kHero, kGreen}}));
  settle();
  EXPECT_TRUE(p.offering());
  // Row 0 stands for no offer, which the loop below confirms on the three rows themselves.
  EXPECT_EQ(p.offeredRow(), 0);
  EXPECT_TRUE(shown(p, "btClose"));
  for (int row = 1; row <= 3; ++row) EXPECT_FALSE(app::ViewUtil::BoundNode(p, "optTab", row)->isVisible()) << row;
}

TEST_F(TavernFixture, FourCouponsPayTheSingleDrawAndGoldTheTen) {
  holdings(100000, 100000);
  // Four coupons cover a single draw at one coupon but not a draw of ten, which then costs its
  // full 1800 in gold; coupons and gold are not mixed.
  coupons(4);
  tavernRecord(now_ + 3600, 10);
  EXPECT_EQ(tavern::drawPrice(*app_, 3, 1).cost.type, cost::CostType::Item);
  EXPECT_EQ(tavern::drawPrice(*app_, 3, 1).cost.value, 1);
  EXPECT_EQ(tavern::drawPrice(*app_, 3, 10).cost.type, cost::CostType::Currency);
  EXPECT_EQ(tavern::drawPrice(*app_, 3, 10).cost.value, 1800);
  UITavernResult& p = popup(3, 1, 2);
  reply(1, 1, entries({{kHero, kGreen}}));
  settle();
  // With the free draw an hour off, a single gold draw leads to row 2, where the ten above leads
  // to row 3.
  EXPECT_EQ(p.offeredRow(), 2);
}

TEST_F(TavernFixture, WithTheAllowanceSpentTheDailyButtonIsGreyAndRefusesWithoutSending) {
  holdings(100000, 100000);
  tavernRecord(now_ + 3600, 0);
  UITavernResult& p = popup(2, 1, 1);
  reply(1, 1, entries({{kHero, kGreen}}));
  settle();
  ASSERT_EQ(p.offeredRow(), 1);
  // The button's name is looked up inside its row, so the row is resolved first.
  auto* bt =
      dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(p, "optTab", 1), "btBuy1"));
  ASSERT_NE(bt, nullptr);
  EXPECT_EQ(bt->getLook(), engine::render::Look::Grey);
  // The grey button still reacts: it answers with a toast, and the count of sent draws stays at
  // the one the popup made on opening.
  p.pressBuy(1, 1);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "剩余次数不足");
  EXPECT_EQ(sentDraws(), 1);
}

TEST_F(TavernFixture, ARefusedFirstDrawClosesThePopupAndTouchesComeBack) {
  popup(3, 1, 2);
  ASSERT_TRUE(app::MessageDelegate::isWaiting(native::MSG_TAG::Home_Tavern));
  // Ending the wait without a reply plays the server's refusal.
  app::MessageDelegate::UnWaitMsg(native::MSG_TAG::Home_Tavern);
  frames60(60);
  // popup_ still holds the view, so its parent can be asked for after it has closed.
  EXPECT_EQ(popup_->getParent(), nullptr);
  EXPECT_FALSE(app::MessageDelegate::isWaiting(native::MSG_TAG::Home_Tavern));
  EXPECT_EQ(wire.trace.back(), "StopWait");
}

TEST_F(TavernFixture, ARefusedOrMalformedRedrawReturnsToTheLastOffer) {
  holdings(100000, 100000);
  tavernRecord(now_ + 3600, 10);
  using F = native::QelNetMsg::Field;
  struct Case {
    const char* what;
    std::optional<std::vector<F>> reply;  // none: refused
  };
  // The second case announces four entries and brings one, the third has text where the type
  // belongs, and the last has no fields at all.
  const Case cases[] = {
      {"refused", std::nullopt},
      {"a count beyond the entries", std::vector<F>{1.0, 4.0, kHero, kGreen, 1.0}},
      {"a text for an entry's type", std::vector<F>{1.0, 1.0, F("2"), kGreen, 1.0}},
      {"no level", std::vector<F>{}},
  };
  for (const Case& c : cases) {
    const bool malformed = c.reply.has_value();
    UITavernResult& p = popup(3, 10, 2);
    // A good first draw comes first, since it is what gives the popup an offer to go back to. A
    // first draw that is refused closes the popup instead.
    reply(1, 10,
          entries({{kHero, kGreen},
                   {kHero, kGreen},
                   {kHero, kGreen},
                   {kHero, kGreen},
                   {kHero, kGreen},
                   {kHero, kGreen},
                   {kHero, kGreen},
                   {kHero, kGreen},
                   {kHero, kGreen},
                   {kHero, kGreen}}));
    settle();
    ASSERT_TRUE(p.offering());
    // While the redraw is under way both the offer and the close button are gone, so the player
    // cannot act on the old state.
    p.pressBuy(3, 10);
    EXPECT_FALSE(p.offering());
    EXPECT_FALSE(shown(p, "btClose"));
    if (malformed) {
      auto m = native::QelNetMsg::create();
      m->WriteType(native::MSG_TAG::Home_Tavern);
      m->fields() = *c.reply;
      wire.serverSends(m);
      // The malformed reply is logged exactly once, with its number of fields: 5, 5 and 0 for the
      // three cases. Taking the errors also removes them, so the next case starts with none.
      EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"Home_Tavern: malformed reply (" +
                                                                    std::to_string(c.reply->size()) + " fields)"})
          << c.what;
    } else {
      app::MessageDelegate::UnWaitMsg(native::MSG_TAG::Home_Tavern);
    }
    frames60(30);
    EXPECT_TRUE(p.offering()) << c.what;
    // A popup that kept the broken reply, or closed, would fail here: row 3 is the offer from
    // before the redraw.
    EXPECT_EQ(p.offeredRow(), 3) << c.what;
    EXPECT_TRUE(shown(p, "btClose")) << c.what;
    EXPECT_NE(popup_->getParent(), nullptr);
    p.pressClose();
    frames60(30);
  }
}

TEST_F(TavernFixture, TheGoldReportGivesTheGoldReallyPaid) {
  struct Case {
    const char* what;
    double amount, coupons, freeAt;
    const char* report;
  };
  // The report reads event, gold paid, name, draws, gold per draw. Ten in gold gives 1800 and 180
  // each. Nine coupons do not cover ten draws, so gold pays for all of them, while twelve do and
  // the gold is 0.
  const Case cases[] = {
      {"a free single", 1, 0, -10, "6,0,,1,0"},         {"a single in coupons", 1, 3, 3600, "6,0,,1,0"},
      {"a single in gold", 1, 0, 3600, "6,200,,1,200"}, {"ten in coupons", 10, 12, 3600, "6,0,,10,0"},
      {"ten in gold", 10, 9, 3600, "6,1800,,10,180"},
  };
  holdings(100000, 100000);
  for (const Case& c : cases) {
    taverntest::LoginStandIn::gameData.clear();
    coupons(c.coupons);
    // freeAt is relative to now: -10 makes the free draw ready, 3600 puts it off for an hour.
    tavernRecord(now_ + c.freeAt, 10);
    UITavernResult& p = popup(3, c.amount, 2);
    // The reply has one entry even for ten draws, so the reported 10 must come from the amount
    // asked for.
    reply(1, 1, entries({{kHero, kGreen}}));
    EXPECT_EQ(taverntest::LoginStandIn::gameData, (std::vector<std::string>{c.report})) << c.what;
    settle();
    p.pressClose();
    frames60(30);
  }
}

// Without a tavern record the tavern's screens show the free draw (the
// server has set no time yet and the draw test asks no price), while the
// red dots outside, which ask the model, stay off.
TEST_F(TavernFixture, TheScreensAndTheDotsEachReadAMissingRecordTheirOwnWay) {
  struct Case {
    const char* what;
    bool record;
    double freeAt;
    bool dot, freeShown;
    int row;
    const char* report;
  };
  // Only the first row sets dot and freeShown apart; the other two show that both readings agree
  // once a record exists.
  const Case cases[] = {
      {"no record", false, 0, false, true, 0, "6,0,,1,0"},
      {"free draw past its time", true, -10, true, true, 0, "6,0,,1,0"},
      {"free draw later", true, 3600, false, false, 2, "6,200,,1,200"},
  };
  holdings(100000, 100000);
  for (const Case& c : cases) {
    // The reset removes the record of the case before, and the holdings with it, which is why they
    // are given again.
    data().resetData();
    holdings(100000, 100000);
    if (c.record) tavernRecord(now_ + c.freeAt, 10);
    taverntest::LoginStandIn::gameData.clear();
    // The model and the screens' own test are asked side by side; replacing one by the other would
    // break the case without a record.
    EXPECT_EQ(app_->manager<tavern::TavernMgr>()->HaveFreeTimes(), c.dot) << c.what;
    EXPECT_EQ(tavern::freeDrawReady(*app_), c.freeShown) << c.what;
    auto& scene = make<tavern::UITavern>(tavern::UITavern::kViewName);
    EXPECT_EQ(shown(scene, "vvBuyFree"), c.freeShown) << c.what;
    // This dot sits on the scene's own button and follows the screens' reading, not the model's.
    EXPECT_EQ(shown(*app::ViewUtil::BoundNode(scene, "btBuy", 2), "sprDot"), c.freeShown) << c.what;
    UITavernResult& p = popup(3, 1, 2);
    reply(1, 1, entries({{kHero, kGreen}}));
    settle();
    // A draw that counts as free leaves no paid offer, hence row 0; otherwise the single draw
    // leads to row 2.
    EXPECT_EQ(p.offeredRow(), c.row) << c.what;
    EXPECT_EQ(taverntest::LoginStandIn::gameData, (std::vector<std::string>{c.report})) << c.what;
    p.pressClose();
    frames60(30);
    scene.removeFromParent();
  }
}

}  // namespace
