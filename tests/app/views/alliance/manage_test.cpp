// The manage tab: its entries by rank, the request dot, the flag change,
// the ways out to other views and scenes, and leaving.

#include <gtest/gtest.h>

#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/views/alliance/uialliancemain.hpp"
#include "app/views/alliance/uimainmanage.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/scenestack.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace allianceviewtest {
namespace {

using alliance::AllianceManager;
using alliance::UIMainManage;
namespace MSG_TAG = native::MSG_TAG;
using Toasts = std::vector<std::pair<std::string, bool>>;

// The tests tap entries by their number, counted from 1, and then look at what the recorders took:
// views opened, scenes entered, toasts, alerts and messages sent. The rows of the alliance and its
// members decide what a tap may do, so a test writes the ones it needs first and leaves one out to
// check the failure.
class ManageTab : public AllianceViewFixture {
 protected:
  // After the base set-up, scene entry is handed to the recorder, so a tap that leaves for another
  // scene notes its name and the fixture's scene stays.
  void SetUp() override {
    AllianceViewFixture::SetUp();
    sceneStandIns_.service<app::SceneEntry>(scenes);
  }
  UIMainManage& tab() { return make<UIMainManage>(UIMainManage::kViewName); }
  // Gives the numbers of the entries that are not grey, from 1 up, ready to compare with a rank's
  // expected list.
  std::vector<int> live(UIMainManage& t) {
    std::vector<int> out;
    for (int i = 1; i <= UIMainManage::kEntries; ++i)
      if (!t.isGray(i)) out.push_back(i);
    return out;
  }
  // A missing dot node counts as off, the same as a hidden one.
  bool dotOn(UIMainManage& t, int i) {
    engine::Node* d = app::nodebits::bound(*t.slot(i), "sprDot");
    return d && d->isVisible();
  }
  // Builds a reply with typed fields, for messages whose answer is more than one text. The type
  // goes first and the fields follow in the order given.
  void reply(int number, std::initializer_list<core::Value> fields) {
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    for (const core::Value& f : fields) m->Write(f);
    wire.serverSends(m);
  }

  // An error line containing text was logged (and is taken).
  static bool erred(const std::string& text) {
    // Taking the errors empties the log, including lines that do not match. A second call cannot
    // find what the first one took, so a test gets one question per batch of errors.
    for (const std::string& line : testsupport::takeErrors())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  testsupport::RecordingSceneEntry scenes;

 private:
  testsupport::StandIns sceneStandIns_;
};

// The rank numbers do not rise with power: 0 is the leader, 3 the deputy, 2 an officer and 1 a
// plain member. For a plain member, devotion and time since joining open further entries.
TEST_F(ManageTab, EntriesByRankGreyTheRestWithATellingToast) {
  struct Case {
    const char* who;
    double authority;
    double weekDevote;
    double joinedAgo;
    std::vector<int> live;
  };
  // The last three rows stand on both sides of the limits. Devotion of 999 opens entries 6 and 7
  // even on the day of joining; 998 does not, but 86401 seconds of membership, just over a day of
  // 86400, still opens 7; 86399 opens neither.
  const Case cases[] = {
      {"leader", 0, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"deputy", 3, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"officer", 2, 0, 0, {5, 6, 7, 8, 9, 10}},
      {"member with 999 devote", 1, 999, 0, {6, 7, 8, 9, 10}},
      {"member with 998 devote, joined over a day", 1, 998, 86401, {7, 8, 9, 10}},
      {"new member", 1, 0, 86399, {8, 9, 10}},
  };
  guild();
  for (const Case& c : cases) {
    // The same member row is written again for each case, and a new tab is opened to read it.
    member(1, kPlayer, c.authority, {{"weekDevote", Value(c.weekDevote)}, {"joinTime", Value(kNow - c.joinedAgo)}});
    UIMainManage& t = tab();
    EXPECT_EQ(live(t), c.live) << c.who;
    for (int i = 1; i <= UIMainManage::kEntries; ++i) {
      engine::Node* button = app::nodebits::bound(*t.slot(i), "button");
      ASSERT_NE(button, nullptr);
      // The tab's own record of a grey entry and the look of its button must agree, as one could
      // change without the other.
      EXPECT_EQ(app::ColorUtil::isGray(*button), t.isGray(i)) << c.who << " entry " << i;
    }
    // The recorders keep everything since the start of the test, so they are emptied before the
    // tap of this round.
    toasts.shown.clear();
    views.opened.clear();
    t.tap(1);
    // Entry 1 is live for ranks 0 and 3. For the other two the grey entry still takes the tap, and
    // answers with a toast in place of the view.
    if (c.authority == 2 || c.authority == 1) {
      EXPECT_EQ(toasts.shown, (Toasts{{"权限不足", false}})) << c.who;
      EXPECT_TRUE(views.opened.empty()) << c.who;
    } else {
      EXPECT_TRUE(toasts.shown.empty()) << c.who;
      ASSERT_EQ(views.opened.size(), 1u);
      EXPECT_EQ(views.opened[0].name, "alliance.uinameedit");
    }
  }
}

// The layout has more slots than there are entries, so the loop goes over all slots and expects
// those from the eleventh on to be hidden.
TEST_F(ManageTab, TenEntriesInOrderAndTheSpareSlotsHidden) {
  guild();
  member(1, kPlayer, 0);
  UIMainManage& t = tab();
  const std::vector<engine::Node*> slots = app::nodebits::boundList(t, "nodeManage");
  ASSERT_GT(slots.size(), 10u) << "the layout holds spare slots";
  const char* names[] = {"更改名称", "更改公告", "更改宣言", "更改旗帜", "入门审批",
                         "邀请成员", "群发邮件", "联盟留言", "其他联盟", "退出联盟"};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(slots[i]->isVisible(), i < 10) << "slot " << i + 1;
    if (i < 10) {
      auto* label = dynamic_cast<engine::ui::Text*>(app::nodebits::bound(*slots[i], "labelName"));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->getString(), names[i]);
      // The array counts from 0 and the icons from 1: the first entry has alln/m1, the tenth
      // alln/m10.
      EXPECT_EQ(std::string(UIMainManage::MANAGE_FUNC[i].icon), "alln/m" + std::to_string(i + 1));
    }
  }
}

