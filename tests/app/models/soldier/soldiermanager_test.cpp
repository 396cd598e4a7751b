// The soldier model's tables, race lists, reserve count, prices, red dots
// and new-soldier announcements.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/logicglobaldef.hpp"
#include "app/models/soldier/records.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/soldier/soldier_fixture.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/shipped_records.hpp"

namespace {

using soldiertest::RecordingView;
using soldiertest::soldierFile;
using soldiertest::SoldierFixture;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Flattens race list entries into tuples so that order, ownership and list place are compared in
// one step.
class SoldierModel : public SoldierFixture {
 protected:
  // (tmplId, istmpl, keyId) of each entry, in list order.
  std::vector<std::tuple<double, double, double>> race(int r) {
    // istmpl is 1 for a kind not owned and 0 for an owned one; keyId is the kind's place in the
    // list, or 0 when the list does not name it.
    std::vector<std::tuple<double, double, double>> out;
    for (const auto& e : soldiers().GetRaceSoldiers(r))
      out.emplace_back(e->get("tmplId").numberOr(0), e->get("istmpl").numberOr(0), e->get("keyId").numberOr(0));
    return out;
  }
};

// The template is one shared object, so a caller that changed it would change it for the others.
// The base skill is a separate copy: its type reads 0x100 while the skill manager's template 100
// still has type 0.
TEST_F(SoldierModel, TemplatesAreSharedKeepTheirFiledSkillAndOwnABaseCopy) {
  const core::Value a = soldiers().GetSoldierTemplate(1101);
  EXPECT_EQ(a.identity(), soldiers().GetSoldierTemplate(1101).identity()) << "one object for every caller";
  EXPECT_EQ(a.asTable().get("resid").numberOr(0), 1101) << "resid defaults to tmplid";
  EXPECT_EQ(a.asTable().get("baseRange").numberOr(0), 2) << "the base skill's range";
  auto filed = app_->manager<skill::SkillManager>()->GetSkillTmpl(100);
  EXPECT_EQ(filed->type, 0) << "the shared skill template is left as filed";
  auto own = soldiers().GetSoldierBaseSkill(1101);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->type, 0x100);
  EXPECT_EQ(own->id, 100);
}

// In the editor two requests give two different objects, so code there must not rely on template
// identity.
TEST_F(SoldierModel, EditorBuildReadsTemplatesAfresh) {
  editor();
  const core::Value a = soldiers().GetSoldierTemplate(1101);
  EXPECT_NE(a.identity(), soldiers().GetSoldierTemplate(1101).identity());
}

// Three ways a template can fail: no file, no base skill at key -1, and a base skill whose id has
// no record.
TEST_F(SoldierModel, BrokenTemplatesRaise) {
  file("config/soldiers/7001", "{tmplid = 7001, race = 1, skills = {}}");
  file("config/soldiers/7002", "{tmplid = 7002, race = 1, skills = {[-1] = {skId = 4040}}}");
  EXPECT_THAT(testsupport::errorOf([&] { soldiers().GetSoldierTemplate(7000); }),
              HasSubstr("can't find soldier tmpl 7000"));
  EXPECT_THAT(testsupport::errorOf([&] { soldiers().GetSoldierTemplate(7001); }), HasSubstr("no base skill"));
  EXPECT_THAT(testsupport::errorOf([&] { soldiers().GetSoldierTemplate(7002); }), HasSubstr("base skill 4040"));
  // The list must match exactly, so the lookup of 7000 raises without adding an entry of its own,
  // while the missing skill 4040 is reported twice, once on its own and once with the soldier's
  // id.
  EXPECT_THAT(testsupport::takeErrors(), ElementsAre("soldier tmpl 7001 no base skill", HasSubstr("4040"),
                                                     "soldier tmpl 7002 base skill 4040 not exist"));
}

// Both tables are needed as soon as the model is first asked for, so an empty one raises from
// soldiers() itself and not from a later query.
TEST_F(SoldierModel, MissingRaceListsOrCarryRowsFailTheStart) {
  for (const char* missing : {"config/soldier/barracklv", "config/soldier/soldiercarry"}) {
    SCOPED_TRACE(missing);
    // Rebuilds the fixture by hand so that each missing file meets a model not yet started.
    // Tearing down first keeps the calls paired with the SetUp and TearDown that the framework
    // makes around the test.
    TearDown();
    SetUp();
    file(missing, "");
    EXPECT_THAT(testsupport::errorOf([&] { soldiers(); }), HasSubstr("missing"));
    EXPECT_THAT(testsupport::takeErrors(), ElementsAre(HasSubstr("template not exist")));
  }
}

