// The join request list with its rule switches, the held switch itself and
// the invitation list.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/player/playermgr.hpp"
#include "app/views/alliance/uiverify.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/event_dispatcher.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/managerbase.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"

namespace allianceviewtest {
namespace {

using alliance::UIAllianceInvite;
using alliance::UIVerify;
namespace MSG_TAG = native::MSG_TAG;
using Toasts = std::vector<std::pair<std::string, bool>>;

// The player model over a lord level table of `levels` levels, read when
// the model is first made.
struct LordLevels {
  static inline int levels = 100;
  static core::Ref<app::ManagerBase> make(app::MyApp& app, const std::string& key) {
    player::PlayerMgr::Options o;
    o.reader = [](std::string_view name) -> std::optional<std::string> {
      if (name != player::PlayerMgr::kLevelFile) return std::nullopt;
      std::string list = "{\n  {";
      for (int i = 1; i <= levels; ++i) list += std::to_string(i * 10) + ",";
      return list + "},\n}\n";
    };
    return core::Ref<app::ManagerBase>(core::make<player::PlayerMgr>(app, key, std::move(o)));
  }
};

std::string textOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}

class Requests : public AllianceViewFixture {
 protected:
  virtual bool withLevelTable() const { return true; }
  void SetUp() override {
    AllianceViewFixture::SetUp();
    LordLevels::levels = 100;
    if (withLevelTable()) players_.manager(player::PlayerMgr::kKey, &LordLevels::make);
    guild({{"joinStyle", Value(1)}, {"joinMinLv", Value(20)}});
    member(1, kPlayer, 0);
  }
  void apply(double id, double playerId, double time, const std::string& name) {
    rows("guildapply", {{id,
                         {{"guildId", Value(kGuild)},
                          {"applyPlayerId", Value(playerId)},
                          {"time", Value(time)},
                          {"name", Value(name)},
                          {"level", Value(12)},
                          {"fightpower", Value(3000)}}}});
  }
  UIVerify& open() {
    UIVerify& v = make<UIVerify>(UIVerify::kViewName, {Value(scene_)});
    wire.serverSends(MSG_TAG::Guild_ApplyShow, "");
    return v;
  }
  std::vector<std::string> names(UIVerify& v) {
    std::vector<std::string> out;
    for (const auto& r : v.rows()) out.push_back(app::textField(r, "name"));
    return out;
  }
  bool shown(UIVerify& v, const char* name) {
    engine::Node* n = app::nodebits::bound(v, name);
    return n && n->isVisible();
  }
  engine::ui::Widget* button(engine::Node& v, const char* name) {
    return dynamic_cast<engine::ui::Widget*>(app::nodebits::bound(v, name));
  }
  // A finger down on the button, frames of the given lengths, then up.
  std::vector<int> hold(UIVerify& v, const char* name, const std::vector<float>& steps, bool level) {
    std::vector<int> seen;
    auto& touches = engine::Director::instance().eventDispatcher();
    const engine::Vec2 at = testsupport::middleOf(*button(v, name));
    touches.touchesBegan({{0, at}});
    seen.push_back(level ? v.level() : v.style());
    for (float dt : steps) {
      engine::Director::instance().step(dt);
      seen.push_back(level ? v.level() : v.style());
    }
    touches.touchesEnded({{0, at}});
    return seen;
  }
  void press(UIVerify& v, const char* name, int times = 1) {
    for (int i = 0; i < times; ++i) testsupport::tapMiddle(*button(v, name));
  }

