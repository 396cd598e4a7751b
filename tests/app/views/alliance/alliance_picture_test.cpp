// The alliance screens as a player sees them: the scene on its member page
// with the member popup beside a row, the devote chest popup and the flag
// editor.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/views/alliance/hintmember.hpp"
#include "app/views/alliance/uialliancemain.hpp"
#include "app/views/alliance/uialliancereward.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/alliance/uiflagedit.hpp"
#include "app/views/alliance/uimainmember.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace allianceviewtest {
namespace {

using alliance::UIAllianceMain;
using alliance::UIMainMember;

// Seeds a guild of six with the player as member 1 at rank 0. The tests on it open one view each,
// run some frames, take a picture and check that the expected nodes drew something. Without a GL
// context they skip instead of failing, as nothing can be drawn.
class AlliancePicture : public AllianceViewFixture {
 protected:
  void SetUp() override {
    AllianceViewFixture::SetUp();
    guild({{"inDesc", Value("本周六晚八点集合攻城，请大家准时上线。")}, {"memberAmt", Value(6)}});
    const char* names[] = {"铁狼", "Rook", "疾风", "Ashen", "青山", "Mira"};
    const double ranks[] = {0, 3, 2, 1, 1, 2};
    const double devote[] = {1200, 900, 640, 300, 120, 40};
    // Seconds since each member was online. A 0 is stored as a lastOnline of 0, not as kNow: Rook
    // gets 0, while 疾风 gets kNow - 10800.
    const double offline[] = {0, 0, 3 * 3600, 0, 2 * 86400, 40 * 86400};
    // Record ids run 1 to 6 and the other members' player ids 601 to 605. The player's own record
    // alone has a nonzero chest, 3 in the high 16 bits and 1 in the low ones (196609); the dot
    // check in the scene test relies on it.
    for (int i = 0; i < 6; ++i)
      member(i + 1, i == 0 ? kPlayer : 600 + i, ranks[i],
             {{"name", Value(names[i])},
              {"weekDevote", Value(devote[i])},
              {"devote", Value(15 * i)},
              {"level", Value(30 - 3 * i)},
              {"lastOnline", Value(offline[i] == 0 ? 0 : kNow - offline[i])},
              {"chest", Value(i == 0 ? (3 << 16) | 1 : 0)}});
  }
};

TEST_F(AlliancePicture, TheSceneAndTheMemberPopup) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto& scene = make<UIAllianceMain>(UIAllianceMain::kViewName);
  auto* page = dynamic_cast<UIMainMember*>(scene.pageView());
  ASSERT_NE(page, nullptr);
  // The picture shows the scene after thirty frames, not the state it is built in.
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "alliance_members.png");
  ASSERT_NE(page->title(), nullptr);
  EXPECT_TRUE(testsupport::drawnOver(shot, *page->title()));
  EXPECT_TRUE(testsupport::drawnOver(shot, *page->list()));
  EXPECT_TRUE(scene.dotShown(1)) << "a chest waits";

  // The record from rows() and the cell from the table must share index 1, or the popup would get
  // one member's record and another's row. Rook, rank 3, is second here by id and by weekDevote
  // alike.
  const core::Value second = app::recordField(page->rows()[1], "member");
  engine::ui::TableViewCell* cell = page->list()->cellAtIndex(1);
  ASSERT_NE(cell, nullptr);
  // The member row is the cell's first child; the cast and the assert guard the reference passed
  // to tapRow.
  auto* row = dynamic_cast<alliance::UIMemberNode*>(cell->getChildren().front().get());
  ASSERT_NE(row, nullptr);
  page->tapRow(second, *row);
  frames(30);
  const engine::render::Image popup = testsupport::shootPicture(made, "alliance_member_popup.png");
  // The popup hangs on the scene node under its hint tag, not under the page, so it is looked up
  // there.
  auto* hint = dynamic_cast<alliance::HintMember*>(scene_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->actions().handOver) << "the deputy's row, seen by the leader";
  EXPECT_TRUE(testsupport::drawnOver(popup, *app::nodebits::bound(*hint, "btnKick")));
  testsupport::takeErrors();
}

TEST_F(AlliancePicture, TheChestPopup) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // Asks for the reward tiers of 3, the same number as in the high half of the player's chest
  // value.
  const Value tiers = app_->manager<alliance::AllianceManager>()->GetDevoteRewardTmpl(3);
  auto& popup = make<alliance::UIAllianceReward>(alliance::UIAllianceReward::kViewName,
                                                 {Value(scene_), tiers, Value(1), Value(30)});
  frames(40);
  const engine::render::Image shot = testsupport::shootPicture(made, "alliance_chest.png");
  alliance::UIAllianceRewardNode* page = popup.pageView(1);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(testsupport::drawnOver(shot, *page->group(1)));
  EXPECT_TRUE(app::nodebits::bound(*page->group(1), "btGetReward")->isVisible());
  testsupport::takeErrors();
}

TEST_F(AlliancePicture, TheFlagEditor) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The editor takes its starting choice as a table of three numbers, so the push order 2, 4, 3
  // matters.
  auto choice = core::Table::make();
  for (double v : {2.0, 4.0, 3.0}) choice->push(Value(v));
  auto& editor = make<alliance::UIFlagEdit>(alliance::UIFlagEdit::kViewName, {Value(scene_), Value(choice), Value()});
  frames(40);
  const engine::render::Image shot = testsupport::shootPicture(made, "alliance_flagedit.png");
  ASSERT_NE(editor.preview(), nullptr);
  EXPECT_TRUE(testsupport::drawnOver(shot, *editor.preview()->backLayer()));
  EXPECT_TRUE(testsupport::drawnOver(shot, *editor.carousel(alliance::UIFlagEdit::kColour)));
  testsupport::takeErrors();
}

}  // namespace
}  // namespace allianceviewtest
