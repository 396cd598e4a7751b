// The map monster's hint over the world-map models: the guards, the kills
// left today, the rewards of the next kill, fight and sweep, and go mode.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/views/worldmap/hint/hintmonster.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"

namespace hinttest {
namespace {

using worldmap::HintMonster;
// Seconds in a day. A limit record this much older than kNoon belongs to the day before, when
// kills no longer count against today's limit.
constexpr double kDay = 86400;
constexpr double kNoon = static_cast<double>(worldmaptest::kNoon);

class MonsterHint : public HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    file("res/ui/worldmap/hint_monster.json", shippedText("ui/worldmap/hint_monster.json"));
    cost::registerCostModels();
    item::registerItemModels();
    drop::registerDropModels();
    // team2 is left out on purpose: the hint is expected to say 2 teams, so it has to count the
    // filled fields and not go by the highest number.
    monster(901, {{"level", core::Value(12)}, {"team1", core::Value(5)}, {"team3", core::Value(7)}});
    // Buildings name this limit by param = 300, so several of them can draw on the same three
    // kills.
    file("config/worldmap/mapmonsterlimit/300", "{countLimit = 3}");
  }

 public:
  using HintFixture::push;
  // Records a kill of the building's monster. The record itself ends the first-kill state; sweep
  // only says whether the sweep is granted (1) or not yet (0).
  void killed(double buildId, double sweep) {
    push("mapMonster", {{buildId, {{"tmplId", core::Value(buildId)}, {"isCanSaoDang", core::Value(sweep)}}}});
  }
  // The key is the limit's id, not a building's. refresh is a point in time in seconds, not an
  // age.
  void limitCount(double dead, double refresh) {
    push("mapMonsterLimit",
         {{300,
           {{"tmplId", core::Value(300)}, {"deadCount", core::Value(dead)}, {"refreshTime", core::Value(refresh)}}}});
  }
  // The count is written in a RichText child of lbTimeLimit, and the string comes back with its
  // font tags. Without such a child the result is empty.
  static std::string limitText(engine::Node& h) {
    for (const core::Ref<engine::Node>& c : at(h, "lbTimeLimit")->getChildren())
      if (auto* r = dynamic_cast<app::RichText*>(c.get())) return r->getString();
    return "";
  }
  // Looks at the node's own flag only, whereas shown also asks its parents. A node that is missing
  // fails the test and counts as hidden.
  static bool descShown(engine::Node& h, double i) {
    engine::Node* n = app::nodebits::bound(h, "lbDropDesc", i);
    EXPECT_NE(n, nullptr) << i;
    return n && n->isVisible();
  }
  static std::size_t drops(engine::Node& h) { return at(h, "lyDrop")->getChildrenCount(); }
};

// The lists differ in length, so the number of rewards drawn tells which one was used: two for the
// first kill, one for later kills.
constexpr const char* kLists =
    "firstDropList = {{type = 1, param = 2, amount = 1000}, {type = 1, param = 3, amount = 500}}, "
    "dropList = {{type = 1, param = 2, amount = 300}}";

