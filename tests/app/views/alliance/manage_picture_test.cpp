// The manage tab and its popups as a player sees them: the tab of an
// officer, the name editor with its marks, the request list and the
// invitation list; the building help list and a red packet's record.

#include <gtest/gtest.h>

#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/alliance/uialliancemain.hpp"
#include "app/views/alliance/uidescedit.hpp"
#include "app/views/alliance/uihelp.hpp"
#include "app/views/alliance/uimainmanage.hpp"
#include "app/views/alliance/uiverify.hpp"
#include "engine/ui/edit_box.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"

namespace allianceviewtest {
namespace {

namespace MSG_TAG = native::MSG_TAG;

// Each test opens one view on a real GL screen, lets it run, takes a picture under a file name of
// its own and asks whether the main nodes were drawn over. Where no GL context can be made, the
// test is skipped.
class ManagePicture : public AllianceViewFixture {
 protected:
  void SetUp() override {
    AllianceViewFixture::SetUp();
    // A request one minute old is on the alliance row, so an officer's tab has a dot to show on
    // the approval entry.
    guild({{"lastApplyTime", Value(kNow - 60)}, {"joinStyle", Value(1)}, {"joinMinLv", Value(15)}});
    rows("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"gold", Value(60)}}}});
  }
};

TEST_F(ManagePicture, TheTabOfAnOfficer) {
  // The screen is made before the view and kept to the end of the test, since the picture is taken
  // from it.
  auto made = engine::render::testing::makePictureScreen();
  // GTEST_SKIP returns from the test body, so nothing below runs without a context.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Rank 2 is an officer, whose tab has both grey and live entries in one picture: 1 to 4 are
  // grey, 5 to 10 live.
  member(1, kPlayer, 2);
  auto& scene = make<alliance::UIAllianceMain>(alliance::UIAllianceMain::kViewName, {Value(4)});
  // The cast gives null if page 4 is another page than the manage tab, and the assertion then
  // stops the test before the tab is used.
  auto* tab = dynamic_cast<alliance::UIMainManage*>(scene.pageView());
  ASSERT_NE(tab, nullptr);
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "alliance_manage_officer.png");
  // Slots count from 1, so the loop runs up to and including kEntries.
  for (int i = 1; i <= alliance::UIMainManage::kEntries; ++i)
    EXPECT_TRUE(testsupport::drawnOver(shot, *tab->slot(i))) << i;
  // Entry 5 shows its dot because both conditions hold: a recent request and a rank that may
  // approve it.
  EXPECT_TRUE(app::nodebits::bound(*tab->slot(5), "sprDot")->isVisible());
  // The error lines logged so far are taken and dropped; these tests judge the picture and the
  // nodes, not the log.
  testsupport::takeErrors();
}

TEST_F(ManagePicture, TheNameEditorWithItsMarks) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  member(1, kPlayer, 0);
  auto& e = make<alliance::UINameEdit>(alliance::UINameEdit::kViewName, {Value(scene_)});
  // The name with a space inside ends with the cross and the three letters with the tick, so one
  // picture holds both marks. The checks are called directly after the text is set.
  e.box(1)->setText("铁狼 联盟");
  e.checkName();
  e.box(2)->setText("IWF");
  e.checkTinyName();
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "alliance_name_edit.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::nodebits::bound(e, "btSure")));
  EXPECT_EQ(e.mark(1), alliance::UINameEdit::kCross);
  EXPECT_EQ(e.mark(2), alliance::UINameEdit::kTick);
  testsupport::takeErrors();
}

TEST_F(ManagePicture, TheRequestList) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  member(1, kPlayer, 0);
  const char* names[] = {"Vale", "北风", "Orrin", "小七", "Maeve"};
  // Five applicants with Latin and Chinese names, levels 12 to 16 and powers 3000 to 4000, put
  // different texts and numbers into the rows of the list.
  for (int i = 0; i < 5; ++i)
    rows("guildapply", {{10.0 + i,
                         {{"guildId", Value(kGuild)},
                          {"applyPlayerId", Value(800 + i)},
                          {"time", Value(kNow - 600 + i)},
                          {"name", Value(names[i])},
                          {"level", Value(12 + i)},
                          {"fightpower", Value(3000 + 250 * i)}}}});
  auto& v = make<alliance::UIVerify>(alliance::UIVerify::kViewName, {Value(scene_)});
  // The rows are already stored when this reply comes; it carries no error text, only the word
  // that the request list has been answered.
  wire.serverSends(MSG_TAG::Guild_ApplyShow, "");
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "alliance_requests.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *v.list()));
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::nodebits::bound(v, "panelIgnore")));
  testsupport::takeErrors();
}