// A kind not owned is listed once the barracks level reaches its barracklv. 1102 needs level 2, so
// it is absent at 0 and present at 2 and 3.
TEST_F(SoldierModel, RaceListsFollowTheBarracksLevel) {
  struct Case {
    const char* what;
    int barracks;
    std::vector<std::tuple<double, double, double>> race1;
  };
  const std::vector<Case> cases = {
      {"barracks level 0 lists only the kinds of barracklv 0", 0, {{1101, 1, 1}}},
      {"a barracks level equal to barracklv lists it", 2, {{1101, 1, 1}, {1102, 1, 2}}},
      {"a level above lists it too", 3, {{1101, 1, 1}, {1102, 1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the level changes between cases while the model stays, so a list remembered from level
    // 0 would fail the next case.
    buildingLevel(60, c.barracks);
    EXPECT_EQ(race(1), c.race1);
  }
}

// With no building template for the barracks there is no level to compare, and the result equals
// that of barracks level 0.
TEST_F(SoldierModel, WithoutABarracksTemplateOnlyBarracklvZeroIsListed) {
  cityBuildings("[230] = {id = 230, func = 23, name = \"office\"}");
  EXPECT_EQ(race(1), (std::vector<std::tuple<double, double, double>>{{1101, 1, 1}}));
}

// Entries are ordered by ownership first and by list place second. In list 6 the owned 1199, 1102
// and 2101 stand at places 0, 2 and 3, then the kinds not owned, 1101 and 5101, at places 1 and 4.
TEST_F(SoldierModel, OwnedKindsComeFirstWithTheirListPlace) {
  // 1199 is owned but no list names it; 2101 is owned with a record id
  // below every template id; the order does not depend on record order.
  std::vector<std::pair<double, double>> rows = {{9001, 1102}, {9002, 1199}, {7, 2101}};
  // A fixed seed makes the four insertion orders repeat from run to run, so a failing round can be
  // reproduced.
  std::mt19937 shuffle(7);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // Without the reset the records would keep their first insertion order and later rounds would
    // test nothing new.
    data().resetData();
    std::shuffle(rows.begin(), rows.end(), shuffle);
    for (const auto& [id, tmpl] : rows) soldierRow(id, tmpl);
    EXPECT_EQ(race(1), (std::vector<std::tuple<double, double, double>>{{1199, 0, 0}, {1102, 0, 2}, {1101, 1, 1}}));
    EXPECT_EQ(race(6), (std::vector<std::tuple<double, double, double>>{
                           {1199, 0, 0}, {1102, 0, 2}, {2101, 0, 3}, {1101, 1, 1}, {5101, 1, 4}}));
  }
  const auto entries = soldiers().GetRaceSoldiers(6);
  EXPECT_EQ(entries.front()->get("raceId").numberOr(0), 6);
  EXPECT_EQ(entries.back()->get("name").textOr(""), "s5101") << "reads through to the template";
  EXPECT_EQ(entries.back()->get("dataId").numberOr(0), 5101) << "a kind not owned stands under its template id";
  // An unknown race number raises; it does not return an empty list.
  EXPECT_THAT(testsupport::errorOf([&] { soldiers().GetRaceSoldiers(7); }), HasSubstr("no race list 7"));
}

// Walks visit records by ascending id, whatever order they were added in, and may be filtered by
// one field. Several can be open at once, which code that queries soldiers inside a soldier loop
// depends on.
TEST_F(SoldierModel, SortedWalksNestEachInItsOwnList) {
  for (const auto& [id, tmpl] : std::vector<std::pair<double, double>>{{3, 1101}, {1, 2101}, {2, 3101}, {9, 2101}})
    soldierRow(id, tmpl);
  auto ids = [](const soldier::SortedWalk& w) {
    std::vector<double> out;
    for (const auto& [id, r] : w) out.push_back(id);
    return out;
  };
  std::vector<std::vector<double>> inner;
  {
    const soldier::SortedWalk all(data(), "soldier");
    // The rows were added as 3, 1, 2, 9, so this order comes from sorting.
    EXPECT_THAT(ids(all), ElementsAre(1, 2, 3, 9));
    for (const auto& [id, r] : all) {
      // Opened while the outer walk is still running. Record 1 is of kind 2101, so its inner walk
      // finds 1 and 9; record 9 finds the same pair again.
      const soldier::SortedWalk kind(data(), "soldier", "tmplId", r->member("tmplId").numberOr(0));
      inner.push_back(ids(kind));
    }
    EXPECT_THAT(ids(all), ElementsAre(1, 2, 3, 9)) << "the inner walks left the outer's list alone";
  }
  EXPECT_EQ(inner, (std::vector<std::vector<double>>{{1, 9}, {2}, {3}, {1, 9}}));
  // A walk ended by a throw gives its list back: the next ones start empty.
  EXPECT_THROW(
      {
        for (const auto& row : soldier::SortedWalk(data(), "soldier")) {
          (void)row;
          throw std::runtime_error("stop");
        }
      },
      std::runtime_error);
  EXPECT_THAT(ids(soldier::SortedWalk(data(), "soldier", "tmplId", 3101)), ElementsAre(2));
  std::vector<double> listed;
  for (const auto& r : soldier::sortedRecords(data(), "soldier", "tmplId", 2101))
    listed.push_back(r->member("dataId").numberOr(0));
  EXPECT_THAT(listed, ElementsAre(1, 9));
  // A tag with no records gives an empty walk and raises nothing.
  EXPECT_TRUE(soldier::SortedWalk(data(), "nosuchtag").empty());
}

// The limit and the row part ways at the edges. Level 9 is above the last row, so the limit stays
// at the top value 30 while no row is returned; level 0 has neither.
TEST_F(SoldierModel, BarracksRows) {
  struct Case {
    int own;
    std::optional<int> asked;
    double buildLimit;
    bool hasRow;
  };
  const std::vector<Case> cases = {
      {0, {}, 0, false},
      {2, {}, 20, true},
      {9, {}, 30, false},
      {2, 1, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "own " << c.own << " asked " << c.asked.value_or(-1));
    buildingLevel(60, c.own);
    EXPECT_EQ(soldiers().GetSoldierBuildLimit(c.asked), c.buildLimit);
    EXPECT_EQ(soldiers().GetBarrackTmpl(c.asked).isTable(), c.hasRow);
  }
  // These look the other way, from a wanted value to the barracks level it needs. Soldier level 3
  // needs barracks 2, and -1 answers a level that no row allows.
  EXPECT_EQ(soldiers().GetSoldierNeedBarrack(3), 2);
  EXPECT_EQ(soldiers().GetSoldierNeedBarrack(7), -1);
  EXPECT_EQ(soldiers().GetSoldierBuildNeedBarrack(1), 1);
  EXPECT_EQ(soldiers().GetSoldierBuildNeedBarrack(4), 3);
  player(3);
  EXPECT_EQ(soldiers().GetSoldierBuildQueue(1), 3);
}

// Without the template the asked level is ignored too: asking for 1, which gives 10 when a
// barracks exists, gives the top limit 30, and no row is returned.
TEST_F(SoldierModel, BarracksRowsWithoutABarracksTemplate) {
  cityBuildings("[230] = {id = 230, func = 23, name = \"office\"}");
  for (const std::optional<int> asked : {std::optional<int>(), std::optional<int>(1), std::optional<int>(0)}) {
    SCOPED_TRACE(asked.value_or(-1));
    EXPECT_EQ(soldiers().GetSoldierBuildLimit(asked), 30);
    EXPECT_FALSE(soldiers().GetBarrackTmpl(asked).isTable());
  }
}

// upgradelevel may be a number naming a shared table, as in 1301, or a table of rows held in the
// soldier file, as in 1302. The tag is built from the row's lvTag, with lvSubTag in brackets when
// there is one to show.
TEST_F(SoldierModel, LevelTagsAndCarry) {
  file("config/soldiers/1301", soldierFile(1301, 1, "upgradelevel = 7"));
  file("config/soldiers/1302", soldierFile(1302, 1, "upgradelevel = {[4] = {lvTag = 8, lvSubTag = 1}}"));
  struct Case {
    double tmpl, level;
    std::string tag;
  };
  // Level 6 of 1101 has no row, so its tag falls back to the level itself, "6". Level 2 shows
  // "5(+2)", so the tag need not match the level.
  for (const Case& c : std::vector<Case>{
           {1101, 2, "5(+2)"}, {1101, 3, "5"}, {1101, 1, "1"}, {1101, 6, "6"}, {1301, 1, "9"}, {1302, 4, "8(+1)"}}) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(soldiers().GetSoldierLevelTag(c.tmpl, c.level), c.tag);
  }
  EXPECT_FALSE(soldiers().GetSoldierUpLvTmpl(1101, 6).isTable()) << "the top level has no row";
  EXPECT_EQ(soldiers().GetSoldierLvLimit(1).numberOr(0), 5);
  EXPECT_EQ(soldiers().GetSoldierLvLimit(2).numberOr(0), 8) << "a later row of the same level wins";
  // A level without a row gives nil, so a caller has to handle that before using it as a number.
  EXPECT_TRUE(soldiers().GetSoldierLvLimit(3).isNil());
}

// The tag is split over two labels or written whole into a third. Level 2 fills them with "Lv.5",
// "+2" and "等级5(+2)"; level 3 has no sub-level, so the second label is hidden and its pattern text
// left unfilled.
TEST_F(SoldierModel, LevelTagLabels) {
  struct Case {
    double level;
    std::string levelText, subText, wholeText;
    bool subShown;
  };
  for (const Case& c : std::vector<Case>{{2, "Lv.5", "+2", "等级5(+2)", true},
                                         {3, "Lv.5", "+{1}", "等级5", false},
                                         {6, "Lv.6", "+{1}", "等级6", false}}) {
    SCOPED_TRACE(c.level);
    auto level = engine::ui::Text::create("Lv.{1}");
    auto sub = engine::ui::Text::create("+{1}");
    auto whole = engine::ui::Text::create("等级{1}");
    // The sub label has to be a child of the level label for the position check below: its x is
    // then measured from the parent, and the parent's width puts it just behind the text.
    level->addChild(sub);
    soldiers().SetSoldierLevelTag(1101, c.level, level.get(), sub.get(), whole.get());
    EXPECT_EQ(level->getString(), c.levelText);
    EXPECT_EQ(sub->getString(), c.subText);
    EXPECT_EQ(whole->getString(), c.wholeText);
    EXPECT_EQ(sub->isVisible(), c.subShown);
    if (c.subShown) {
      EXPECT_EQ(sub->getPosition().x, level->getContentSize().width) << "right after the level";
    }
  }
  // The labels are optional; this call passes if null pointers are left alone.
  soldiers().SetSoldierLevelTag(1101, 2, nullptr, nullptr, nullptr);
}

// Seconds are rounded up to whole minutes: 60 costs one minute, 61 costs two, and 0 is free.
TEST_F(SoldierModel, FastTrainPricePerBegunMinute) {
  const double price = soldier::LogicGlobalDef::InstantSoldierTrainPrice;
  for (const auto& [seconds, minutes] : std::vector<std::pair<double, double>>{{0, 0}, {1, 1}, {60, 1}, {61, 2}}) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(soldier::SoldierManager::GetFastTrainCostGold(seconds), minutes * price);
  }
}

