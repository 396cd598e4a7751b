/*
 * Checks the tooltips for costs, rewards, action points and city currency by seeding HintWorld's
 * templates and the player's synced records, creating the view and reading its labels. Creation
 * fills the rows, so texts can be read without showing the view, but templates, levels and records
 * have to be in place before create. Stacking, taps and the running countdown are tested on a
 * shown tooltip. A label that still holds a layout placeholder such as {1} tells that nothing was
 * written to it.
 */
#include <gtest/gtest.h>

#include "app/views/hint/hintcitycurrency.hpp"
#include "app/views/hint/hintcost.hpp"
#include "app/views/hint/hintplayerenergy.hpp"
#include "core/callable.hpp"
#include "engine/ui/button.hpp"
#include "tests/app/views/hint/hint_fixture.hpp"

namespace {

using core::Value;
using hinttest::HintFixture;
using testsupport::HintWorld;

// Seeds the items, sources, heroes and storage building that the cost, reward and city tests
// share; a test adds or overrides only what it needs.
class HintCostTest : public HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    auto& w = HintWorld::get();
    // Item 101 has source 0, which gives no source row; 102 has a source that can be followed, and
    // 103 one whose check returns a refusal text.
    w.items[101] = rec({{"name", "铁剑"}, {"desc", "普通的剑"}, {"sourceid", 0}});
    w.items[102] = rec({{"name", "加速券"}, {"desc", "缩短时间"}, {"sourceid", 5}});
    w.items[103] = rec({{"name", "钥匙"}, {"desc", "开宝箱"}, {"sourceid", 6}});
    w.sources[5] = rec({{"desc", "商店购买"}, {"goto", rec({{1, rec({{"type", 2}, {"param", "shop.uishop"}})}})}});
    w.sources[6] = rec({{"desc", "副本掉落"},
                        {"goto", rec({{1, 1}})},
                        {"check", Value(core::function([](core::Args) { return Value("副本尚未开启"); }))}});
    w.heroes[301] = rec({{"name", "亚瑟"}, {"desc", "王者"}, {"soulDesc", "集齐可招募"}, {"source", "酒馆"}});
    // Has no soulDesc: as a soul, this hero must show an empty description and not fall back to
    // desc.
    w.heroes[302] = rec({{"name", "无魂"}, {"desc", "无魂之人"}, {"source", "远方"}});
    // The storage building at level 3 holds up to 50000 coin.
    w.buildings[11] = rec({{"id", 11}, {"type", 1}});
    buildingLevel(11, 3);
    w.storage[3] = rec({{"coin", 50000}, {"wood", 40000}});
    balances({{2, 12345}, {1, 88}});
    // Seven of item 101 are owned; item 102 has no record, so its amount reads 0.
    sync("item", {{1, {Value(101), Value(7)}}});
  }
};

// Rows shown: title and the texts of the rows present; "-" for hidden.
struct CostCase {
  const char* name;
  double type, param;
  const char* title;
  // An empty string is not the same as "-": the row is visible but its text is empty.
  const char* desc;
  const char* source;
  const char* amount;
  const char* maxAmount;
  bool go;
};

class HintCostRows : public HintCostTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(HintCostRows, FillsTheRowsOfTheEntry) {
  const CostCase& c = GetParam();
  auto h = create<hint::HintCost>(hint::HintCost::kViewName, {rec({{"type", c.type}, {"param", c.param}})});
  ASSERT_TRUE(h);
  // Looks at visibility before text, because a hidden row can still hold text from the layout.
  auto row = [&](const char* node, const char* label) {
    return shown(*h, node) ? textOf(*h, label) : std::string("-");
  };
  EXPECT_EQ(textOf(*h, "lbTitle"), c.title);
  EXPECT_EQ(row("ndDesc", "lbDesc"), c.desc);
  EXPECT_EQ(row("ndSource", "lbSource"), c.source);
  EXPECT_EQ(row("ndAmount", "lbAmount"), c.amount);
  EXPECT_EQ(row("ndMaxAmount", "lbMaxAmount"), c.maxAmount);
  EXPECT_EQ(shown(*h, "btGoto"), c.go);
}

