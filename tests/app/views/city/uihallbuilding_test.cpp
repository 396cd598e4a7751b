/*
 * Checks the text lines that UIHallBuilding writes for a building at level zero, before an upgrade
 * and at the top level. The fixture loads small tables of buildings and per-level values, and a
 * language table whose entries are functions that choose a template by type, function and line. A
 * result is that template with its placeholders filled from the rows of the level concerned, so an
 * expected text depends on all three sources together. The smithy is the exception: its figures
 * come from a forge manager, which its own test registers. The last test removes the language
 * table to see what is left.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/forge/forgemanager.hpp"
#include "app/views/city/uihallbuilding.hpp"
#include "tests/app/models/city/city_fixture.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using city::CityMgr;
using city::UIHallBuilding;

// func selects the branch in the language functions, and type 3 marks the producers.
// condition.show says which building and level reveal an entry: castle level 2 reveals 201 and
// 202, workshop level 3 reveals 203. Those three share tmplId 2001 and so one set of yield rows,
// while 204 uses 2002, whose period is 0.
constexpr const char* kBuildings = R"({
  [101] = {id = 101, tmplId = 101, name = "城堡", func = 1, type = 0, upgrade = {[1] = {buildTime = 1}, [2] = {buildTime = 1}}},
  [111] = {id = 111, tmplId = 111, name = "步兵学校", func = 11, type = 0, upgrade = {}},
  [114] = {id = 114, tmplId = 114, name = "金币工坊", func = 14, type = 2, upgrade = {}},
  [119] = {id = 119, tmplId = 119, name = "大使馆", func = 19, type = 0, upgrade = {}},
  [120] = {id = 120, tmplId = 120, name = "金库", func = 20, type = 0, upgrade = {}},
  [121] = {id = 121, tmplId = 121, name = "城墙", func = 21, type = 0, upgrade = {}},
  [123] = {id = 123, tmplId = 123, name = "征兵处", func = 23, type = 0, upgrade = {}},
  [124] = {id = 124, tmplId = 124, name = "铁匠铺", func = 24, type = 0, upgrade = {}},
  [201] = {id = 201, tmplId = 2001, name = "金矿", func = 0, type = 3, param = 2,
           upgrade = {[0] = {buildTime = 1, condition = {show = {build = 101, level = 2}}}}},
  [202] = {id = 202, tmplId = 2001, name = "伐木场", func = 0, type = 3, param = 3,
           upgrade = {[0] = {buildTime = 1, condition = {show = {build = 101, level = 2}}}}},
  [203] = {id = 203, tmplId = 2001, name = "采石场", func = 0, type = 3, param = 4,
           upgrade = {[0] = {buildTime = 1, condition = {show = {build = 114, level = 3}}}}},
  [204] = {id = 204, tmplId = 2002, name = "铁矿场", func = 0, type = 3, param = 5, upgrade = {}}
})";

// Each info entry is a function in text form, called with type, function and line. It returns a
// template or a table. For func 11 the table holds the attribute, the main text and a suffix that
// is added only if the next level raises the attribute. {1} and {2} are filled by position, the
// others by name.
constexpr const char* kLanguage = R"({
  "buildingInfo": "function(btype, bfunc, bline) if bfunc == 1 then return \"解锁：{buildings}\" elseif bfunc == 19 then return \"借用{borrowMax}%→{nextborrowMax}%\" elseif bfunc == 21 then return \"保护{protecttime}→{nextprotecttime}\" elseif bfunc == 11 then return {\"attack\", \"{soldiertype}{attrname}{attrvalue}\", \"→{nextattrvalue}\"} elseif bfunc == 14 then if bline == 1 then return {\"新增{amount}座\"} end return \"{name}+{increase}%\" elseif bfunc == 23 then return \"Lv{buildLv}→{nextbuildLv}: {buildAmt}→{nextbuildAmt}\" elseif bfunc == 24 then if bline == 1 then return \"开放{1}级锻造\" end return \"{1}阶锻造时间-{2}%\" end return \"\" end",
  "buildingZeroInfo": "function(btype, bfunc, bline) if bfunc == 23 then return \"征召{buildAmt}/{totalAmt} Lv{buildLv}{nextbuildLv}\" elseif btype == 3 then return \"产量{yield}\" end return \"\" end",
  "buildingMaxInfo": "function(btype, bfunc, bline) if bfunc == 21 then return \"保护{protecttime}\" elseif bfunc == 23 then return \"Lv{buildLv}/{nextbuildLv}\" elseif bfunc == 19 then return \"借用{borrowMax}%\" elseif bfunc == 20 then return \"金币{coin}\" end return \"\" end",
  "soldierType": "function(n) return \"步兵\" end",
  "attack": "攻击",
  "无": "无"
})";

class HallBuildingInfo : public citytest::CityFixture {
 protected:
  void SetUp() override {
    CityFixture::SetUp();
    // Rows count from 1, one for each level. borrowMax and the workshop's value are in tenths of a
    // percent, so 25 is written 2.5%. School rows add up: attack is 5 at level 1, still 5 at level
    // 2, whose row gives defence, and 5 + 5 = 10 at level 3.
    files({{CityMgr::kBuildingFile, kBuildings},
           {"config/home/embassy", "{{help = 5, borrowMax = 25}, {help = 6, borrowMax = 30}}"},
           {"config/home/wall", "{{buffdesc = \"坚固\", protectTime = 3600}, {protectTime = 7200}}"},
           {"config/home/recruit", "{{buildAmt = 2, totalAmt = 100}, {buildAmt = 3, totalAmt = 150}}"},
           {"config/home/soldierschooltp1", "{{attack = 5}, {defence = 1}, {attack = 5}}"},
           {"config/home/ore",
            "{[2001] = {{buildTime = 7, buildAmt = 1, storage = 10}}, [2002] = {{buildTime = 0, buildAmt = 5}}}"},
           {"config/home/currencyincrease2", "{{value = 25}, {value = 50}}"},
           {"config/home/vault", "{{coin = 100}}"}});
    app::Localization::LoadLanguageText(kLanguage, "city language");
  }
  void TearDown() override { CityFixture::TearDown(); }
  core::Value building(double id) { return city().GetBuildingTmpl(id); }
};

// Builds the expected text with the same formatter and settings, so the wall cases check that a
// duration is written, not how the formatter words it.
std::string duration(double seconds) { return app::TimeUtil::DescTime("hhmmss", seconds, true, 2); }

// level is the building's present level, and an upgrade line compares it with the next: recruit
// level 1 reads rows 1 and 2, "2→3". At level 0 the values come from row 1. The yield is per hour:
// 3600 / 7 is 514.28, cut to 514, and a period of 0 gives 0 instead of a division by zero. A
// placeholder with no value stays in the text, as {coin} does at level 5.
TEST_F(HallBuildingInfo, Lines) {
  enum Form { Zero, Upgrade, Max };
  struct Case {
    const char* what;
    Form form;
    double id;
    int level, line;
    std::string want;
  } cases[] = {
      {"zero: level 1 values, {buildLv} is the level, no next level", Zero, 123, 0, 1, "征召2/100 Lv0{nextbuildLv}"},
      {"upgrade: both levels", Upgrade, 123, 1, 1, "Lv1→2: 2→3"},
      {"max: {nextbuildLv} still replaced", Max, 123, 2, 1, "Lv2/3"},
      {"a fraction in its shortest form, a whole number plain", Upgrade, 119, 1, 1, "借用2.5%→3%"},
      {"max embassy", Max, 119, 2, 1, "借用3%"},
      {"hourly yield: whole part of 3600 / 7", Zero, 201, 0, 1, "产量514"},
      {"a period of 0 yields 0", Zero, 204, 0, 1, "产量0"},
      {"wall upgrade lines write durations", Upgrade, 121, 1, 1, "保护" + duration(3600) + "→" + duration(7200)},
      {"wall max lines write seconds", Max, 121, 1, 1, "保护3600"},
      {"two revealed buildings joined", Upgrade, 101, 1, 1, "解锁：金矿, 伐木场"},
      {"none revealed: the text of 无", Upgrade, 101, 2, 1, "解锁：无"},
      {"the next school row does not raise the attribute: no suffix", Upgrade, 111, 1, 1, "步兵攻击5"},
      {"the next school row raises it", Upgrade, 111, 2, 1, "步兵攻击5→10"},
      {"workshop list line, nothing revealed: empty", Upgrade, 114, 1, 1, ""},
      {"workshop list line, one producer revealed", Upgrade, 114, 2, 1, "新增1座"},
      {"workshop text line", Upgrade, 114, 1, 2, "铜钱+2.5%"},
      {"a missing row keeps its placeholder", Max, 120, 5, 1, "金币{coin}"},
      {"vault row", Max, 120, 1, 1, "金币100"},
  };
  for (const Case& c : cases) {
    const core::Value b = building(c.id);
    // The form picks the function. All three take the same arguments, so one table can hold every
    // case.
    const std::string got = c.form == Zero      ? UIHallBuilding::GetZeroInfo(b, c.level, c.line)
                            : c.form == Upgrade ? UIHallBuilding::GetUpgradeInfo(b, c.level, c.line)
                                                : UIHallBuilding::GetMaxInfo(b, c.level, c.line);
    EXPECT_EQ(got, c.want) << c.what;
  }
  // Guards the wall cases: if the formatter returned plain seconds, the upgrade and max lines
  // would look alike and the difference would go untested.
  EXPECT_NE(duration(3600), "3600");
}

// The smithy's upgrade lines read the forge model's effect of the next
// level: the forge level it opens, else the tier whose time shrinks and by
// how much (the model's default tunables).
TEST_F(HallBuildingInfo, SmithyLinesTellTheForgeEffectOfTheNextLevel) {
  testsupport::StandIns forges;
  forges.manager(forge::ForgeManager::kKey, [](app::MyApp& app, const std::string& key) {
    forge::ForgeManager::Options o;
    // Four tiers of forging.
    o.reader = [](std::string_view name) -> std::optional<std::string> {
      // The smithy's second case names tier 4, so the table must reach that far.
      if (name == forge::ForgeManager::kTierFile) return std::string("{{id = 1}, {id = 2}, {id = 3}, {id = 4}}");
      return std::nullopt;
    };
    return core::Ref<app::ManagerBase>(new forge::ForgeManager(app, key, std::move(o)));
  });
  // level is the present level, one below the level each description names. Going from 4 to 5 has
  // two effects and fills both lines; from 2 to 3 there is only the tier, which moves up to the
  // first line and leaves the second empty.
  struct Case {
    const char* what;
    int level, line;
    std::string want;
  } cases[] = {
      {"level 5 opens forge level 2", 4, 1, "开放2级锻造"},
      {"and shortens tier 4 by 5%", 4, 2, "4阶锻造时间-5%"},
      {"level 3 opens nothing: the first line tells the tier", 2, 1, "2阶锻造时间-5%"},
      {"and the second is empty", 2, 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UIHallBuilding::GetUpgradeInfo(building(124), c.level, c.line), c.want) << c.what;
}

// The building rows are still loaded, so only the language is absent. The entry's key then stands
// in for the text, and nothing is filled in.
TEST_F(HallBuildingInfo, AMissingEntryGivesItsKey) {
  // Drops the table that SetUp loaded, so it has to come before the calls.
  app::Localization::Reset();
  EXPECT_EQ(UIHallBuilding::GetMaxInfo(building(121), 1, 1), "buildingMaxInfo");
  EXPECT_EQ(UIHallBuilding::GetZeroInfo(building(121), 0, 1), "buildingZeroInfo");
}

}  // namespace