TEST_F(ManagePicture, TheInvitationList) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  member(1, kPlayer, 0);
  auto& v = make<alliance::UIAllianceInvite>(alliance::UIAllianceInvite::kViewName, {Value(scene_)});
  // Here the view opens and runs first, and the rows come afterwards, followed by the reply: the
  // order in which a server would fill an open list.
  frames(3);
  const char* names[] = {"Kestrel", "白鹭", "Thorn", "青松", "Ivo"};
  for (int i = 0; i < 5; ++i)
    rows("guildmemrecommond", {{1.0 + i,
                                {{"infoPlayerId", Value(900 + i)},
                                 {"name", Value(names[i])},
                                 {"level", Value(20 - i)},
                                 {"fightPower", Value(5000 - 300 * i)}}}});
  // This reply carries numbers, not a text, so the message is built by hand: the type first, then
  // the fields in order. The rows must be stored before it is sent.
  auto m = native::QelNetMsg::create();
  m->WriteType(MSG_TAG::Guild_MemRecommondReq);
  for (double f : {1.0, 5.0, 5.0}) m->WriteNumber(f);
  wire.serverSends(m);
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "alliance_invites.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *v.list()));
  testsupport::takeErrors();
}

TEST_F(ManagePicture, TheHelpList) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  const char* names[] = {"Rook", "疾风", "Ashen"};
  // The askers are 602 to 604, with building levels 5 to 7. Every request wants five helps and
  // ends 600 seconds from now, so none has lapsed or is full.
  for (int i = 0; i < 3; ++i)
    rows("countryBuildingHelp", {{1.0 + i,
                                  {{"helpPlayerId", Value(602 + i)},
                                   {"helpPlayerName", Value(names[i])},
                                   {"helpPlayerTitle", Value("官员")},
                                   {"helpBuilding", Value(119)},
                                   {"helpBuildLv", Value(5 + i)},
                                   {"helpTotleAmount", Value(5)},
                                   {"endTime", Value(kNow + 600)}}}});
  // Both helps belong to request 1, so its bar stands at 2 of 5, or 40 percent, beside two empty
  // ones.
  rows("countryBuildingHelpmember", {{10, {{"countryBuildingHelpId", Value(1)}, {"helpPlayerId", Value(700)}}},
                                     {11, {{"countryBuildingHelpId", Value(1)}, {"helpPlayerId", Value(701)}}}});
  auto& h = make<alliance::UIHelp>(alliance::UIHelp::kViewName, {Value(scene_)});
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "alliance_help.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *h.list()));
  testsupport::takeErrors();
}

TEST_F(ManagePicture, TheRedPacketRecord) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The clock is set here because this fixture's set-up does not do it.
  wire.serverClockAt(static_cast<std::int64_t>(kNow));
  rows("countryRed", {{1, {{"time", Value(kNow - 4000)}, {"sendPlayerName", Value("Rook")}}}});
  const char* names[] = {"铁狼", "Rook", "疾风", "Ashen", "青山"};
  // The takes run from 3000 to 2200 seconds before now, all after the packet was handed out at
  // 4000. The first, worth 5, is the player's, so the record has an own amount to show; 5 of 20
  // shares leave the packet unfinished.
  for (int i = 0; i < 5; ++i)
    rows("countryRedTaken", {{100.0 + i,
                              {{"countryRedId", Value(1)},
                               {"takePlayerId", Value(i == 0 ? kPlayer : 600 + i)},
                               {"takePlayerName", Value(names[i])},
                               {"value", Value(5 + 3 * i)},
                               {"time", Value(kNow - 3000 + 200 * i)}}}});
  auto& r = make<alliance::UIRedRecord>(alliance::UIRedRecord::kViewName,
                                        {Value(scene_), Value(data().GetPlayerData("countryRed", 1))});
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "alliance_red_record.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *r.list()));
  testsupport::takeErrors();
}

}  // namespace
}  // namespace allianceviewtest