// The name field becomes the suffix of the gtest test name, so it must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintCostRows,
    ::testing::Values(
        // Plain amount, no separators; the storage limit of level 3.
        CostCase{"coin", 1, 2, "金币", "建造和训练的基本资源", "金矿产出", "12345", "50000", false},
        CostCase{"goldHasNoStorageRow", 1, 1, "钻石", "通用的珍贵货币", "充值获得", "88", "-", false},
        CostCase{"itemWithoutSource", 4, 101, "铁剑", "普通的剑", "-", "7", "-", false},
        CostCase{"itemNotOwned", 4, 102, "加速券", "缩短时间", "商店购买", "0", "-", true},
        CostCase{"missingItemTemplate", 4, 999, "", "-", "-", "0", "-", false},
        CostCase{"hero", 2, 301, "亚瑟", "王者", "酒馆", "-", "-", false},
        CostCase{"heroSoul", 23, 301, "亚瑟", "集齐可招募", "酒馆", "-", "-", false},
        CostCase{"heroSoulWithoutSoulDesc", 23, 302, "无魂", "", "远方", "-", "-", false},
        CostCase{"teamHeroXP", 20, 0, "英雄经验", "提升英雄等级", "-", "-", "-", false},
        CostCase{"warDevote", 1001, 0, "国家贡献", "为国家出力所得", "国战", "-", "-", false},
        CostCase{"warjoinerDevote", 26, 0, "国家贡献", "为国家出力所得", "国战", "-", "-", false},
        // The type is compared whole: sub-type bits make it unknown here.
        CostCase{"currencyWithSubType", 65537, 2, "", "-", "-", "-", "-", false},
        CostCase{"plot", 6, 1, "", "-", "-", "-", "-", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HintCostTest, WithoutTheStorageLevelRecordThereIsNoLimitRow) {
  // A storage record exists for level 3 only, so at level 4 the lookup finds no limit.
  buildingLevel(11, 4);
  auto h = create<hint::HintCost>(hint::HintCost::kViewName, {rec({{"type", 1}, {"param", 2}})});
  EXPECT_FALSE(shown(*h, "ndMaxAmount"));
}

TEST_F(HintCostTest, GoToRunsTheSourceOrToastsItsRefusal) {
  auto go = [&](double item) {
    auto h = create<hint::HintCost>(hint::HintCost::kViewName, {rec({{"type", 4}, {"param", item}})});
    showAt(*h);
    tap(*part(*h, "btGoto"));
    EXPECT_EQ(h->state(), app::HintBase::State::Shown) << "the go-to leaves the tooltip to the view it opens";
  };
  go(102);
  ASSERT_EQ(HintWorld::get().gotos.size(), 1u);
  // The whole goto table is handed on, so the entry sits under key 1 of the recorded value.
  EXPECT_EQ(core::toDisplayText(HintWorld::get().gotos[0].asTable().get(1.0).asTable().get("param")), "shop.uishop");
  EXPECT_TRUE(toasts.shown.empty());
  // Source 6 has both a goto and a check; the text the check returns wins and is toasted.
  go(103);
  EXPECT_EQ(HintWorld::get().gotos.size(), 1u) << "a refused source does not navigate";
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("副本尚未开启"), false));
}

// Type 1 shows description, source, amount and limit, type 20 only the description. Hidden rows
// must give up their height, so the second panel has to be more than 100 units shorter.
TEST_F(HintCostTest, ShownTheRowsItHidStackWithoutGaps) {
  auto full = create<hint::HintCost>(hint::HintCost::kViewName, {rec({{"type", 1}, {"param", 2}})});
  full->ShowHint({300, 320}, app::HintBase::RIGHT);
  auto hero = create<hint::HintCost>(hint::HintCost::kViewName, {rec({{"type", 20}, {"param", 0}})});
  hero->ShowHint({300, 320}, app::HintBase::RIGHT);
  EXPECT_LT(hero->m_panelHint->getContentSize().height, full->m_panelHint->getContentSize().height - 100);
}

