// The report rows and the details drawn headless at the design size, kept
// as pictures for a look: a defeat with two loss lines, a combined report,
// and the details of three battles.

#include <gtest/gtest.h>

#include "app/controls/component/viewutil_nodes.hpp"
#include "app/views/mail/uimaildetail.hpp"
#include "app/views/mail/uimailinboxbattlelognode.hpp"
#include "app/views/mail/uimailnodetempmail.hpp"
#include "tests/app/views/mail/mail_pictures.hpp"
#include "tests/support/node_boxes.hpp"

namespace mailtest {
namespace {

// The pictures are for looking at; the checks only make sure that the main flag was really drawn.
// Each test skips when there is no GL context, since nothing can be drawn then.
class ReportPictures : public MailPictures {
 protected:
  void mailTexts(double id, const std::string& text) {
    // A mail has one text here, under ten times its id: mail 10 uses row 100.
    push("mailexitemparam", {{id * 10, {{"mailId", Value(id)}, {"val", Value(text)}}}});
  }
};

// The first team belongs to kMe and is the player's; the second has another player's id.
const std::string kMine = "{playerId=4294967297,heroInfo={template=101,level=12,star=2}}";
const std::string kTheirs = "{playerId=7,heroInfo={template=101,level=30,star=1}}";

// The lists of defTeam and defDead run side by side: the first team lost 120, the second, another
// player's, has an empty list, and the third lost 45 and 3. Three teams therefore give two loss
// lines.
TEST_F(ReportPictures, ADefeatWithTwoLossLines) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  mailTexts(
      10,
      "{isDefence=1,result=1,source=1,drops={{type=1,param=3,amount=1200},{type=1,param=4,amount=800}},"
      "defTeam={" +
          kMine + "," + kTheirs + "," + kMine +
          "},"
          "defDead={{{tmplId=3001,deadAmount=120}},{},{{tmplId=3001,deadAmount=45},{tmplId=3001,deadAmount=3}}}}");
  push("mail", {{10,
                 {{"type", Value(2)},
                  {"name", Value("防守失败")},
                  {"desc", Value("敌军攻破了你的城池")},
                  {"time", Value(static_cast<double>(kNow - 7200))}}}});
  core::Ref<app::ViewBase> v = row(mail::UIMailinboxBattlelogNode::kViewName);
  auto& r = dynamic_cast<mail::UIMailinboxBattlelogNode&>(*v);
  r.onUpdate(entry(data().GetPlayerData("mail", 10)));
  v->setPosition({68, 200});
  // One frame runs after the row has been moved, so the shot is taken with the row in its place.
  step(0);
  const engine::render::Image shot = shoot("mail_defeat_row.png");
  // Compares the picture at the flag's own place with the ground, which a visibility flag alone
  // couldn't prove.
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(r, "failFlag")));
  EXPECT_EQ(r.lossLines().size(), 2u);
}

// The mail has no battle text; its attachments, 40 of soldier 3001 and two resources, fill the
// row. Its time lies 25 hours back, so the age runs past a full day.
TEST_F(ReportPictures, ACombinedReport) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  push("mail", {{6,
                 {{"type", Value(2)},
                  {"status", Value(1)},
                  {"name", Value("连续战斗")},
                  {"desc", Value("你的部队进行了三场战斗")},
                  {"exTag", Value("m6")},
                  {"time", Value(static_cast<double>(kNow - 90000))}}}});
  push("mailitem", {{1, {{"mailId", Value(6)}, {"type", Value(1002)}, {"param", Value(3001)}, {"value", Value(40)}}},
                    {2, {{"mailId", Value(6)}, {"type", Value(1)}, {"param", Value(3)}, {"value", Value(500)}}},
                    {3, {{"mailId", Value(6)}, {"type", Value(1)}, {"param", Value(2)}, {"value", Value(900)}}}});
  core::Ref<app::ViewBase> v = row(mail::UIMailNodeTempMail::kViewName);
  dynamic_cast<mail::UIMailNodeTempMail&>(*v).onUpdate(entry(data().GetPlayerData("mail", 6)));
  v->setPosition({68, 220});
  step(0);
  const engine::render::Image shot = shoot("mail_combined_row.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(*v, "flagSta", 1)));
  // The two flags share one bound name, and only the one at index 1 may show for this mail.
  EXPECT_FALSE(app::ViewUtil::BoundNode(*v, "flagSta", 0)->isVisible());
}

TEST_F(ReportPictures, TheDetailsOfThreeBattles) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  push("mail", {{6, {{"type", Value(2)}, {"exTag", Value("m6")}}}});
  // The player attacks and wins, attacks with result 2, and defends against an attack that wins,
  // so the picture holds different outcomes and both roles.
  const std::string texts[] = {
      "{result=1,source=1,otherPlayerName='北境守军',atkTeam={" + kMine + "},defTeam={" + kTheirs +
          "},atkDead={{{tmplId=3001,deadAmount=12}}},defDead={{{tmplId=3001,deadAmount=80}}},drops={{type=1,param=3,"
          "amount=300}}}",
      "{result=2,source=1,atkTeam={" + kMine + "},defTeam={" + kTheirs + "},atkDead={{{tmplId=3001,deadAmount=60}}}}",
      "{result=1,source=1,atkTeam={" + kTheirs + "},defTeam={" + kMine + "},defDead={{{tmplId=3001,deadAmount=5}}}}",
  };
  for (int i = 0; i < 3; ++i) {
    // The times are 0, 600 and 1200 seconds before kNow, so the newest-first list keeps the order
    // of the texts and battle 1 is at the top.
    push("maildetail", {{i + 1.0, {{"exTag", Value("m6")}, {"time", Value(static_cast<double>(kNow - 600 * i))}}}});
    // The text row may reuse the battle's id because it lies in another table; mailDetailId is
    // what links the two.
    push("maildetailexparam", {{i + 1.0, {{"mailDetailId", Value(i + 1.0)}, {"val", Value(texts[i])}}}});
  }
  const Value args[] = {Value(scene_), Value(data().GetPlayerData("mail", 6))};
  core::Ref<app::ViewBase> d = app_->createView(mail::UIMailDetail::kViewName, core::Args(args, 2));
  // Sixty frames run before the shot, so the popup is not caught in its first frame.
  step(1);
  const engine::render::Image shot = shoot("mail_details.png");
  auto& details = dynamic_cast<mail::UIMailDetail&>(*d);
  auto* first = dynamic_cast<app::ListCell*>(details.list()->cellAtIndex(0));
  ASSERT_TRUE(first && first->cellView());
  // Cell 0 is battle 1, an attack by the player with result 1, so the flag at index 1 is the one
  // to be drawn. In a battle with the same result where the player defends, that flag would be
  // hidden.
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(*first->cellView(), "flagSta", 1)));
}

}  // namespace
}  // namespace mailtest