// The stored amount grows by the whole ticks since the start time. From 1000 to 1350 there are 350
// / 100 = 3 full ticks, so 2 + 3 * 5 = 17; counted from 1200 there is one, giving 7.
TEST_F(SoldierModel, ReserveCountTicksFromTheOffice) {
  // Office refreshed at 1000, one tick per 100 s adding 5, capped at 40.
  struct Case {
    const char* what;
    double buildTime;
    std::int64_t now;
    double preBuildAmt, preBuildTime;
    double expected;
  };
  // At 100000 there would be 990 ticks, so only the cap keeps the result at 40. A buildTime of 0
  // or below must be caught before dividing, and a settle time of 1390 lies after the clock's
  // 1350, so the elapsed time must not count backwards.
  const std::vector<Case> cases = {
      {"from the office's refresh when preBuildTime is 0", 100, 1350, 2, 0, 2 + 3 * 5},
      {"from the record's own settle time", 100, 1350, 2, 1200, 2 + 1 * 5},
      {"never above totalAmt", 100, 100000, 2, 0, 40},
      {"a tick of no length adds nothing", 0, 1350, 2, 0, 2},
      {"a negative tick adds nothing", -5, 1350, 2, 0, 2},
      {"a settle time after the last tick adds nothing", 100, 1350, 2, 1390, 2},
  };
  // The city reads its recruit rows once: case i reads the row of office
  // level i.
  std::string rows = "{";
  // Office levels start at 1, so case index i becomes row i + 1, matching the level set in the
  // second loop.
  for (std::size_t i = 0; i < cases.size(); ++i)
    rows += "[" + std::to_string(i + 1) + "] = {buildTime = " + core::formatNumber(cases[i].buildTime) +
            ", buildAmt = 5, totalAmt = 40}, ";
  file("config/home/recruit", rows + "}");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // The previous case's reserve amount and settle time must not carry over.
    data().resetData();
    buildingLevel(230, static_cast<double>(i + 1), 1000);
    soldierRow(1, 1101, 1, 0, c.preBuildAmt, c.preBuildTime);
    wire.serverClockAt(c.now);
    EXPECT_EQ(soldiers().GetSoldierPreBuildAmount(1101), c.expected);
  }
  EXPECT_EQ(soldiers().GetSoldierPreBuildAmount(2101), 0) << "a kind not owned";
}