// Which reward entries get a tooltip: by the low 16 bits of the type.
TEST_F(HintCostTest, SupportDropByRootType) {
  struct Case {
    Value entry;
    bool supported;
  };
  // The root type is type & 0xffff: 0x30004 gives 4 and is supported, 0x10003 gives 3 and is not.
  // The type may also come under droptype, as in 65537 = 0x10001, which gives 1.
  const Case cases[] = {
      {rec({{"type", 1}}), true},
      {rec({{"type", 2}}), true},
      {rec({{"type", 4}}), true},
      {rec({{"type", 20}}), true},
      {rec({{"type", 23}}), true},
      {rec({{"type", 26}}), true},
      {rec({{"type", 1001}}), true},
      {rec({{"type", 0x30004}}), true},
      {rec({{"type", 0x10000 + 1001}}), true},
      {rec({{"droptype", 65537}}), true},
      {rec({{"type", 3}}), false},
      {rec({{"type", 5}}), false},
      {rec({{"type", 13}}), false},
      {rec({{"type", 0x10003}}), false},
      {rec({{"type", 1002}}), false},
      {rec({}), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hint::HintDrop::SupportDrop(c.entry), c.supported)
        << core::toDisplayText(c.entry.asTable().get("type")) << core::toDisplayText(c.entry.asTable().get("droptype"));
}

// Unlike HintCost, this view goes by the low bits of the type, so 65537 with dropparam 2 names the
// coin.
TEST_F(HintCostTest, HintDropNamesTheRootType) {
  struct Case {
    Value entry;
    const char* name;
    const char* desc;
  };
  const Case cases[] = {
      {rec({{"droptype", 65537}, {"dropparam", 2}}), "金币", "建造和训练的基本资源"},
      {rec({{"type", 4}, {"param", 101}}), "铁剑", "普通的剑"},
      {rec({{"type", 23}, {"param", 301}}), "亚瑟", "集齐可招募"},
      {rec({{"type", 20}}), "英雄经验", "提升英雄等级"},
      {rec({{"type", 26}}), "国家贡献", "为国家出力所得"},
  };
  for (const Case& c : cases) {
    auto h = create(hint::HintDrop::kViewName, {c.entry});
    EXPECT_EQ(textOf(*h, "lbName"), c.name);
    EXPECT_EQ(textOf(*h, "lbDesc"), c.desc);
  }
}

// Action points: 300 at most, a point every 360 s (the shipped table).
class HintEnergyTest : public HintFixture {};

TEST_F(HintEnergyTest, CountDownsToTheNextPointAndToFull) {
  struct Case {
    const char* name;
    double points;
    double sinceFresh;
    bool full;
    const char* energy;
    const char* next;
    const char* toFull;
  };
  // At 295 points and 100 s in, the next point comes after 360 - 100 = 260 s (00:04:20), and the
  // other four make it 260 + 4 * 360 = 1700 s (00:28:20).
  const Case cases[] = {
      {"fivePointsShort", 295, 100, false, "体力：295/300", "下一点恢复：00:04:20", "全部恢复：00:28:20后体力已满"},
      // 400 s since the reference: one point recovered, 40 s into the next.
      {"onePointRecovered", 290, 400, false, "体力：291/300", "下一点恢复：00:05:20", "全部恢复：00:53:20后体力已满"},
      {"full", 300, 100, true, "体力：300/300", "下一点恢复：{1}", "全部恢复：{1}后{2}已满"},
      {"aboveTheCap", 320, 0, true, "体力：320/300", "下一点恢复：{1}", "全部恢复：{1}后{2}已满"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    balances({{8, c.points}});
    sync("actPoint", {{8, {Value(8), Value(0), Value(kNoon - c.sinceFresh)}}});
    auto h = create<hint::HintPlayerEnergy>(hint::HintPlayerEnergy::kViewName, {Value(8)});
    EXPECT_EQ(textOf(*h, "labelFull"), "体力已满");
    EXPECT_EQ(textOf(*h, "playerEnergy"), c.energy);
    EXPECT_EQ(shown(*h, "nodeFull"), c.full);
    EXPECT_EQ(shown(*h, "nodeNormal"), !c.full);
    // In the full cases the countdown labels keep their placeholders, as no time is written to
    // them.
    EXPECT_EQ(textOf(*h, "energyTime"), c.next);
    EXPECT_EQ(textOf(*h, "energyTimeEnd"), c.toFull);
  }
}

TEST_F(HintEnergyTest, RestacksOnceWhenItTurnsFullAndCountsDownEachSecond) {
  balances({{8, 295}});
  sync("actPoint", {{8, {Value(8), Value(0), Value(kNoon - 100)}}});
  int now = 0;
  // The lambda holds now by reference, so each assignment to it moves the device clock.
  engine::setDeviceClock([&now] { return kNoon + now; });
  auto h = create<hint::HintPlayerEnergy>(hint::HintPlayerEnergy::kViewName, {Value(8)});
  h->ShowHint({300, 320}, app::HintBase::RIGHT);
  const float normalHeight = h->m_panelHint->getContentSize().height;
  now = 1;
  // Slightly more than a second, so that a once-a-second update is due. The 260 s left at the
  // start have become 259, which reads 00:04:19.
  step(1.1f);
  EXPECT_EQ(textOf(*h, "energyTime"), "下一点恢复：00:04:19");
  EXPECT_EQ(h->restacks(), 0);
  balances({{8, 300}});
  // Lets several updates pass after the pool is full: the restack must happen at the change and
  // not again at each update.
  for (int s = 2; s < 6; ++s) {
    now = s;
    step(1.1f);
  }
  EXPECT_TRUE(shown(*h, "nodeFull"));
  EXPECT_FALSE(shown(*h, "nodeNormal"));
  EXPECT_EQ(h->restacks(), 1);
  EXPECT_LT(h->m_panelHint->getContentSize().height, normalHeight);
}

// Point 5 has a balance but no recovery template: the view is still created, logs one error and
// leaves the layout text as it is.
TEST_F(HintEnergyTest, WithoutARecoveryRecordItReportsAndFillsNothing) {
  balances({{5, 10}});
  auto h = create<hint::HintPlayerEnergy>(hint::HintPlayerEnergy::kViewName, {Value(5)});
  ASSERT_TRUE(h);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"can't find actpoint 5 recoverTmpl"});
  EXPECT_EQ(textOf(*h, "playerEnergy"), "{1}：{2}/{3}");
}