TEST_F(ManageTab, TheRequestDotShowsOnlyWithTheRightAndGoesWhenTheListOpens) {
  guild({{"lastApplyTime", Value(kNow - 60)}});
  // Devotion of 2000 opens the invitations to a plain member but not the approval entry, so the
  // dot must stay off despite the new request.
  member(1, kPlayer, 1, {{"weekDevote", Value(2000)}});
  UIMainManage& member = tab();
  EXPECT_FALSE(dotOn(member, 5)) << "no Apply right";

  // The local variable named member hides the fixture's method of that name, so the call has to
  // name the class.
  AllianceViewFixture::member(1, kPlayer, 2);
  UIMainManage& officer = tab();
  EXPECT_TRUE(dotOn(officer, 5));
  for (int i = 1; i <= 10; ++i) {
    if (i == 5) continue;
    EXPECT_FALSE(dotOn(officer, i)) << i;
  }
  // Opening the list marks the requests as seen. The dot goes without a new tab, once a frame has
  // run.
  officer.tap(5);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "alliance.uiverify");
  frames(1);
  EXPECT_FALSE(dotOn(officer, 5)) << "redrawn on the dot notice";
}

// The member row is there and the alliance row is not, so the tap on the approval entry cannot go
// through.
TEST_F(ManageTab, WithoutTheAllianceRowTheRequestsAreNotMarkedSeen) {
  member(1, kPlayer, 0);
  UIMainManage& t = tab();
  t.tap(5);
  EXPECT_TRUE(views.opened.empty());
  // The time of the last look must stay unset: stored now, it would count requests as seen that
  // the player never got to see.
  EXPECT_TRUE(app::LocalConfig::GetConfig(AllianceManager::kWatchApplyTime).isNil());
  EXPECT_TRUE(erred("the request list needs the own member and alliance rows"));
}