 private:
  testsupport::StandIns players_;
};

TEST_F(Requests, EmptyThenOldestFirstAndAcceptingTheLastEmptiesAtOnce) {
  UIVerify& empty = open();
  ASSERT_TRUE(empty.opened());
  EXPECT_TRUE(empty.rows().empty());
  EXPECT_TRUE(shown(empty, "labelNoApply"));
  EXPECT_FALSE(shown(empty, "panelIgnore"));
  empty.close();

  apply(11, 801, kNow - 60, "Late");
  apply(10, 800, kNow - 600, "Early");
  rows("guildapply", {{12, {{"guildId", Value(99)}, {"applyPlayerId", Value(900)}, {"name", Value("Elsewhere")}}}});
  UIVerify& v = open();
  EXPECT_EQ(names(v), (std::vector<std::string>{"Early", "Late"}));
  EXPECT_FALSE(shown(v, "labelNoApply"));
  EXPECT_TRUE(shown(v, "panelIgnore"));
  frames(1);
  auto* cell = v.list()->cellAtIndex(0);
  ASSERT_NE(cell, nullptr);
  auto* node = dynamic_cast<alliance::UIVerifyNode*>(cell->getChildren().front().get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(textOf(app::nodebits::bound(*node, "labelName")), "Early");
  EXPECT_EQ(textOf(app::nodebits::bound(*node, "labelLevel")), "等级：12");

  node->answer(alliance::UIVerifyNode::kAccept);
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_ApplyOpt),
            std::vector<std::string>{std::to_string(MSG_TAG::Guild_ApplyOpt) + "[800,1]"});
  wire.serverSends(MSG_TAG::Guild_ApplyOpt, "联盟人数已满");
  EXPECT_EQ(names(v), (std::vector<std::string>{"Early", "Late"})) << "an error keeps the row, silently";
  EXPECT_TRUE(toasts.shown.empty());
  node->answer(alliance::UIVerifyNode::kRefuse);
  wire.serverSends(MSG_TAG::Guild_ApplyOpt, "");
  EXPECT_EQ(names(v), std::vector<std::string>{"Late"});
  EXPECT_EQ(data().GetPlayerData("guildapply", 10), nullptr);
  v.answered(11);
  EXPECT_TRUE(v.rows().empty());
  EXPECT_TRUE(shown(v, "labelNoApply"));
  EXPECT_FALSE(shown(v, "panelIgnore"));
}

TEST_F(Requests, RefuseAllEmptiesOnSuccessAndToastsAnError) {
  apply(10, 800, kNow - 600, "Early");
  apply(11, 801, kNow - 60, "Late");
  UIVerify& v = open();
  v.refuseAll();
  wire.serverSends(MSG_TAG::Guild_ApplySkip, "权限不足");
  EXPECT_EQ(toasts.shown, (Toasts{{"权限不足", false}}));
  EXPECT_EQ(v.rows().size(), 2u);
  v.refuseAll();
  wire.serverSends(MSG_TAG::Guild_ApplySkip, "");
  EXPECT_TRUE(v.rows().empty());
  EXPECT_TRUE(shown(v, "labelNoApply"));
  EXPECT_FALSE(shown(v, "panelIgnore"));
  EXPECT_EQ(data().GetPlayerData("guildapply", 10), nullptr);
}

TEST_F(Requests, TheStyleWrapsAndTheLevelStops) {
  LordLevels::levels = 3;
  guild({{"joinStyle", Value(0)}, {"joinMinLv", Value(1)}});
  UIVerify& v = open();
  EXPECT_EQ(textOf(app::nodebits::bound(v, "labelStyle")), "开放加入");
  std::vector<int> up, down;
  for (int i = 0; i < 3; ++i) {
    press(v, "btnStyleRight");
    up.push_back(v.style());
  }
  for (int i = 0; i < 3; ++i) {
    press(v, "btnStyleLeft");
    down.push_back(v.style());
  }
  EXPECT_EQ(up, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(down, (std::vector<int>{2, 1, 0}));
  press(v, "btnLvL", 3);
  EXPECT_EQ(v.level(), 0);
  EXPECT_EQ(textOf(app::nodebits::bound(v, "labelLevel")), "0级");
  press(v, "btnLvR", 5);
  EXPECT_EQ(v.level(), 3) << "the number of lord levels";
  v.levelSwitch()->setCurAmount(-4);
  EXPECT_EQ(v.level(), 0);
  v.levelSwitch()->setCurAmount(70);
  EXPECT_EQ(v.level(), 3);
}

TEST_F(Requests, TheStartingValuesAreNotClamped) {
  LordLevels::levels = 10;
  guild({{"joinStyle", Value(1)}, {"joinMinLv", Value(40)}});
  UIVerify& v = open();
  EXPECT_EQ(v.level(), 40);
  EXPECT_EQ(textOf(app::nodebits::bound(v, "labelStyle")), "需要审核");
  press(v, "btnLvL");
  EXPECT_EQ(v.level(), 10) << "the first move lands in range";
}

TEST_F(Requests, ClosingSavesOnlyAChangedRule) {
  struct Case {
    const char* what;
    std::vector<const char*> presses;
    std::string sent;  // "" nothing
  };
  const Case cases[] = {
      {"unchanged", {}, ""},
      {"changed and back", {"btnStyleRight", "btnStyleLeft", "btnLvR", "btnLvL"}, ""},
      {"style", {"btnStyleRight"}, "[1,5,2,20]"},
      {"level", {"btnLvL", "btnLvL"}, "[1,5,1,18]"},
  };
  for (const Case& c : cases) {
    wire.trace.clear();
    UIVerify& v = open();
    for (const char* b : c.presses) press(v, b);
    v.close();
    const std::vector<std::string> sent = wire.sent(MSG_TAG::Guild_Change);
    const std::vector<std::string> wanted =
        c.sent.empty() ? std::vector<std::string>{}
                       : std::vector<std::string>{std::to_string(MSG_TAG::Guild_Change) + c.sent};
    EXPECT_EQ(sent, wanted) << c.what;
    EXPECT_EQ(std::count(wire.trace.begin(), wire.trace.end(), "StartWait"), 1) << "only the request fetch waits";
    frames(30);
  }
}

TEST_F(Requests, AnOfficerSeesTheRuleButCannotChangeIt) {
  member(1, kPlayer, 2);
  apply(10, 800, kNow - 600, "Early");
  UIVerify& v = open();
  for (const char* name : {"btnStyleLeft", "btnStyleRight", "btnLvL", "btnLvR"}) {
    EXPECT_FALSE(button(v, name)->isEnabled()) << name;
    EXPECT_TRUE(app::ColorUtil::isGray(*button(v, name))) << name;
  }
  press(v, "btnStyleRight");
  EXPECT_EQ(v.style(), 1);
  v.styleSwitch()->changeBy(1);  // even a value moved some other way is not saved
  v.close();
  EXPECT_TRUE(wire.sent(MSG_TAG::Guild_Change).empty());
}

class RequestsWithoutPlayers : public Requests {
 protected:
  bool withLevelTable() const override { return false; }
};

TEST_F(RequestsWithoutPlayers, TheLimitCanOnlyBeLowered) {
  UIVerify& v = open();
  EXPECT_EQ(v.maxLevel(), 20);
  press(v, "btnLvR");
  EXPECT_EQ(v.level(), 20);
  press(v, "btnLvL");
  EXPECT_EQ(v.level(), 19);
  const std::vector<std::string> lines = testsupport::infoLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("no lord level table in this build: the join level stops at 20") != std::string::npos;
  })) << ::testing::PrintToString(lines);
}