// Same amounts and clock as the first ticking case, which gives 17. Here the city has no office
// template, so nothing is added although a level for building 230 is recorded.
TEST_F(SoldierModel, ReserveCountWithoutAnOfficeIsTheStoredCount) {
  cityBuildings("[60] = {id = 60, func = 6, name = \"barracks\"}");
  file("config/home/recruit", "{[1] = {buildTime = 100, buildAmt = 5, totalAmt = 40}}");
  buildingLevel(230, 1, 1000);
  soldierRow(1, 1101, 1, 0, 2, 0);
  wire.serverClockAt(1350);
  EXPECT_EQ(soldiers().GetSoldierPreBuildAmount(1101), 2);
}

TEST_F(SoldierModel, SmallReads) {
  soldierRow(5, 2101, 3);
  soldierRow(9, 1101, 7);
  soldierRow(2, 1101, 1);
  std::vector<double> order;
  for (const auto& r : soldiers().GetAllSoldiers()) order.push_back(r->member("dataId").numberOr(0));
  // The list goes by kind first: both 1101 records stand before 2101, although 2101 has the middle
  // level. Within 1101 the level 7 record precedes the level 1 record.
  EXPECT_THAT(order, ElementsAre(9, 2, 5));
  EXPECT_EQ(soldiers().GetMaxLevel(), 7);
  EXPECT_EQ(soldiers().GetSoldierDataByTmplId(2101)->member("dataId").numberOr(0), 5);
  // A kind not owned gives an empty reference, so callers must test it before use.
  EXPECT_FALSE(soldiers().GetSoldierDataByTmplId(3101));
}