TEST_F(ManageTab, TheOtherEntriesOpenTheirViewsWithTheRowsTheyNeed) {
  guild({{"inDesc", Value("inside")}, {"outDesc", Value("outside")}});
  member(1, kPlayer, 0);
  UIMainManage& t = tab();
  // The taps are recorded in this order, so opened[0] belongs to entry 2, opened[1] to entry 3,
  // opened[2] to entry 6 and so on.
  for (int i : {2, 3, 6, 7, 8}) t.tap(i);
  ASSERT_EQ(views.opened.size(), 5u);
  EXPECT_EQ(views.opened[0].name, "alliance.uidescedit");
  // Both description entries pass the present text and a flag: true for the inner text, false for
  // the outer one.
  EXPECT_EQ(views.opened[0].args, (std::vector<Value>{Value("inside"), Value(true)}));
  EXPECT_EQ(views.opened[1].args, (std::vector<Value>{Value("outside"), Value(false)}));
  EXPECT_EQ(views.opened[2].name, "alliance.uiallianceinvite");
  EXPECT_EQ(views.opened[3].name, "mail.uimailwrite");
  EXPECT_EQ(views.opened[3].args, (std::vector<Value>{Value(2)}));
  EXPECT_EQ(views.opened[4].name, "alliance.uiguestbook");
  EXPECT_EQ(views.opened[4].args, (std::vector<Value>{Value(kGuild)}));

  // Other countries' alliances: the way back first, then the list scene.
  t.tap(9);
  EXPECT_EQ(scenes.entered, std::vector<std::string>{"alliance.uialliancelist"});
  // The tap left one way back on the view stack. Opening it enters the alliance scene again, which
  // is the second name recorded.
  ASSERT_EQ(app::ViewStack::size(), 1u);
  app::ViewStack::openTop();
  EXPECT_EQ(scenes.entered, (std::vector<std::string>{"alliance.uialliancelist", "alliance.uialliancemain"}));
}

TEST_F(ManageTab, TheFlagEditorsSaveSendsTheChangeAndAnErrorIsAToast) {
  guild();
  member(1, kPlayer, 0);
  UIMainManage& t = tab();
  t.tap(4);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "alliance.uiflagedit");
  ASSERT_EQ(views.opened[0].args.size(), 2u);
  // The editor is given the present choice as a table with the keys 1 to 3, and a callback to hand
  // the new choice back.
  const core::Value choice = views.opened[0].args[0];
  ASSERT_TRUE(choice.isTable());
  EXPECT_EQ(choice.asTable().get(1.0), Value(2));
  EXPECT_EQ(choice.asTable().get(2.0), Value(4));
  EXPECT_EQ(choice.asTable().get(3.0), Value(5));
  // push appends, so the picks 3, 1, 6 lie under the keys 1 to 3, the same shape the editor was
  // given.
  auto picked = core::Table::make();
  for (int v : {3, 1, 6}) picked->push(Value(v));
  const core::Value arg(picked);
  // Calling the second argument stands for the editor's save. Args points at arg, which must live
  // until the call is over.
  views.opened[0].args[1].asCallable().call(core::Args(&arg, 1));
  // The three picks stand at the end of the message in the order they were made.
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_Change),
            std::vector<std::string>{std::to_string(MSG_TAG::Guild_Change) + "[1,4,3,1,6]"});
  // A reply starts with the number of pairs that follow, here one: the 4 and its text. A text that
  // is not empty is an error and becomes a toast.
  reply(MSG_TAG::Guild_Change, {Value(1), Value(4), Value("权限不足")});
  EXPECT_EQ(toasts.shown, (Toasts{{"权限不足", false}}));
  toasts.shown.clear();
  t.sendFlag(1, 1, 1);
  reply(MSG_TAG::Guild_Change, {Value(1), Value(4), Value("")});
  t.sendFlag(1, 1, 1);
  // Three pairs need 3 * 2 = 6 fields and none follow. The reply must be given up with a log line
  // that says so, and without a toast.
  reply(MSG_TAG::Guild_Change, {Value(3)});  // claims three pairs, holds none
  EXPECT_TRUE(toasts.shown.empty());
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"[alliance] reply not read: message " + std::to_string(MSG_TAG::Guild_Change) +
                                     ": field 1: count 3 needs 6 fields, 0 are left"});
}

// Whether the leader may leave depends on the member rows at the moment of the tap: the same tab
// refuses first and asks after the other row is gone.
TEST_F(ManageTab, ALeaderWithMembersCannotLeaveAloneTheLeaderMay) {
  guild();
  member(1, kPlayer, 0);
  member(2, 602, 1);
  UIMainManage& t = tab();
  t.tap(10);
  EXPECT_EQ(toasts.shown, (Toasts{{"帮派还有其他成员，不能解散", false}}));
  EXPECT_TRUE(alerts.shown.empty());
  // The refusal comes before the question and before any message, so the server is not asked.
  EXPECT_TRUE(wire.sent(MSG_TAG::Guild_Member).empty());

  data().DeletePlayerData("guildmember", 2);
  toasts.shown.clear();
  t.tap(10);
  EXPECT_TRUE(toasts.shown.empty());
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "确定要退出联盟吗？");
  EXPECT_EQ(alerts.shown[0].title, "确定");
  EXPECT_EQ(alerts.shown[0].cancelTitle, "取消");
  // false is the cancel button. The question closes and nothing is sent.
  alerts.shown[0].press(false);
  EXPECT_TRUE(wire.sent(MSG_TAG::Guild_Member).empty()) << "cancelled";
}