TEST_F(Requests, WithoutItsRowsTheListDoesNotOpen) {
  data().DeletePlayerData("guild", kGuild);
  UIVerify& v = make<UIVerify>(UIVerify::kViewName, {Value(scene_)});
  EXPECT_FALSE(v.opened());
  EXPECT_TRUE(wire.sent(MSG_TAG::Guild_ApplyShow).empty());
  EXPECT_FALSE(testsupport::takeErrors().empty());
}

TEST_F(Requests, AHeldSwitchRepeatsFasterAndCatchesUpInALongFrame) {
  UIVerify& v = open();
  v.levelSwitch()->setCurAmount(0);
  // Down at 0 s: +1 at once. Repeats from 0.7 s every 0.11 s, the n-th by
  // n / 3 + 1: at 0.75 s the first (+1); at 1.0 s the second and third
  // (+1, +2) in one frame; at 1.15 s the fourth and fifth (+2, +2).
  EXPECT_EQ(hold(v, "btnLvR", {0.25f, 0.25f, 0.25f, 0.25f, 0.15f}, true), (std::vector<int>{1, 1, 1, 2, 5, 9}));
  engine::Director::instance().step(1.0f);
  EXPECT_EQ(v.level(), 9) << "released: no more repeats";
  // Downwards the same rule stops at 0.
  EXPECT_EQ(hold(v, "btnLvL", {0.5f, 0.25f, 0.45f}, true), (std::vector<int>{8, 8, 7, 0}));
  // The style wraps while held.
  v.styleSwitch()->setCurAmount(0);
  // Up from 0: 1 at once, 2 by the first repeat, then 0 (wrapped) and 2.
  EXPECT_EQ(hold(v, "btnStyleRight", {0.75f, 0.25f}, false), (std::vector<int>{1, 2, 2}));
}

// ---- invitations

class Invites : public AllianceViewFixture {
 protected:
  void SetUp() override {
    AllianceViewFixture::SetUp();
    guild();
    member(1, kPlayer, 0);
  }
  void recommend(double from, int count) {
    std::vector<std::pair<double, alliancetest::Fields>> r;
    for (int i = 0; i < count; ++i) {
      const double id = from + i;
      r.push_back({id,
                   {{"infoPlayerId", Value(9000 + id)},
                    {"name", Value("P" + std::to_string(int(id)))},
                    {"level", Value(10 + int(id) % 3)},
                    {"fightPower", Value(100 * id)}}});
    }
    rows("guildmemrecommond", r);
  }
  void page(double first, double last, std::optional<double> count) {
    auto m = native::QelNetMsg::create();
    m->WriteType(MSG_TAG::Guild_MemRecommondReq);
    m->WriteNumber(first);
    m->WriteNumber(last);
    if (count) m->WriteNumber(*count);
    wire.serverSends(m);
  }
  UIAllianceInvite& open() { return make<UIAllianceInvite>(UIAllianceInvite::kViewName, {Value(scene_)}); }
  std::vector<std::string> asks() { return wire.sent(MSG_TAG::Guild_MemRecommondReq); }
  std::string ask(const std::string& fields) {
    return std::to_string(MSG_TAG::Guild_MemRecommondReq) + "[" + fields + "]";
  }
};

