// The own-alliance scene and its member page: the pages and their dots,
// medals, online texts, the devote line, the chest button and the header.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/views/alliance/uialliancemain.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/alliance/uimainmember.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"

namespace allianceviewtest {
namespace {

using alliance::AllianceManager;
using alliance::UIAllianceMain;
using alliance::UIMainMember;
using alliance::UIMemberNode;
using alliance::UIMemberTitle;

std::string textOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : std::string("<none>");
}

// The player has authority 0, and member 2 has 50 weekly devote, which places the player second.
// Tests build on this pair by adding ids from 3 up or by syncing id 1 again with other fields, so
// the places they expect count these two rows as well.
class AllianceScene : public AllianceViewFixture {
 protected:
  void SetUp() override {
    AllianceViewFixture::SetUp();
    guild();
    member(1, kPlayer, 0);
    member(2, 602, 2, {{"weekDevote", Value(50)}});
  }
  AllianceManager& alliances() { return *app_->manager<AllianceManager>(); }
  UIMainMember& page() { return make<UIMainMember>(UIMainMember::kViewName); }
};

// The first argument picks the page and its absence means page 1. Of the three cases only page 1
// shows a UIMainMember, and page 3 must still hold a UIMainWar although that page is empty.
TEST_F(AllianceScene, TheInitialPageAndItsTab) {
  struct Case {
    std::vector<Value> args;
    int page;
    bool memberPage;
  };
  for (const Case& c : {Case{{}, 1, true}, Case{{Value(4)}, 4, false}, Case{{Value(3)}, 3, true}}) {
    auto& scene = make<UIAllianceMain>(UIAllianceMain::kViewName, c.args);
    EXPECT_EQ(scene.page(), c.page);
    EXPECT_EQ(dynamic_cast<UIMainMember*>(scene.pageView()) != nullptr, c.page == 1);
    if (c.page == 3) {
      EXPECT_NE(dynamic_cast<alliance::UIMainWar*>(scene.pageView()), nullptr) << "an empty page";
    }
    // The fixture still holds a reference, so this takes the scene out of the tree before the next
    // case without destroying it.
    scene.removeFromParent();
  }
}

// The dot of page 2 compares row times with a saved time. The row at kNow - 10 is newer than the
// saved kNow - 100, so a scene on the members shows the dot, while a scene opened on page 2 first
// moves the saved time to kNow and then finds nothing newer.
TEST_F(AllianceScene, EnteringOnTheFeedMarksItSeenBeforeTheFirstDots) {
  app::LocalConfig::SetConfig(AllianceManager::kWatchCommunicate, Value(kNow - 100));
  rows("guildtalk", {{1, {{"guildId", Value(kGuild)}, {"time", Value(kNow - 10)}}}});
  auto& onMembers = make<UIAllianceMain>(UIAllianceMain::kViewName);
  EXPECT_TRUE(onMembers.dotShown(2));
  auto& onFeed = make<UIAllianceMain>(UIAllianceMain::kViewName, {Value(2)});
  EXPECT_FALSE(onFeed.dotShown(2));
  EXPECT_EQ(app::LocalConfig::GetConfig(AllianceManager::kWatchCommunicate), Value(kNow));
  // While the feed shows, a new feed row is seen before the dots redraw.
  now += 60;
  // Both scenes are still in the tree and get this row, which is 60 seconds newer than the saved
  // time. The scene on the feed stays without a dot, and the one on the members keeps its own.
  rows("guildtalk", {{2, {{"guildId", Value(kGuild)}, {"time", Value(now)}}}});
  EXPECT_FALSE(onFeed.dotShown(2));
  EXPECT_TRUE(onMembers.dotShown(2));
}

TEST_F(AllianceScene, DotsFollowTheChestAndTheRequests) {
  auto& scene = make<UIAllianceMain>(UIAllianceMain::kViewName);
  EXPECT_FALSE(scene.dotShown(1));
  EXPECT_FALSE(scene.dotShown(4));
  // The chest number packs two values: the level in the bits from 16 up and the position in the
  // low 16 bits. Here (3 << 16) | 2 is 196610, level 3 and position 2, and holding it lights the
  // dot of page 1.
  member(1, kPlayer, 0, {{"chest", Value((3 << 16) | 2)}});
  EXPECT_TRUE(scene.dotShown(1));
  guild({{"lastApplyTime", Value(kNow - 1)}});
  EXPECT_TRUE(scene.dotShown(4));
  EXPECT_FALSE(scene.dotShown(3));
}

TEST_F(AllianceScene, RowsShowMedalsThenNumbers) {
  // The added members get 37, 36 and 35 weekly devote, all below the 50 of member 2, which
  // therefore stays in the first row.
  for (double id = 3; id <= 5; ++id) member(id, 600 + id, 1, {{"weekDevote", Value(40 - id)}});
  auto& p = page();
  ASSERT_EQ(p.rows().size(), 5u);
  EXPECT_EQ(UIMemberNode::medalOf(3), "alln/n3.png");
  EXPECT_EQ(UIMemberNode::medalOf(4), std::nullopt);
  // A row view takes the member record and its place counted from 1, so index 2 of the list goes
  // with place 3. That is the last place with a medal picture; place 4 has none and shows its
  // number, and the two nodes are not visible together.
  auto& third = make<UIMemberNode>(UIMemberNode::kViewName, {app::recordField(p.rows()[2], "member"), Value(3)});
  EXPECT_TRUE(app::nodebits::bound(third, "sprRank")->isVisible());
  EXPECT_FALSE(app::nodebits::bound(third, "labelRank")->isVisible());
  auto& fourth = make<UIMemberNode>(UIMemberNode::kViewName, {app::recordField(p.rows()[3], "member"), Value(4)});
  EXPECT_FALSE(app::nodebits::bound(fourth, "sprRank")->isVisible());
  EXPECT_EQ(textOf(app::nodebits::bound(fourth, "labelRank")), "4");
  // Devote decides before rank.
  EXPECT_EQ(app::numberField(app::recordField(p.rows()[0], "member"), "dataId"), 2);
}

// The text is the elapsed time in the largest whole unit, rounded down: 3599 seconds is 59
// minutes, 86399 is 23 hours and 2591999 is 29 days. From 2592000 seconds, which is 30 days, one
// fixed text replaces the count. The cases sit on both sides of each switch.
TEST_F(AllianceScene, OnlineTextsNeedTheKickRight) {
  struct Case {
    double elapsed;
    std::string withKick;
  };
  const Case cases[] = {{59, "刚刚"},        {60, "1分钟前"},  {3599, "59分钟前"},  {3600, "1小时前"},
                        {86399, "23小时前"}, {86400, "1天前"}, {2591999, "29天前"}, {2592000, "一个月以上"}};
  // A viewer of rank 0 sees the elapsed time. For rank 1 the same rows all read "离线", whatever the
  // time.
  for (double viewerRank : {0.0, 1.0}) {
    member(1, kPlayer, viewerRank);
    for (const Case& c : cases) {
      // Syncing id 3 again overwrites its last online time, and the row below is built from the
      // stored record, so the sync has to come first.
      member(3, 603, 1, {{"lastOnline", Value(kNow - c.elapsed)}});
      auto& row =
          make<UIMemberNode>(UIMemberNode::kViewName, {Value(data().GetPlayerData("guildmember", 3)), Value(5)});
      EXPECT_EQ(textOf(app::nodebits::bound(row, "labelOnline")), viewerRank == 0 ? c.withKick : "离线") << c.elapsed;
      row.removeFromParent();
    }
  }
  // A last online time of 0 means online now, not a very long absence. The loop left the viewer at
  // rank 1, so this text does not depend on the kick right.
  member(3, 603, 1, {{"lastOnline", Value(0)}});
  auto& online = make<UIMemberNode>(UIMemberNode::kViewName, {Value(data().GetPlayerData("guildmember", 3)), Value(5)});
  EXPECT_EQ(textOf(app::nodebits::bound(online, "labelOnline")), "在线");
}

// A tier reaches from its own rank to the one before the next tier, so place 15 falls in the tier
// of rank 11 and reads 11-20. The last tier has no successor and ends at the member limit: 21-30
// with 30 members, and a single place when the limit is 21.
TEST_F(AllianceScene, TheDevoteLineOfAThirtyMemberLevel) {
  auto tierAt = [&](double position) { return alliances().GetDevoteRewardTmpl(3, position); };
  EXPECT_EQ(UIMainMember::rangeText(tierAt(2), 30), "第2名");
  EXPECT_EQ(UIMainMember::rangeText(tierAt(15), 30), "第11-20名");
  EXPECT_EQ(UIMainMember::rangeText(tierAt(25), 30), "第21-30名");
  EXPECT_EQ(UIMainMember::rangeText(tierAt(25), 21), "第21名");
  EXPECT_EQ(UIMainMember::rangeText(std::nullopt, 30), "") << "no tier: an empty range";
  // Ids 3 to 16 are fourteen members with 103 to 116 weekly devote. All are ahead of the player's
  // 52, and member 2 with 50 is behind, which makes the player 15th.
  for (double id = 3; id <= 16; ++id) member(id, 600 + id, 1, {{"weekDevote", Value(100 + id)}});
  member(1, kPlayer, 0, {{"weekDevote", Value(52)}, {"devote", Value(7)}});  // 15th of 16
  auto& p = page();
  EXPECT_EQ(textOf(app::nodebits::bound(p, "labelDevoteInfo")), "本周排名：第15名  奖励：第11-20名");
  // The label adds both devote fields of the player: 52 for the week plus 7.
  EXPECT_EQ(textOf(app::nodebits::bound(p, "labelDevote")), "59");
  EXPECT_FALSE(app::nodebits::bound(p, "nodeBox")->isVisible());
  EXPECT_FALSE(app::nodebits::bound(p, "nodeGetTime")->isVisible());
}

// Without a chest the target is the alliance's current level with the rank of the tier that holds
// the player's place, here 2 for both. With a chest, the level and position come out of the packed
// number instead, so the position stays 12 and is not turned into the tier's rank 11.
TEST_F(AllianceScene, TheChestButtonOpensTheCurrentLevelOrTheChests) {
  auto& p = page();
  auto target = p.boxTarget();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->level, 3);
  EXPECT_EQ(target->position, 2) << "the rank of the player's tier (second by devote)";
  EXPECT_EQ(target->mostMembers, 30);
  // A chest of position 12 earned at level 4 while the alliance is at 3.
  member(1, kPlayer, 0, {{"chest", Value((4 << 16) | 12)}});
  target = p.boxTarget();
  EXPECT_EQ(target->level, 4);
  EXPECT_EQ(target->position, 12);
  // The member limit follows the chest's level 4, not the current level 3, because the last tier's
  // range ends at that limit.
  EXPECT_EQ(target->mostMembers, app_->manager<AllianceManager>()->GetMaxMember(4));
  p.tapBox();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "alliance.uialliancereward");
  EXPECT_EQ(views.opened[0].args[1], Value(12));
}