// A soldier counts as upgradable when either path is open: a level-up with its cost held and a
// barracks that allows the next level, or a star-up with its cost held. A blocked level path does
// not block the star path.
TEST_F(SoldierModel, UpgradeChecks) {
  // Level-up rows of table 0 cost one item 9001; the star list of 1101 at
  // star 0 costs one item 9002; barracks level 2 allows level 4.
  struct Case {
    const char* what;
    double tmpl, level, star;
    int barracks;
    double item9001, item9002;
    bool expected;
  };
  // Where the two paths separate: at barracks 0, 1101 still passes through its star list, while
  // 2101 has none and fails with the same items. In the sixth case the next level is 3, which
  // needs barracks 2, so barracks 1 refuses it.
  const std::vector<Case> cases = {
      {"level row held and the barracks allows", 2101, 1, 0, 2, 1, 0, true},
      {"level row not held", 2101, 1, 0, 2, 0, 0, false},
      {"barracks level 0 leaves only the star list", 1101, 1, 0, 0, 1, 1, true},
      {"barracks level 0 and no star list", 2101, 1, 0, 0, 1, 1, false},
      {"the top level with a held star list", 1101, 6, 0, 2, 0, 1, true},
      {"the barracks row below level + 1", 2101, 2, 0, 1, 1, 0, false},
      {"no star list at this star", 1101, 6, 1, 2, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data().resetData();
    buildingLevel(60, c.barracks);
    stack(9001, c.item9001);
    stack(9002, c.item9002);
    soldierRow(1, c.tmpl, c.level, c.star);
    EXPECT_EQ(soldiers().CanSoldierUpgrade(*data().GetPlayerData("soldier", 1)), c.expected);
    // With one soldier owned, the check over all soldiers and the red dot for race -1, which takes
    // in all races, must agree with the check of that single record.
    EXPECT_EQ(soldiers().HaveSoldierCanUpgrade(), c.expected);
    EXPECT_EQ(soldiers().GetRaceHaveNewSoldiers(-1), c.expected ? 1 : 0);
  }
  EXPECT_EQ(soldiers().GetRaceHaveNewSoldiers(2), 0) << "the owned kind is of race 1";
}

TEST_F(SoldierModel, UniteSkillChecks) {
  file(
      "config/soldiers/1401",
      soldierFile(1401, 1,
                  "uniteSkills = {{{skId = 110, condition = {{soldier = 2101, star = 1}, {soldier = 3101, star = 2}}}, "
                  "{skId = 110, skLv = 2, condition = {{soldier = 2101, star = 3}}}}}"));
  const core::Value unites = soldiers().GetSoldierTemplate(1401).asTable().get("uniteSkills");
  // Position 1, level 1: the entry that asks for 2101 at star 1 and then 3101 at star 2.
  const core::Value first = unites.asTable().get(1.0).asTable().get(1.0);
  // Returns the verdict with the partner and star of the condition where the check stopped. The
  // conditions are tested in order, so a failure names the first unmet one.
  const auto check = [&] {
    auto [ok, partner, star] = soldiers().checkUniteSkillCondition(first);
    return std::make_tuple(ok, partner.numberOr(0), star.numberOr(0));
  };
  soldierRow(1, 1401);
  EXPECT_EQ(check(), std::make_tuple(false, 2101.0, 1.0)) << "stops at the first partner not owned";
  soldierRow(2, 2101, 1, 1);
  soldierRow(3, 3101, 1, 1);
  EXPECT_EQ(check(), std::make_tuple(false, 3101.0, 2.0)) << "a star below the condition";
  EXPECT_FALSE(soldiers().HaveSoldierCanUpgradeUniteSkill());
  // Writes over record 3, so the same soldier rises from star 1 to star 2 and no second 3101
  // appears.
  soldierRow(3, 3101, 1, 2);
  EXPECT_EQ(check(), std::make_tuple(true, 3101.0, 2.0)) << "all met: the last condition";
  // With no unite record yet, the next level is 1, whose conditions now hold.
  EXPECT_TRUE(soldiers().CanSoldierUpgradeUniteSkill(*data().GetPlayerData("soldier", 1)));
  // The check moves on to the level after the recorded one. At level 1 that is level 2, and 2101
  // is only at star 1 of the 3 required; at level 2 no further entry exists.
  uniteRow(1, 1, 1, 1);
  EXPECT_FALSE(soldiers().HaveSoldierCanUpgradeUniteSkill()) << "level 2 asks for 2101 at star 3";
  uniteRow(1, 1, 1, 2);
  EXPECT_FALSE(soldiers().HaveSoldierCanUpgradeUniteSkill()) << "no level 3";
  // An entry without conditions counts as met.
  EXPECT_TRUE(std::get<0>(soldiers().checkUniteSkillCondition(core::Value(core::Table::make()))));
}

// A rare kind can be unlocked when it is not owned and enough of its item is held; the overall
// check also needs it to be listed. 5101 asks for two of item 9003, so one is not enough.
TEST_F(SoldierModel, RareUnlockAndTrainingQueues) {
  EXPECT_FALSE(soldiers().HaveSoldierUnlockRare());
  stack(9003, 1);
  EXPECT_FALSE(soldiers().HaveSoldierUnlockRare()) << "5102 asks one but is not listed at barracks 2";
  stack(9003, 2);
  EXPECT_TRUE(soldiers().CanSoldierUnlock(5101));
  EXPECT_TRUE(soldiers().HaveSoldierUnlockRare());
  soldierRow(1, 5101);
  EXPECT_FALSE(soldiers().CanSoldierUnlock(5101)) << "owned";
  EXPECT_FALSE(soldiers().HaveSoldierUnlockRare());

  // The clock must be set before the orders are judged: at 5000 the order ending at 6000 is still
  // busy and the one ending at 4000 is done, so one of the two queues is free.
  wire.serverClockAt(5000);
  player(2);
  sync("trainsoldier", {{1, {core::Value(1101), core::Value(6000)}}, {2, {core::Value(1101), core::Value(4000)}}});
  EXPECT_TRUE(soldiers().HaveSoldierTrain()) << "one busy order of two queues";
  // Order 1 stays in place, so with order 3 two orders are busy and no queue is left.
  sync("trainsoldier", {{3, {core::Value(1101), core::Value(7000)}}});
  EXPECT_FALSE(soldiers().HaveSoldierTrain());
  EXPECT_FALSE(soldiers().HaveSoldierNew());
}

// Announcement views are attached to the running scene, so these tests need a director with a
// scene before a view is triggered.
class NewSoldiers : public SoldierFixture {
 protected:
  void SetUp() override {
    SoldierFixture::SetUp();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
  }
  // Undoes SetUp in reverse: the director lets go of the scene before the base fixture is taken
  // down.
  void TearDown() override {
    engine::Director::instance().reset();
    SoldierFixture::TearDown();
  }
  // Held here so that tests can add nodes to the scene and compare it with a view's parent.
  core::Ref<engine::Node> scene_;
};

// The model takes the kinds present at its first scan as known and queues only those that come
// later. Each trigger removes one record id from the front and makes one view, so the third call
// has nothing left to return.
TEST_F(NewSoldiers, FirstScanIsSilentLaterKindsQueueInOrder) {
  soldierRow(1, 1101);
  // This call builds the model and must come after record 1 and before records 2 and 3; built
  // later, it would take those as known and queue nothing.
  soldiers();
  EXPECT_TRUE(soldiers().newSoldierQueue().empty()) << "kinds owned at start are not announced";
  soldierRow(2, 2101);
  soldierRow(3, 3101);
  EXPECT_THAT(soldiers().newSoldierQueue(), ElementsAre(2, 3));
  auto first = soldiers().TriggerNewSoldier();
  ASSERT_TRUE(first);
  auto second = soldiers().TriggerNewSoldier();
  ASSERT_TRUE(second);
  EXPECT_FALSE(soldiers().TriggerNewSoldier());
  EXPECT_THAT(RecordingView::madeWith, ElementsAre(2, 3));
  auto* view = dynamic_cast<engine::Node*>(first.get());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->getParent(), scene_.get());
  // The order of 100 draws the view above siblings in the scene with a lower one.
  EXPECT_EQ(view->getLocalZOrder(), 100);
}