// Each row of the table is one state of building, guards, kill record and limit, with what the
// hint must then show. The rows are independent, as the fixture is set up and torn down around
// each.
TEST_F(MonsterHint, WhatTheHintShows) {
  struct Case {
    const char* what;
    std::string more;    // the building template
    int kill;            // -1 never killed, else isCanSaoDang
    double dead, since;  // a limit record: kills, seconds before now (dead < 0: none)
    bool guards;         // the guard record 901 exists
    bool go;
    // expected
    bool enemy, limit;
    std::string left;  // the marked-up count, "" without the line
    bool combat, goButton;
    // In the table 1 goes with the first-kill mark and two rewards, and 2 with the ordinary list,
    // which may be empty.
    int dropDesc;  // 1 or 2
    bool firstBlood;
    std::size_t drops;
    bool sweepGrey;
  };
  const std::string guarded = "monsterId = 901, param = 300, " + std::string(kLists);
  // Rows that differ in little are the telling ones. Three kills made 60 seconds ago use up a
  // countLimit of 3, leaving 0 and no fight button, while the same three a day ago leave 3. A
  // monsterId of 0 hides enemy info, limit and fight button, but an id whose record is missing
  // hides only the enemy info.
  const Case cases[] = {
      {"never killed, first-kill list", guarded, -1, -1, 0, true, false, true, true, "3", true, false, 1, true, 2,
       true},
      {"never killed, no first-kill list",
       "monsterId = 901, param = 300, dropList = {{type = 1, param = 2, amount = 3}}", -1, -1, 0, true, false, true,
       true, "3", true, false, 2, false, 1, true},
      {"killed, sweep granted", guarded, 1, -1, 0, true, false, true, true, "3", true, false, 2, false, 1, false},
      {"killed, no sweep yet", guarded, 0, -1, 0, true, false, true, true, "3", true, false, 2, false, 1, true},
      {"no lists", "monsterId = 901, param = 300", -1, -1, 0, true, false, true, true, "3", true, false, 2, false, 0,
       true},
      {"param 0", "monsterId = 901, param = 0", -1, -1, 0, true, false, true, false, "", true, false, 2, false, 0,
       true},
      {"counted on an earlier day", guarded, 1, 3, kDay, true, false, true, true, "3", true, false, 2, false, 1, false},
      {"limit used up", guarded, 1, 3, 60, true, false, true, true, "0", false, false, 2, false, 1, false},
      {"monsterId 0", "monsterId = 0, param = 300", -1, -1, 0, true, false, false, false, "", false, false, 2, false, 0,
       true},
      {"missing monster template", guarded, -1, -1, 0, false, false, false, true, "3", true, false, 1, true, 2, true},
      {"go mode", guarded, 1, -1, 0, true, true, true, true, "3", false, true, 2, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the row afresh, so records pushed for one row do not reach the next. It also writes
    // guard record 901 again, which is why noMonster has to come after it.
    SetUp();
    building(1010001, "monster", "name = \"山贼\", enemyDesc = \"盘踞山口\", " + c.more);
    if (!c.guards) noMonster(901);
    // -1 pushes no record at all. That is not the same as 0: without a record the first-kill list
    // is shown, with a record of 0 the ordinary one.
    if (c.kill >= 0) killed(1010001, c.kill);
    if (c.dead >= 0) limitCount(c.dead, kNoon - c.since);
    // Clears what the setup logged, so the error looked for at the end of the row can only come
    // from the hint.
    testsupport::clearLog();
    auto& h = open(HintMonster::kViewName, 1010001,
                   c.go ? core::Value(core::function([](core::Args) { return core::Value(); })) : core::Value());
    EXPECT_EQ(textOf(h, "labelTitle"), "山贼");
    EXPECT_EQ(textOf(h, "labelDesc"), "盘踞山口");
    EXPECT_EQ(shown(h, "nodeEnemyInfo"), c.enemy);
    if (c.enemy) {
      EXPECT_EQ(textOf(h, "labelEnemyLv"), "守军等级：12");
      EXPECT_EQ(textOf(h, "labelEnemyNum"), "守军队伍：2");
    }
    EXPECT_EQ(at(h, "lbTimeLimit")->isVisible(), c.limit);
    if (c.limit) {
      EXPECT_EQ(limitText(h), "今日剩余击杀次数：<font color='#28ee28'>" + c.left + "</font>");
    }
    EXPECT_FALSE(shown(h, "nodeDesc"));
    EXPECT_FALSE(shown(h, "btnVisit"));
    EXPECT_EQ(shown(h, "btnCombat"), c.combat);
    EXPECT_EQ(shown(h, "btnGo"), c.goButton);
    EXPECT_EQ(descShown(h, 1), c.dropDesc == 1);
    EXPECT_EQ(descShown(h, 2), c.dropDesc == 2);
    EXPECT_EQ(shown(h, "lbFirstBlood"), c.firstBlood);
    EXPECT_EQ(drops(h), c.drops);
    EXPECT_TRUE(shown(h, "btSaodang"));
    EXPECT_EQ(app::ColorUtil::isGray(*at(h, "btSaodang")), c.sweepGrey);
    // This label is switched by opacity and not by visibility: 255 while the button is grey, 0
    // once the sweep is granted.
    EXPECT_EQ(at(h, "lbSaodang")->getOpacity(), c.sweepGrey ? 255 : 0);
    // Checks both directions: the error must appear when the record is missing and must not appear
    // otherwise, not even for monsterId 0.
    EXPECT_EQ(errorsContain("can't find monster template 901"), !c.guards);
    app::HintBase::CloseHint();
    TearDown();
  }
}

// Only the first building has a kill record, but both name limit 300. Two kills out of three
// therefore leave 1 on the hint of the second.
TEST_F(MonsterHint, TwoMonstersShareTheirLimit) {
  building(1010001, "monster", "monsterId = 901, param = 300");
  building(1010002, "monster", "monsterId = 901, param = 300");
  killed(1010001, 0);
  limitCount(2, kNoon - 60);
  auto& other = open(HintMonster::kViewName, 1010002);
  EXPECT_EQ(limitText(other), "今日剩余击杀次数：<font color='#28ee28'>1</font>");
}

TEST_F(MonsterHint, RewardsWrapInsideTheirPanel) {
  std::string list;
  // Eight-digit amounts make the entries wide, so that eight of them do not fit in one row.
  for (int i = 0; i < 7; ++i) list += "{type = 1, param = 2, amount = 12345678}, ";
  building(1010001, "monster",
           "monsterId = 901, param = 0, dropList = {" + list + "{type = 4, param = 101, amount = 5, randamount = 3}}");
  for (const char* f : {"config/item/101", "config/itemsource/source"}) file(f, worldmaptest::sourceFile(f));
  auto& h = open(HintMonster::kViewName, 1010001);
  engine::Node* area = at(h, "lyDrop");
  ASSERT_EQ(area->getChildrenCount(), 8u);
  std::set<float> rows;
  for (const core::Ref<engine::Node>& n : area->getChildren()) {
    const engine::Rect box = n->getCascadeBoundingBox();
    // The box is converted into the panel's own space before it is compared with the panel's
    // width. Half a unit is allowed for rounding.
    const engine::Vec2 left = area->convertToNodeSpace({box.origin.x, box.origin.y});
    EXPECT_GE(left.x, -0.5f);
    EXPECT_LE(left.x + box.size.width, area->getContentSize().width + 0.5f);
    // Rounding y lets entries that differ by a fraction count as one row, so the size of the set
    // is the number of rows.
    rows.insert(std::round(n->getPosition().y));
  }
  EXPECT_GE(rows.size(), 2u) << "the rewards wrapped to a second row";
  // The item comes last in the list and so is the last child. An amount of 5 with a randamount of
  // 3 is shown as a range from 5 to 5 + 3 = 8.
  auto* last = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*area->getChildren().back(), "dropVal"));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->getString(), "5 ~ 8");
}