// Without a pool record the pool reads full (its maximum).
TEST_F(HintEnergyTest, WithoutAPoolRecordItReadsFull) {
  balances({{8, 12}});
  auto h = create<hint::HintPlayerEnergy>(hint::HintPlayerEnergy::kViewName, {Value(8)});
  EXPECT_EQ(textOf(*h, "playerEnergy"), "体力：300/300");
  EXPECT_TRUE(shown(*h, "nodeFull"));
  EXPECT_EQ(textOf(*h, "energyTime"), "下一点恢复：{1}");
}

// Output per hour; a period of 0 adds nothing instead of dividing by it.
TEST(HintCityOutput, PerHourRoundsDownAndIgnoresEmptyPeriods) {
  struct Case {
    std::optional<double> amount, period;
    double perHour;
  };
  // The result is amount * 3600 / period, rounded down: 10 in 7 s is 5142.86 an hour, so 5142. A
  // zero or negative period or a missing value gives 0.
  const Case cases[] = {{100, 60, 6000}, {7, 3600, 7}, {10, 7, 5142}, {100, 0, 0},
                        {100, -5, 0},    {{}, 60, 0},  {100, {}, 0}};
  for (const Case& c : cases) EXPECT_EQ(hint::perHour(c.amount, c.period), c.perHour);
}