// While a node with one of these names is in the scene, the trigger returns nothing and leaves the
// queue as it was, so the announcement is delayed and not lost.
TEST_F(NewSoldiers, WaitWhileABattleOrTheDoorIsShown) {
  soldiers();
  soldierRow(2, 2101);
  for (const char* name : {soldier::SoldierManager::kCombatScene, soldier::SoldierManager::kTransDoor}) {
    SCOPED_TRACE(name);
    auto cover = engine::Node::create();
    cover->setName(name);
    scene_->addChild(cover);
    EXPECT_FALSE(soldiers().TriggerNewSoldier());
    EXPECT_THAT(soldiers().newSoldierQueue(), ElementsAre(2));
    // Removed before the next round so that each name is tested alone, and so that the last
    // trigger finds the scene free.
    cover->removeFromParent();
  }
  EXPECT_TRUE(soldiers().TriggerNewSoldier());
}

TEST_F(NewSoldiers, APlayerResetEmptiesTheQueueAndAGoneRecordIsSkipped) {
  soldiers();
  soldierRow(2, 2101);
  soldierRow(3, 3101);
  // The id of the deleted record is still queued, so the trigger has to look the record up and
  // pass over it, or it would build a view for a soldier that no longer exists.
  data().DeletePlayerData("soldier", 2);
  EXPECT_TRUE(soldiers().TriggerNewSoldier()) << "2 has gone: 3 is shown";
  EXPECT_THAT(RecordingView::madeWith, ElementsAre(3));

  soldierRow(4, 4101);
  EXPECT_THAT(soldiers().newSoldierQueue(), ElementsAre(4));
  // Sent at once, so the queue can be checked on the next line without running a frame.
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  EXPECT_TRUE(soldiers().newSoldierQueue().empty());
  soldierRow(5, 5101);
  // Records 3 and 4 are still in the data but are not queued again: the silent scan has already
  // run when 5 arrives, otherwise 5 would have been taken as known too.
  EXPECT_THAT(soldiers().newSoldierQueue(), ElementsAre(5)) << "after the first scan of the new player";
}

}  // namespace

