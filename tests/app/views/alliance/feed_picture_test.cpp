// The feed tab as a player sees it: talk bubbles both sides, a lent loan's
// line, a red packet, a help and a loan request and both raid calls, with
// their separators; the loan popup's investment tab and its loan form,
// open request and running loan.

#include <gtest/gtest.h>

#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/views/alliance/uialliancemain.hpp"
#include "app/views/alliance/uimaincommunicate.hpp"
#include "app/views/alliance/uip2p.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"

namespace allianceviewtest {
namespace {

// Draws the alliance feed and the loan popup with a real graphics context and saves each state as
// a picture. SetUp stores one record of each feed kind, with times counted back from kNow, and the
// first test opens the main view on its feed page. The second adds loan records of its own and
// walks the popup through its pages. Each picture is shot after 30 frames, so that the view has
// taken in the new records before it is saved. Without a graphics context both tests are skipped
// and do not fail.
class FeedPicture : public AllianceViewFixture {
 protected:
  void SetUp() override {
    AllianceViewFixture::SetUp();
    wire.serverClockAt(static_cast<std::int64_t>(kNow));
    guild();
    member(1, kPlayer, 0);
    rows("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"coin", Value(9000)}}}});
    auto talk = [&](double id, double ago, double speaker, const std::string& name, const std::string& text) {
      rows("guildtalk", {{id,
                          {{"guildId", Value(kGuild)},
                           {"time", Value(kNow - ago)},
                           {"type", Value(1)},
                           {"talkPlayerId", Value(speaker)},
                           {"talkPlayerName", Value(name)},
                           {"content", Value(text)}}}});
    };
    // The ages place the separators, since a gap of more than 300 s between neighbouring rows
    // starts a new one. Oldest first the rows are 4000, 3900, 3800, 3000, 2000, 1900, 300, 200 and
    // 60 s old, so separators stand at 4000, 3000, 2000 and 300. The line at 4000 is also the
    // oldest record here; with the newest line alone, the other records would be held back until
    // older talk had come in.
    talk(1, 4000, 602, "Rook", "今晚八点集合，大家准备好队伍[5]");
    talk(2, 3900, kPlayer, "铁狼", "收到，准时上线");
    talk(3, 60, 603, "疾风",
         "东边的矿点被人占了，谁有空闲的队伍过去看看？顺便把城墙升一下，最近常有人来打<b>我们</b>。");
    // Loan 4 has lender 0, which makes it an open request placed by its borrowTime. Loan 5 has a
    // lender, so it becomes a system talk line placed by its lendTime, 3800 s ago, and not by the
    // 3850 s of the request.
    rows("guildborrow", {{4,
                          {{"guildId", Value(kGuild)},
                           {"borrowTime", Value(kNow - 3000)},
                           {"borrowPlayerId", Value(604)},
                           {"borrowPlayerName", Value("Ashen")},
                           {"borrowAmt", Value(5000)},
                           {"borrowType", Value(3)},
                           {"lendPlayerId", Value(0)}}},
                         {5,
                          {{"guildId", Value(kGuild)},
                           {"borrowTime", Value(kNow - 3850)},
                           {"borrowPlayerName", Value("青山")},
                           {"borrowAmt", Value(2000)},
                           {"borrowType", Value(2)},
                           {"lendPlayerId", Value(602)},
                           {"lendPlayerName", Value("Rook")},
                           {"lendTime", Value(kNow - 3800)}}}});
    rows("guildred",
         {{6, {{"guildId", Value(kGuild)}, {"time", Value(kNow - 2000)}, {"sendPlayerName", Value("Rook")}}}});
    rows("guildbuildinghelp", {{7,
                                {{"guildId", Value(kGuild)},
                                 {"helpPlayerId", Value(603)},
                                 {"helpPlayerName", Value("疾风")},
                                 {"helpBuilding", Value(119)},
                                 {"helpBuildLv", Value(4)},
                                 {"helpTime", Value(kNow - 1900)},
                                 {"endTime", Value(kNow + 3600)},
                                 {"helpTotleAmount", Value(5)}}}});
    rows("guildraidinvite", {{8,
                              {{"guildId", Value(kGuild)},
                               {"time", Value(kNow - 300)},
                               {"raidPlayerId", Value(602)},
                               {"raidPlayerName", Value("Rook")},
                               {"raidPlayerTitle", Value("副盟主")},
                               {"targetPlayerGuildTinyName", Value("RSL")},
                               {"targetPlayerName", Value("Mira")}}}});
    rows("guildraiddefinvite", {{9,
                                 {{"guildId", Value(kGuild)},
                                  {"time", Value(kNow - 200)},
                                  {"defPlayerId", Value(kPlayer)},
                                  {"defPlayerName", Value("铁狼")},
                                  {"defPlayerTitle", Value("盟主")}}}});
  }
};

TEST_F(FeedPicture, TheFeedTab) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto& scene = make<alliance::UIAllianceMain>(alliance::UIAllianceMain::kViewName, {Value(2)});
  // The argument 2 above must lead to the feed page; the cast fails if the main view opens on
  // another page, and the node lookups below would then have nothing to work on.
  auto* page = dynamic_cast<alliance::UIMainCommunicate*>(scene.pageView());
  ASSERT_NE(page, nullptr);
  frames(30);
  const engine::render::Image newest = testsupport::shootPicture(made, "alliance_feed.png");
  EXPECT_TRUE(testsupport::drawnOver(newest, *app::nodebits::bound(*page, "btnRed")));
  EXPECT_TRUE(testsupport::drawnOver(newest, *page->list()));
  // The older end with the talk bubbles on both sides.
  page->list()->setContentOffset(page->list()->minContainerOffset());
  frames(30);
  testsupport::shootPicture(made, "alliance_feed_older.png");
  // The logged errors are taken out and not compared with anything: this test judges by the
  // pictures and the checks on them.
  testsupport::takeErrors();
}

TEST_F(FeedPicture, TheLoanPopup) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  rows("homebuilding", {{1, {{"tmplId", Value(201)}, {"level", Value(10)}}}});
  // Stores a loan given by the player, with a term of 86400 s. The id also sets the age: loan 1
  // was lent 1800 s ago and has 84600 s left, loan 2 was lent 3600 s ago. buildAmt is a twentieth
  // of the amount, so 12000 gives 600.
  auto lent = [&](double id, double borrower, const std::string& name, double type, double amt) {
    rows("playerborrow", {{id,
                           {{"borrowPlayerId", Value(borrower)},
                            {"borrowPlayerName", Value(name)},
                            {"lendPlayerId", Value(kPlayer)},
                            {"lendPlayerName", Value("铁狼")},
                            {"borrowType", Value(type)},
                            {"borrowAmt", Value(amt)},
                            {"lendTime", Value(kNow - 1800 * id)},
                            {"endTime", Value(kNow + 86400 - 1800 * id)},
                            {"buildAmt", Value(amt / 20)},
                            {"buildTime", Value(3600)}}}});
  };
  lent(1, 602, "Rook", 2, 12000);
  lent(2, 603, "疾风", 3, 5000);
  lent(3, 602, "Rook", 2, 3000);
  auto& p = make<alliance::UIP2P>(alliance::UIP2P::kViewName, {Value(scene_)});
  ASSERT_EQ(p.tab(), 1);
  frames(30);
  testsupport::shootPicture(made, "alliance_p2p_invest.png");
  // At this point the player is lender in the stored loans and borrower in none, so the second tab
  // shows the empty loan form.
  p.selectTab(2);
  frames(30);
  testsupport::shootPicture(made, "alliance_p2p_form.png");
  // The request is stored while the popup is open and no method of the popup is called, so the
  // page has to follow the data by itself within the next frames.
  rows("countryBorrow", {{9,
                          {{"borrowPlayerId", Value(kPlayer)},
                           {"borrowType", Value(2)},
                           {"borrowAmt", Value(1500)},
                           {"borrowTime", Value(kNow - 3600)}}}});
  frames(30);
  testsupport::shootPicture(made, "alliance_p2p_apply.png");
  // Now the player is the borrower, which sets this row apart from the three lent ones in the same
  // table. The request in countryBorrow is still there, so a running loan has to win over an open
  // request. The loan is 7200 s into a term of 86400 s, which leaves 79200.
  rows("playerborrow", {{8,
                         {{"borrowPlayerId", Value(kPlayer)},
                          {"lendPlayerId", Value(602)},
                          {"lendPlayerName", Value("Rook")},
                          {"borrowType", Value(2)},
                          {"borrowAmt", Value(1500)},
                          {"lendTime", Value(kNow - 7200)},
                          {"endTime", Value(kNow + 79200)},
                          {"buildAmt", Value(-70)},
                          {"buildTime", Value(3600)}}}});
  frames(30);
  const engine::render::Image running = testsupport::shootPicture(made, "alliance_p2p_refund.png");
  // Looked up after the last change, because the page behind the tab is what the stored records
  // decide.
  auto* loan = dynamic_cast<alliance::UIP2PLoan*>(p.page());
  ASSERT_NE(loan, nullptr);
  EXPECT_EQ(loan->pageShown(), alliance::UIP2PLoan::REFUND);
  EXPECT_TRUE(testsupport::drawnOver(
      running, *app::nodebits::bound(*app::nodebits::bound(*loan, "panelLoan", 2), "labelInvestorName")));
  testsupport::takeErrors();
}

}  // namespace
}  // namespace allianceviewtest