TEST_F(HintCostTest, CityCurrencyLeavesOutProducersWithoutAPeriod) {
  auto& w = HintWorld::get();
  w.buildings[21] = rec({{"id", 21}, {"type", 2}, {"func", 0}, {"param", 2}, {"tmplId", 501}});
  w.buildings[22] = rec({{"id", 22}, {"type", 2}, {"func", 0}, {"param", 2}, {"tmplId", 502}});
  w.buildings[23] = rec({{"id", 23}, {"type", 3}, {"param", 2}, {"tmplId", 501}});
  w.buildings[24] = rec({{"id", 24}, {"type", 2}, {"func", 1}, {"param", 2}, {"tmplId", 501}});
  for (const auto& [id, level] : std::map<double, double>{{11, 3}, {21, 2}, {22, 1}, {23, 2}, {24, 2}})
    buildingLevel(id, level);
  // 50 every 60 s is 3000 an hour. Template 501 has this at level 2 and serves buildings 21, 23
  // and 24, of which just two may count; 502 has a period of 0, so building 22 adds nothing.
  w.ore[501] = rec({{2, rec({{"buildAmt", 50}, {"buildTime", 60}})}});
  w.ore[502] = rec({{1, rec({{"buildAmt", 50}, {"buildTime", 0}})}});
  w.vault[1] = rec({{"coin", 2000}});
  // Of the borrowed outputs, 10 every 36 s gives 1000 an hour and the one with period 0 gives
  // nothing.
  sync("playerborrow", {{1, {Value(2), Value(10), Value(0)}}, {2, {Value(2), Value(10), Value(36)}}});
  auto h = create(hint::HintCityCurrency::kViewName, {Value(2)});
  EXPECT_EQ(textOf(*h, "currencyAmount"), "金币：12,345");
  EXPECT_EQ(textOf(*h, "currencyStorage"), "仓库上限：50,000");
  // 3000 + 3000 from the two producers with a period, 1000 borrowed.
  EXPECT_EQ(textOf(*h, "currencyBuildCity"), "城内产量：7000/小时");
  EXPECT_EQ(textOf(*h, "currencyBuildOutside"), "城外产量：0/小时");
  EXPECT_EQ(textOf(*h, "currencyBuildCountry"), "国家产量：暂无城市/小时");
  EXPECT_EQ(textOf(*h, "currencyBuild"), "总产量：7000/小时");
  EXPECT_EQ(textOf(*h, "currencyKeep"), "保护数量：2000");
}

// The country's output comes through the player's war joiner record.
TEST_F(HintCostTest, CityCurrencyCountsTheJoinersCountry) {
  const struct {
    double joinerPlayer;
    const char* country;
  } cases[] = {{7, "国家产量：500/小时"}, {8, "国家产量：暂无城市/小时"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.joinerPlayer);
    // The player here is 7; when the joiner record belongs to player 8, no country is found.
    sync("warjoiner", {{1, {Value(c.joinerPlayer), Value(3)}}});
    // The joiner's second value, 3, is matched with the first value of the country records and not
    // with their keys 1 and 2. Country 4 with 900 comes first, so simply taking the first record
    // would show.
    sync("warcountry", {{1, {Value(4), Value(900)}}, {2, {Value(3), Value(500)}}});
    auto h = create(hint::HintCityCurrency::kViewName, {Value(2)});
    EXPECT_EQ(textOf(*h, "currencyBuildCountry"), c.country);
  }
}

}  // namespace