namespace {

// The shipped tables: every listed kind loads with its base skill, every
// level of its attribute table and power row reads, and the lists keep
// their rules (list r holds race r only, no kind twice, list 6 exists).
TEST_F(SoldierFixture, ShippedTablesServeEveryListedKind) {
  // Has to come before soldiers(), so that the model starts on the shipped tables and not on the
  // small ones of the fixture.
  shipped();
  auto& s = soldiers();
  // A high barracks level opens the lists; at a low one, kinds not yet allowed would be left out
  // and go unchecked.
  buildingLevel(60, 10);
  const auto all = s.GetRaceSoldiers(soldier::SoldierManager::kAllRaces);
  EXPECT_EQ(all.size(), 12u);
  std::set<double> seen;
  for (int race = 1; race <= 5; ++race) {
    SCOPED_TRACE(race);
    for (const auto& e : s.GetRaceSoldiers(race)) {
      const double t = e->get("tmplId").numberOr(0);
      // insert reports false for a value already present, so a kind found in two lists, or twice
      // in one, fails here.
      EXPECT_TRUE(seen.insert(t).second) << t << " listed twice";
      EXPECT_EQ(e->get("race").numberOr(0), race) << t;
      EXPECT_TRUE(s.GetSoldierBaseSkill(t)) << t;
      // Ten levels by six stars give 60 reads for each kind. A missing hp reads as 0 and fails the
      // check, and a missing level row raises.
      for (double level = 1; level <= 10; ++level)
        for (double star = 0; star <= 5; ++star) {
          EXPECT_GT(s.GetSoldierAttrs(t, star, level)->get("hp").numberOr(0), 0);
          EXPECT_GT(s.GetSoldierFightPower(level, star), 0);
        }
    }
  }
  // Together with the duplicate check this ties the sizes: lists 1 to 5 hold as many kinds as the
  // list of all races.
  EXPECT_EQ(seen.size(), all.size());
  // The fixture's own table gives "5(+2)" for the same call, so this shows that the shipped table
  // is in use.
  EXPECT_EQ(s.GetSoldierLevelTag(1101, 2), "1(+1)");
}

}  // namespace

