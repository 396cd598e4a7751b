// The inbox and the writer drawn headless at the design size, kept as
// pictures for a look: tab 1 with server-wide and system mail, the report
// tab with a combined and a single report, tab 4 with its band of buttons,
// and the writer with its contacts raised.

#include <gtest/gtest.h>

#include "app/controls/component/hugelistutil.hpp"
#include "app/models/alliance/registration.hpp"
#include "app/views/mail/uimail.hpp"
#include "app/views/mail/uimailwrite.hpp"
#include "tests/app/views/mail/mail_pictures.hpp"
#include "tests/support/mail_markers.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/stand_ins.hpp"

namespace mailtest {
namespace {

// Renders the mail views with sample rows and saves each picture under a file name, then checks
// that the areas of chosen nodes were drawn over. Each test calls start() first and skips when it
// returns false, pushes its rows, opens the view, and steps frames before the shot. The node boxes
// are read after the shot with no frame in between, so they match the layout in the picture.
class InboxPictures : public MailPictures {
 protected:
  bool start() {
    // A failed base start is passed on before any model or service is registered, and the caller
    // must then skip.
    if (!MailPictures::start()) return false;
    alliance::registerAllianceModels();
    standIns_.service<app::Alerts>(alerts_);
    return true;
  }
  void mails() {
    // Takes an age and gives a time: at(120) is kNow - 120, so a larger argument means an older
    // mail.
    auto at = [](double ago) { return Value(static_cast<double>(kNow) - ago); };
    // The rows cover two categories. Mails 301 and 302 have type 3 and go to tab 1; 409 has type
    // 4. Mail 408 packs a sub-type above the low byte: 4 + 512 = 516, which is category 4 with
    // sub-type 2.
    push("mail", {{301,
                   {{"type", Value(3)},
                    {"icon", Value(3)},
                    {"time", at(120)},
                    {"name", Value("登录奖励")},
                    {"desc", Value("感谢你的坚守，请收下奖励。")}}},
                  {302,
                   {{"type", Value(3)},
                    {"status", Value(1)},
                    {"icon", Value(0)},
                    {"time", at(7200)},
                    {"name", Value("建设奖励")},
                    {"desc", Value("奖励已领取。")}}},
                  {409,
                   {{"type", Value(4)},
                    {"icon", Value(4)},
                    {"time", at(300)},
                    {"name", Value("友人来信")},
                    {"desc", Value("近来可好？城外的麦子熟了，等你回来一起收割。")},
                    {"param", Value("友人")}}},
                  {408,
                   {{"type", Value(4 + (2 << 8))},
                    {"icon", Value(4)},
                    {"time", at(90000)},
                    {"name", Value("联盟邀请")},
                    {"desc", Value("诚邀你加入联盟。")},
                    {"param", Value("3,7")}}}});
    // Attachments find their mail through mailId: two belong to 301 and one to 302.
    push("mailitem", {{1, {{"mailId", Value(301)}, {"type", Value(1)}, {"param", Value(2)}, {"value", Value(5000)}}},
                      {2, {{"mailId", Value(301)}, {"type", Value(1)}, {"param", Value(3)}, {"value", Value(800)}}},
                      {3, {{"mailId", Value(302)}, {"type", Value(1)}, {"param", Value(2)}, {"value", Value(1000)}}}});
    push("dsmail", {{31,
                     {{"type", Value(1)},
                      {"icon", Value(1)},
                      {"time", at(30)},
                      {"name", Value("全服公告")},
                      {"desc", Value("新赛季即将开启，附有礼物。")}}}});
    // Server-wide mail keeps its attachments in a table of its own, so mailId 31 here points into
    // dsmail and not into mail.
    push("dsmailitem", {{1, {{"mailId", Value(31)}, {"type", Value(1)}, {"param", Value(1)}, {"value", Value(100)}}}});
  }
  mail::UIMail& openInbox() {
    const Value parent{scene_};
    window_ = app_->createView(mail::UIMail::kViewName, core::Args(&parent, 1));
    // A full second of frames passes before the window is handed back, so that the picture shows
    // it at rest.
    step(1);
    return dynamic_cast<mail::UIMail&>(*window_);
  }
  core::Ref<app::ViewBase> window_;
  testsupport::RecordingAlerts alerts_;
  // Last in the class and so destroyed first, before the alerts recorder that it was given.
  testsupport::StandIns standIns_;
};

TEST_F(InboxPictures, TheFirstTab) {
  // The skip stands in the test body because it works by returning from the function it is written
  // in.
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  mails();
  mail::UIMail& w = openInbox();
  // Mails 301 and 302 plus server-wide mail 31; the two mails of category 4 stay out.
  ASSERT_EQ(w.entries().size(), 3u);
  const engine::render::Image shot = shoot("mail_inbox_tab1.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(w, "btTab", 1)));
  EXPECT_TRUE(testsupport::drawnOver(shot, *w.list()));
}

TEST_F(InboxPictures, ThePersonalTabWithItsBand) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  mails();
  mail::UIMail& w = openInbox();
  w.pressTab(4);
  // Gives the new tab's rows and its band time to be laid out before the shot.
  step(1);
  const engine::render::Image shot = shoot("mail_inbox_tab4.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(w, "btDeleteAll")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(w, "btWrite")));
}

TEST_F(InboxPictures, TheReportTabWithBothKindsOfReport) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  auto at = [](double ago) { return Value(static_cast<double>(kNow) - ago); };
  // The exTag makes mail 6 a combined report, while mail 10 without one is drawn as a single
  // report.
  push(
      "mail",
      {{6,
        {{"type", Value(2)},
         {"status", Value(1)},
         {"time", at(300)},
         {"name", Value("连续战斗")},
         {"desc", Value("你的部队进行了两场战斗")},
         {"exTag", Value("m6")}}},
       {10,
        {{"type", Value(2)}, {"time", at(7200)}, {"name", Value("防守失败")}, {"desc", Value("敌军攻破了你的城池")}}}});
  // The combined report takes its items from this table; the single one carries its drops inside
  // the val text below.
  push("mailitem", {{1, {{"mailId", Value(6)}, {"type", Value(1)}, {"param", Value(3)}, {"value", Value(150)}}},
                    {2, {{"mailId", Value(6)}, {"type", Value(1002)}, {"param", Value(3001)}, {"value", Value(38)}}}});
  // The val text is a nested table in one string. Its playerId is 2^32 + 1, which no 32-bit
  // integer can hold.
  push("mailexitemparam",
       {{1,
         {{"mailId", Value(10)},
          {"val", Value("{isDefence=1,result=1,source=1,drops={{type=1,param=3,amount=500}},"
                        "defTeam={{playerId=4294967297}},defDead={{{tmplId=3001,deadAmount=20}}}}")}}}});
  // The mark makes the inbox open on tab 2 by itself, so no tab is pressed; the assertion on the
  // tab keeps a picture of another tab from being taken for this one.
  testsupport::pushMailMarkers(data(), {{2, true}});
  mail::UIMail& w = openInbox();
  ASSERT_EQ(w.currentTab(), 2);
  const engine::render::Image shot = shoot("mail_inbox_tab2.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *w.list()));
}

TEST_F(InboxPictures, TheWriterWithItsContacts) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  auto member = [](double id, double player, const char* name, double authority, double devote) {
    // The id is both the row key and part of the level, so members 1 to 5 have levels 11 to 15.
    // All share guildId 5, and the first is the player.
    return std::pair<double, Fields>{id,
                                     {{"memPlayerId", Value(player)},
                                      {"guildId", Value(5)},
                                      {"name", Value(name)},
                                      {"level", Value(10 + id)},
                                      {"authority", Value(authority)},
                                      {"weekDevote", Value(devote)},
                                      {"joinTime", Value(static_cast<double>(kNow) - 500000)}}};
  };
  push("guildmember", {member(1, kMe, "信使", 2, 0), member(2, 20001, "铁壁", 0, 0), member(3, 20002, "长风", 3, 0),
                       member(4, 20003, "青禾", 1, 1200), member(5, 20004, "远山", 1, 0)});
  // Parent, then 1 and an empty text: the same two values the inbox passes when it opens the
  // writer.
  const Value args[] = {Value(scene_), Value(1), Value("")};
  core::Ref<app::ViewBase> v = app_->createView(mail::UIMailWrite::kViewName, core::Args(args, 3));
  auto& w = dynamic_cast<mail::UIMailWrite&>(*v);
  step(0.5f);
  // This is a toggle, so it is called once; the second of frames after it lets the contacts come
  // up before the shot.
  w.toggleContacts();
  step(1);
  const engine::render::Image shot = shoot("mail_writer_contacts.png");
  // Checked after the shot, so the picture is kept for a look even when the contacts did not
  // appear.
  ASSERT_NE(w.contacts(), nullptr);
  auto& contacts = dynamic_cast<mail::UIMailContract&>(*w.contacts());
  ASSERT_NE(contacts.list(), nullptr);
  EXPECT_TRUE(testsupport::drawnOver(shot, *contacts.list()));
}

}  // namespace
}  // namespace mailtest