TEST_F(AllianceScene, NoTierForThePositionLeavesTheRangeEmptyAndNothingHeld) {
  // The only tier now starts at rank 5, so the player's second place comes before it and finds
  // none. The table is replaced before the page is made, since the page draws its devote line
  // while it is being created.
  write("config/guild/devotereward/3", "{{rank = 5, dropList = {}}}");
  auto& p = page();
  EXPECT_EQ(textOf(app::nodebits::bound(p, "labelDevoteInfo")), "本周排名：第2名  奖励：");
  const auto target = p.boxTarget();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->level, 3);
  EXPECT_EQ(target->position, 0) << "no tier holds position 0";
  // A place without a tier is an ordinary result: the button still has a target and nothing is
  // logged.
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(AllianceScene, EmptyAnnouncementsByRank) {
  struct Case {
    double authority;
    std::string text;
    bool edit;
  };
  // The right to edit does not follow the order of the numbers: 0 and 3 have it, 1 and 2 do not.
  // It decides both the placeholder text and whether a tap opens the editor.
  for (const Case& c : {Case{0, "点击此处编辑公告", true}, Case{3, "点击此处编辑公告", true},
                        Case{2, "盟主很懒，什么都没写", false}, Case{1, "盟主很懒，什么都没写", false}}) {
    member(1, kPlayer, c.authority);
    auto& header = make<UIMemberTitle>(UIMemberTitle::kViewName, {Value(data().GetPlayerData("guild", kGuild))});
    EXPECT_EQ(textOf(app::nodebits::bound(header, "labelDesc")), c.text) << c.authority;
    // The recorder is shared by all cases, so it is emptied before the tap; otherwise the count
    // would include the editor opened by an earlier case.
    views.opened.clear();
    header.tapDesc();
    EXPECT_EQ(views.opened.size(), c.edit ? 1u : 0u) << c.authority;
    if (c.edit) {
      EXPECT_EQ(views.opened[0].name, "alliance.uidescedit");
    }
  }
  // An announcement with text is shown as it is. The viewer here still has authority 1 from the
  // last case, so reading it needs no right to edit.
  guild({{"inDesc", Value("Hold the bridge")}});
  auto& header = make<UIMemberTitle>(UIMemberTitle::kViewName, {Value(data().GetPlayerData("guild", kGuild))});
  EXPECT_EQ(textOf(app::nodebits::bound(header, "labelDesc")), "Hold the bridge");
}