namespace {

// Every item a shipped soldier price names (star-up, training, level-up,
// the unlock token) has its item record: the popups that show a price
// report a missing one.
TEST(SoldierTables, EveryShippedPriceNamesAnItemRecord) {
  // Reads the files directly, without fixture or model. GAME_SOURCE_DIR must be a string literal,
  // since it is joined to "/config" at compile time.
  const app::FileReader reader = app::configFolderReader(GAME_SOURCE_DIR "/config");
  // A set, because many prices name the same item and each record needs only one look.
  std::set<double> named;
  // Collects item ids from one price list. Only entries of type 4 carry an item id in param, so
  // other types are passed over, and a value that is not a table counts as no price.
  const auto costs = [&](const core::Value& list) {
    if (!list.isTable()) return;
    list.asTable().forEach([&](const core::Value&, const core::Value& c) {
      if (app::numberField(c, "type") == 4) named.insert(app::numberField(c, "param"));
    });
  };
  // Steps one level into a nested table. Star-up and training prices need one step to reach a
  // price list; the level-up table is keyed by kind first and needs two.
  const auto byKey = [](const core::Value& v, auto&& each) {
    if (v.isTable()) v.asTable().forEach([&](const core::Value&, const core::Value& e) { each(e); });
  };
  int templates = 0;
  for (const auto& [name, t] : testsupport::shippedRecords("soldiers")) {
    ASSERT_TRUE(t.isTable()) << name;
    ++templates;
    byKey(app::recordField(t, "upgradeStar"), costs);
    byKey(app::recordField(t, "buildCost"), costs);
    // An itemid of 0 or below means no unlock token, so no record is looked up for it.
    if (app::numberField(t, "itemid") > 0) named.insert(app::numberField(t, "itemid"));
  }
  byKey(app::readRecord(reader, "config/soldier/upgradelevel"), [&](const core::Value& kind) { byKey(kind, costs); });
  // Keeps the test from passing on nothing: if the files were not found or the price fields were
  // renamed, the set would be empty and the last loop would check no item.
  EXPECT_GE(templates, 40);
  EXPECT_TRUE(named.count(30010) && named.count(30014)) << "the star-up stones are among them";
  for (double id : named)
    EXPECT_TRUE(app::readRecord(reader, "config/item/" + core::formatNumber(id)).isTable())
        << "item " << core::formatNumber(id) << " has no record";
}

}  // namespace

namespace {

// What data reaches by name, with the argument and result forms it uses.
TEST_F(SoldierFixture, DataReachesTheModelByName) {
  soldierRow(1, 1101, 2, 1);
  auto& s = soldiers();
  // args is taken by value, so the array that Args points to stays alive until the call has
  // returned.
  const auto call = [&](const char* method, std::vector<core::Value> args) {
    return s.call(method, core::Args(args.data(), args.size()));
  };
  const core::Value race = call("GetRaceSoldiers", {core::Value(1)});
  ASSERT_TRUE(race.isTable());
  EXPECT_EQ(race.asTable().length(), 2u);
  EXPECT_EQ(app::recordField(race.asTable().get(1.0), "keyId").numberOr(0), 1);
  // The school flag is left out here, so the call must accept three arguments and fill in the
  // fourth.
  const core::Value attrs = call("GetSoldierAttrs", {core::Value(1101), core::Value(1), core::Value(1)});
  EXPECT_EQ(attrs.asTable().get("attack").numberOr(0), 200);
  const core::Value skills = call("GetSoldierActiveSkills", {core::Value(1101), core::Value(0)});
  EXPECT_EQ(app::recordField(skills.asTable().get(1.0), "skId").numberOr(0), 100);
  // The verdict is element 1 of the returned table; the partner and the star have no value for an
  // entry without conditions.
  const core::Value met = call("checkUniteSkillCondition", {core::Value(core::Table::make())});
  EXPECT_EQ(met.asTable().get(1.0), core::Value(true));
  EXPECT_EQ(call("CanSoldierUpgrade", {core::Value(data().GetPlayerData("soldier", 1))}), core::Value(false));
  // With no argument the player's own barracks level applies, level 2 here, giving 20.
  EXPECT_EQ(call("GetSoldierBuildLimit", {}), core::Value(20));
  // 61 seconds begin two minutes, so a result of 4 means a price of 2 per minute.
  EXPECT_EQ(call("GetFastTrainCostGold", {core::Value(61)}), core::Value(4));
  EXPECT_EQ(s.member("SpRace"), core::Value(5));
  // A member set by name must reach the C++ field itself, not a separate entry that merely shares
  // its name.
  s.setMember("openIdx", core::Value(3));
  EXPECT_EQ(s.openIdx, core::Value(3));
  // A number where a soldier record is expected raises an error that says so, instead of answering
  // false.
  EXPECT_THAT(testsupport::errorOf([&] { call("CanSoldierUpgrade", {core::Value(1)}); }), HasSubstr("record"));
}

}  // namespace