// The way back to the root waits for the server's answer: a refusal must leave the player where
// they are, with the view stack untouched.
TEST_F(ManageTab, LeavingReturnsToTheRootOnlyWhenTheServerTakesIt) {
  guild();
  member(1, kPlayer, 2);
  member(2, 602, 0);
  int toRoot = 0;
  // Going to the root is replaced by a counter, and one entry is pushed on the view stack so that
  // its clearing at the end can be seen.
  app::ViewStack::setPopToRoot([&] { ++toRoot; });
  app::ViewStack::pushView(core::function([](core::Args) {}));
  UIMainManage& t = tab();
  t.tap(10);
  ASSERT_EQ(alerts.shown.size(), 1u) << "an officer leaves past the leader";
  alerts.shown[0].press(true);
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_Member), std::vector<std::string>{std::to_string(MSG_TAG::Guild_Member) + "[" +
                                                                       std::to_string(int(kPlayer)) + ",1]"});
  wire.serverSends(MSG_TAG::Guild_Member, "联盟战争中");
  EXPECT_EQ(toasts.shown, (Toasts{{"联盟战争中", false}}));
  EXPECT_EQ(toRoot, 0);
  // The recorded alert can be pressed again, which stands for a second try after the refusal.
  alerts.shown[0].press(true);
  wire.serverSends(MSG_TAG::Guild_Member, "");
  EXPECT_EQ(toRoot, 1);
  EXPECT_EQ(app::ViewStack::size(), 0u);
}

// The alliance row is there but the player's member row is not. The rank cannot be read, so there
// is no question and no toast, just the log line.
TEST_F(ManageTab, WithoutAMemberRowLeavingIsLoggedAndNothingElse) {
  guild();
  UIMainManage& t = tab();
  t.tap(10);
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_TRUE(toasts.shown.empty());
  EXPECT_TRUE(erred("leaving needs the own member row"));
}

}  // namespace
}  // namespace allianceviewtest

namespace allianceviewtest {
namespace {

// The real scene stack: the own-alliance scene pushed over the root, left
// by leaving the alliance.
TEST_F(ManageTab, AfterLeavingTheRootSceneRunsWithNoAllianceViewLeft) {
  guild();
  member(1, kPlayer, 0);
  app::SceneStack::setRootScene("city.uicity");  // the fixture's scene stands for it
  const core::Value page(4);
  // This goes to the scene stack directly, not through the recorder, so a real scene is pushed.
  // Page 4 is the manage tab.
  core::Ref<app::ViewBase> main = app::SceneStack::EnterScene("alliance.uialliancemain", core::Args(&page, 1));
  ASSERT_NE(main, nullptr);
  frames(2);
  engine::Node* running = engine::Director::instance().getRunningScene();
  ASSERT_NE(running, scene_.get()) << "pushed over the root";
  // The cast to a reference throws if the scene is of another type, while the cast to a pointer
  // gives null, which the next line checks.
  auto* tab = dynamic_cast<UIMainManage*>(dynamic_cast<alliance::UIAllianceMain&>(*main).pageView());
  ASSERT_NE(tab, nullptr);
  // The leader is the alliance's sole member here, so the tap gets the question and not the
  // refusal.
  tab->tap(10);
  ASSERT_EQ(alerts.shown.size(), 1u);
  alerts.shown[0].press(true);
  wire.serverSends(MSG_TAG::Guild_Member, "");
  // The test gives up its own reference before the frames run; held on to, it would keep the
  // alliance view alive after its scene was left.
  main = nullptr;
  frames(2);
  EXPECT_EQ(engine::Director::instance().getRunningScene(), scene_.get());
  // rfind with position 0 can match at the start alone, so this asks whether a name begins with
  // "alliance.". No such view may be left hanging in the root scene.
  for (const auto& child : scene_->getChildren())
    EXPECT_EQ(child->getName().rfind("alliance.", 0), std::string::npos) << child->getName();
}

}  // namespace
}  // namespace allianceviewtest