TEST_F(MonsterHint, FightRefusedAcceptedAndPending) {
  building(1010001, "monster", "monsterId = 901, param = 0");
  auto& h = open(HintMonster::kViewName, 1010001);
  click(h, "btnCombat");
  ASSERT_EQ(testsupport::CombatStandIn::started, std::vector<std::string>{"350(1010001)"});
  // A reply with text is a refusal: the text becomes a toast and the hint stays, so the fight can
  // be tried again. The empty reply further down means accepted and closes the hint.
  wire.serverSends(native::MSG_TAG::Map_Monster, "怪物复活中");
  EXPECT_FALSE(closing(h)) << "a refusal keeps the hint";
  EXPECT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown.back().first, "怪物复活中");
  EXPECT_FALSE(toasts.shown.back().second);

  click(h, "btnCombat");
  wire.serverSends(native::MSG_TAG::Map_Monster, "");
  EXPECT_TRUE(closing(h));

  // A battle already waiting to start: nothing goes and the hint stays.
  testsupport::CombatStandIn::pending = true;
  // The fixture keeps a reference to each hint it opens, so h stays valid beside this second one.
  auto& waiting = open(HintMonster::kViewName, 1010001);
  click(waiting, "btnCombat");
  // Still the two starts from the taps above; the tap on the waiting hint added none.
  EXPECT_EQ(testsupport::CombatStandIn::started.size(), 2u);
  EXPECT_FALSE(closing(waiting));
}

TEST_F(MonsterHint, SweepOpensOnlyWhenGranted) {
  building(1010001, "monster", "monsterId = 901, param = 0");
  auto& grey = open(HintMonster::kViewName, 1010001);
  click(grey, "btSaodang");
  EXPECT_FALSE(closing(grey));
  EXPECT_TRUE(views.opened.empty());
  app::HintBase::CloseHint();

  // The grant arrives between two hints, so the second one is opened with the record already
  // there.
  killed(1010001, 1);
  auto& granted = open(HintMonster::kViewName, 1010001);
  click(granted, "btSaodang");
  EXPECT_TRUE(closing(granted));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "combat.uisaodang");
  ASSERT_EQ(views.opened[0].args.size(), 1u);
  EXPECT_EQ(views.opened[0].args[0].numberOr(0), 1010001);
}

// A callable second argument puts the hint into go mode. The tap must close the hint and run the
// action exactly once.
TEST_F(MonsterHint, GoModeHidesAndRuns) {
  building(1010001, "monster", "monsterId = 901, param = 0");
  int went = 0;
  auto& h = open(HintMonster::kViewName, 1010001, core::Value(core::function([&](core::Args) {
                   ++went;
                   return core::Value();
                 })));
  click(h, "btnGo");
  EXPECT_TRUE(closing(h));
  EXPECT_EQ(went, 1);
}

// A building without a template still yields a hint that can be shown. It logs the error and
// leaves its title empty.
TEST_F(MonsterHint, MissingBuildingLeavesItUnfilled) {
  auto& h = open(HintMonster::kViewName, 1019999);
  EXPECT_TRUE(errorsContain("can't find building template 1019999"));
  EXPECT_EQ(textOf(h, "labelTitle"), "");
}

}  // namespace
}  // namespace hinttest