TEST_F(Invites, OldRecommendationsGoAtEachOpeningAndPagesOfEightAskForMore) {
  recommend(1, 3);
  UIAllianceInvite& v = open();
  EXPECT_TRUE(v.players().empty()) << "dropped at the opening";
  frames(3);
  ASSERT_EQ(asks(), std::vector<std::string>{ask("0,0")});
  recommend(1, 8);
  page(1, 8, 8);
  EXPECT_FALSE(v.complete());
  EXPECT_EQ(v.players().size(), 8u);
  frames(3);
  // The last shown: level 12 first (ids 2, 5, 8), then 11, then 10 (3, 6):
  // the last one is id 3.
  EXPECT_EQ(app::numberField(v.players().back(), "dataId"), 3);
  v.list()->setContentOffset({0, 0});  // scrolled to the end: the status row shows
  frames(3);
  ASSERT_EQ(asks().size(), 2u);
  EXPECT_EQ(asks()[1], ask("3,0"));
  recommend(9, 3);
  page(9, 11, 3);
  EXPECT_TRUE(v.complete());
  EXPECT_EQ(v.players().size(), 11u);
  frames(5);
  v.list()->setContentOffset({0, 0});
  frames(5);
  EXPECT_EQ(asks().size(), 2u) << "a short page ends the paging";
}

TEST_F(Invites, OrderPairsAndAnOddCountHidesTheSecondSlot) {
  UIAllianceInvite& v = open();
  frames(3);
  ASSERT_EQ(asks().size(), 1u);
  recommend(1, 5);
  page(1, 5, std::nullopt);  // no count: as short as a page can be
  EXPECT_TRUE(v.complete());
  EXPECT_EQ(
      testsupport::takeErrors(),
      std::vector<std::string>{"[alliance] reply not read: message " + std::to_string(MSG_TAG::Guild_MemRecommondReq) +
                               ": read of field 3 as a number past the end (2 fields)"});
  std::vector<double> ids;
  for (const auto& p : v.players()) ids.push_back(app::numberField(p, "dataId"));
  EXPECT_EQ(ids, (std::vector<double>{5, 2, 4, 1, 3}));
  const auto groups = v.groups();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[2].size(), 1u);
  frames(2);
  auto* cell = v.list()->cellAtIndex(2);
  ASSERT_NE(cell, nullptr);
  auto* node = dynamic_cast<alliance::UIAllianceInviteNode*>(cell->getChildren().front().get());
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(app::nodebits::bound(*node, "nodeInvite", 1)->isVisible());
  EXPECT_FALSE(app::nodebits::bound(*node, "nodeInvite", 2)->isVisible());
  node->invite(1);
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_MemInvite),
            std::vector<std::string>{std::to_string(MSG_TAG::Guild_MemInvite) + "[9003,P3]"});
  wire.serverSends(MSG_TAG::Guild_MemInvite, "");
  EXPECT_EQ(toasts.shown, (Toasts{{"邀请成功", true}}));
  EXPECT_EQ(v.players().size(), 5u) << "the player stays";
  node->invite(2);
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_MemInvite).size(), 1u) << "an empty slot invites nobody";
}

TEST_F(Invites, InvitingByName) {
  UIAllianceInvite& v = open();
  v.box()->typeText("");
  EXPECT_TRUE(wire.sent(MSG_TAG::Guild_MemInvite).empty()) << "an empty box only starts editing";
  v.box()->closeKeyboard();
  v.box()->setText("Vale");
  v.box()->openKeyboard();
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_MemInvite),
            std::vector<std::string>{std::to_string(MSG_TAG::Guild_MemInvite) + "[0,Vale]"});
  wire.serverSends(MSG_TAG::Guild_MemInvite, "玩家不存在");
  EXPECT_EQ(toasts.shown, (Toasts{{"玩家不存在", false}}));
  EXPECT_EQ(v.box()->getText(), "Vale");
  v.inviteByName();
  wire.serverSends(MSG_TAG::Guild_MemInvite, "");
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"邀请已发", true}));
  EXPECT_EQ(v.box()->getText(), "");
}

}  // namespace
}  // namespace allianceviewtest