TEST_F(AllianceScene, TheHeaderFillsItsTemplatesAndALevelWithoutExperienceLeavesTheBarEmpty) {
  auto& header = make<UIMemberTitle>(UIMemberTitle::kViewName, {Value(data().GetPlayerData("guild", kGuild))});
  EXPECT_EQ(textOf(app::nodebits::bound(header, "labelName")), "[IWF]Iron Wolves");
  // Only two member rows were synced, so the 4 is not a count of them.
  EXPECT_EQ(textOf(app::nodebits::bound(header, "labelPopulation")), "成员：4/30");
  EXPECT_EQ(textOf(app::nodebits::bound(header, "allianceExp")), "4000/8000");
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(app::nodebits::bound(header, "allianceExpBar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getPercent(), 50);
  // The helper fills in 4000 experience again, and level 9 has no requirement. The text then reads
  // 4000/0 and the bar goes to 0 percent, so the ratio must not be computed as a division by zero.
  guild({{"level", Value(9)}});
  header.onUpdate(Value(data().GetPlayerData("guild", kGuild)));
  EXPECT_EQ(textOf(app::nodebits::bound(header, "allianceExp")), "4000/0");
  EXPECT_FLOAT_EQ(bar->getPercent(), 0) << "a level without experience";
  ASSERT_NE(header.flag(), nullptr);
}

// Membership is found through the member rows, so deleting them is enough to leave the player
// without an alliance even though the alliance's own row remains. The page is still created, but
// it builds no list and logs one error.
TEST_F(AllianceScene, WithoutAnAllianceThePageIsEmpty) {
  data().DeletePlayerDataAll("guildmember");
  auto& p = page();
  EXPECT_EQ(p.list(), nullptr);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"player not in alliance!?"});
}

TEST_F(AllianceScene, TheMemberRequestRedrawsTheList) {
  auto& p = page();
  // Creating the page already sends the request, with the alliance's id as its one field.
  EXPECT_EQ(wire.sent(native::MSG_TAG::Guild_Request),
            std::vector<std::string>{std::to_string(native::MSG_TAG::Guild_Request) + "[7]"});
  EXPECT_EQ(p.rows().size(), 2u);
  // Member 3 is stored while notifications are paused. The reply itself has no content, so the
  // third row comes from the stored data and not from the message.
  data().PauseNotify();
  member(3, 603, 1);
  data().ResumeNotify();
  wire.serverSends(native::MSG_TAG::Guild_Request, "");
  EXPECT_EQ(p.rows().size(), 3u);
}

}  // namespace
}  // namespace allianceviewtest
