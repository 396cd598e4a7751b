// The private-building panel of fief site 10101 (a coin field of 青龙城,
// levels 1 to 3 at 500, 1000 and 1500 silver): what it shows held and not
// held, the upgrade's refusals and request, the way to become lord, and the
// effect lines of every kind of war-city building.

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/views/campaignmap/uiwarcitypersonalbuilding.hpp"
#include "app/views/campaignmap/upgradeinfo.hpp"
#include "engine/ui/button.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace warcitytest {
namespace {

using campaignmap::UIWarCityPersonalBuilding;

// Opens the panel on a copy of one site's config and checks it for viewers who differ in level,
// silver, title and country. state() pushes those records, open() builds the view, and
// tapUpgrade() presses the real button, after which upgrades() reads what went over the wire. Two
// tests leave the panel out and call GetUpgradeInfo directly, as its lines depend only on the
// template, the level, the line index and the loaded records and texts. Records stay between the
// cases of a test, so a later case builds on what an earlier one pushed.
constexpr double kSite = 10101;

class PersonalBuilding : public WarCityMarkers {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarCityMarkers::registerMore(s);
    cost::registerCostModels();
    item::registerItemModels();
    s.view<QuietView>("campaignmap.uiwarcitypower");
  }
  void SetUp() override {
    WarCityMarkers::SetUp();
    // Title 1 allows level 3, title 2 level 2, title 3 level 9.
    file("config/war/wartitle/1",
         "{[1] = {privatebuildlvlimit = 3}, [2] = {privatebuildlvlimit = 2}, [3] = {privatebuildlvlimit = 9}}");
    city(101, {{"countryId", Value(1)}});
  }
  // Level 0 means that no fief record is pushed. It doesn't remove one pushed earlier in the same
  // test, which takes an erase.
  void state(double level, double silver, double workId = 1, double country = 1) {
    push("warjoiner",
         {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(country)}, {"workId", Value(workId)}}}});
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"silver", Value(silver)}}}});
    if (level > 0)
      push("warPrivateBuild", {{1, {{"warcityId", Value(101)}, {"tmplId", Value(kSite)}, {"level", Value(level)}}}});
    frame();
  }
  // The city id is a Value so that a test can pass it as text. It is set on a copy of the site's
  // table, which keeps it out of the config table that other lookups return.
  core::Ref<UIWarCityPersonalBuilding> open(Value cityId = Value(101.0)) {
    auto site = core::Table::make();
    war().GetWarCitySubTmpl(kSite).asTable().forEach([&](const Value& k, const Value& v) { site->set(k, v); });
    site->set("cityId", cityId);
    const Value args[] = {Value(scene_), Value(site)};
    core::Ref<app::ViewBase> v = app_->createView(UIWarCityPersonalBuilding::kViewName, core::Args(args, 2));
    frames(30);  // popped in
    return core::Ref<UIWarCityPersonalBuilding>(dynamic_cast<UIWarCityPersonalBuilding*>(v.get()));
  }
  // ASSERT_TRUE works only in a function returning void, and on failure it leaves this helper, not
  // the calling test.
  void tapUpgrade(UIWarCityPersonalBuilding& p) {
    engine::Node* bt = nodeOf(p, "btUpgrade");
    ASSERT_TRUE(bt);
    testsupport::tapMiddle(*bt);
    frame();
  }
  std::vector<std::string> upgrades() const { return wire.sent(native::MSG_TAG::War_UpgradeCityBuilding); }
};

TEST_F(PersonalBuilding, HeldStatesAndWhatTheUpgradeButtonDoes) {
  struct Case {
    double level, silver, workId;
    const char* visible;  // the one of lbWorkMatch, lbWorkNotMatch, lbMaxLevel
    bool grey, sends;
    const char* toast;
    const char* levelText;
  };
  // The number after the slash is the lower of the title's limit and the table's three levels:
  // title 2 gives 2/2, title 3 allows 9 but gives 2/3. The last level of the table wins over the
  // title, so level 3 under title 1 shows lbMaxLevel, and so does level 7, which lies above the
  // table.
  const Case cases[] = {
      {1, 5000, 1, "lbWorkMatch", false, true, nullptr, "农田 Lv.1/3"},
      {1, 499, 1, "lbWorkMatch", false, false, nullptr, "农田 Lv.1/3"},  // the shortfall feedback only
      {2, 5000, 2, "lbWorkNotMatch", true, false, nullptr, "农田 Lv.2/2"},
      {3, 5000, 1, "lbMaxLevel", false, false, "该设施等级已满，无法继续升级", "农田 Lv.3/3"},
      {2, 5000, 3, "lbWorkMatch", false, true, nullptr, "农田 Lv.2/3"},  // a limit above the table
      {7, 5000, 3, "lbMaxLevel", false, false, "该设施等级已满，无法继续升级", "农田 Lv.7/3"},
  };
  for (const Case& c : cases) {
    state(c.level, c.silver, c.workId);
    auto p = open();
    ASSERT_TRUE(p);
    // Exactly one of the three labels may show, so the other two are checked for being hidden.
    for (const char* name : {"lbWorkMatch", "lbWorkNotMatch", "lbMaxLevel"})
      EXPECT_EQ(shown(*p, name), std::string(name) == c.visible) << c.level << " " << name;
    EXPECT_EQ(shown(*p, "ndCost"), std::string(c.visible) != "lbMaxLevel");
    EXPECT_TRUE(shown(*p, "btUpgrade"));
    EXPECT_FALSE(shown(*p, "btBecome") || shown(*p, "lbBecome") || shown(*p, "lbNotCountry"));
    // Grey marks only the title's limit. Too little silver and the last level leave the button in
    // colour, though neither sends a request.
    EXPECT_EQ(app::ColorUtil::isGray(*nodeOf(*p, "btUpgrade")), c.grey) << c.level;
    EXPECT_EQ(textOf(nodeOf(*p, "lbLevel")), c.levelText);
    wire.trace.clear();
    toasts.shown.clear();
    tapUpgrade(*p);
    EXPECT_EQ(upgrades().size(), c.sends ? 1u : 0u) << c.level << " " << c.silver;
    if (c.toast) {
      ASSERT_FALSE(toasts.shown.empty());
      // The flag is true here even though nothing was upgraded, unlike the false that goes with a
      // server error.
      EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string(c.toast), true));
    }
    app::MessageDelegate::resetAll();
    p->removeFromParent(true);
  }
}

TEST_F(PersonalBuilding, UpgradeSendsTheSameNumberForATextCityAndToastsTheReply) {
  const std::pair<const char*, bool> replies[] = {{"", true}, {"银币不足", false}};
  for (const auto& [error, good] : replies) {
    state(1, 5000);
    // The city id goes in as the text "101", and the request must still carry the plain number
    // 101.
    auto p = open(Value("101"));
    wire.trace.clear();
    toasts.shown.clear();
    tapUpgrade(*p);
    EXPECT_EQ(upgrades(),
              std::vector<std::string>{std::to_string(native::MSG_TAG::War_UpgradeCityBuilding) + "[501,101,10101]"});
    wire.serverSends(native::MSG_TAG::War_UpgradeCityBuilding, error);
    frame();
    ASSERT_FALSE(toasts.shown.empty());
    // An empty reply means success and brings the panel's own text; otherwise the server's text is
    // shown as it came.
    EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string(*error ? error : "升级成功"), good));
    p->removeFromParent(true);
  }
}

TEST_F(PersonalBuilding, WithoutAFiefOnlyAnOwnCountrysCityOffersToBecomeLord) {
  // SetUp gives the city to country 1, so a viewer of country 2 is a foreigner there.
  const std::pair<double, bool> cases[] = {{1, true}, {2, false}};
  for (const auto& [country, offers] : cases) {
    state(0, 5000, 1, country);
    auto p = open();
    EXPECT_EQ(shown(*p, "btBecome"), offers);
    EXPECT_EQ(shown(*p, "lbBecome"), offers);
    EXPECT_EQ(shown(*p, "lbNotCountry"), !offers);
    for (const char* name : {"lbWorkNotMatch", "lbWorkMatch", "ndCost", "lbMaxLevel", "currency", "btUpgrade"})
      EXPECT_FALSE(shown(*p, name)) << name;
    // A site that is not held is shown as if at level 1.
    EXPECT_EQ(textOf(nodeOf(*p, "lbLevel")), "农田 Lv.1/3");
    if (!offers) continue;
    views.opened.clear();
    testsupport::tapMiddle(*nodeOf(*p, "btBecome"));
    frames(30);
    EXPECT_FALSE(p->getParent()) << "closed";
    ASSERT_FALSE(views.opened.empty());
    EXPECT_EQ(views.opened.back().name, "campaignmap.uiwarcitypower");
    // The view for becoming lord gets the city's id as its first argument, not the site's.
    EXPECT_EQ(views.opened.back().args.at(0).numberOr(0), 101);
  }
}

TEST_F(PersonalBuilding, EffectLinesOfEveryKindAtALevelAndAtTheLast) {
  // Ore level 2 must be in force for the coin line: 30 coins in 600 s make 180 an hour, and 20
  // percent more gives 216. The silver line stays at its plain 20.
  push("wartime", {{1, {{"warTmplId", Value(1)}, {"startTime", Value(double(now) - 3600)}, {"oreLevel", Value(2)}}}});
  frame();
  struct Case {
    double tmplId, level;
    int index;
    const char* text;
  };
  const char* g = "<font color='#23EC39'>";
  const std::string next = g;
  const Case cases[] = {
      {1010001, 1, 1, nullptr},  // 守军数量：+1 → +2
      {1010002, 2, 1, nullptr},  // 城防加成：+20% → +30%
      {1010005, 3, 1, "封地数量：+3"},
      {kSite, 1, 1, "产出资源：铜钱"},
      {kSite, 3, 2, "每小时产量：216"},  // 30 a period of 600 s, +20 % for coin at ore level 2
      {10140, 1, 2, nullptr},            // silver has no ore bonus
      {10150, 3, 1, "人族攻击加成：+12%"},
      {kSite, 1, 3, ""},               // past the last line
      {kSite, 7, 2, "每小时产量：0"},  // above the table: no row, no period
  };
  // Texts for the rows with a null text, which contain the colour tag and so can't be plain
  // literals in the table. The key is the building alone, so two such rows for one building at
  // different levels would get the same text.
  const std::map<double, std::string> withNext = {
      {1010001, "守军数量：+1" + next + " → +2</font>"},
      {1010002, "城防加成：+20%" + next + " → +30%</font>"},
      {10140, "每小时产量：20" + next + " → 40</font>"},
  };
  for (const Case& c : cases) {
    const Value tmpl = war().GetWarCityBuildingTmpl(Value(c.tmplId), 101.0);
    const std::string want = c.text ? c.text : withNext.at(c.tmplId);
    EXPECT_EQ(campaignmap::GetUpgradeInfo(tmpl, c.level, c.index), want) << c.tmplId << " " << c.level;
  }
  // A nil template gives an empty line instead of an error.
  EXPECT_EQ(campaignmap::GetUpgradeInfo(Value(), 1, 1), "");
}

TEST_F(PersonalBuilding, PictureHeldAndNotHeld) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  state(1, 300);
  auto p = open();
  frames(30);
  const engine::render::Image held = testsupport::shootPicture(made, "fief_panel_held.png");
  EXPECT_TRUE(testsupport::drawnOver(held, *nodeOf(*p, "btUpgrade")));
  p->removeFromParent(true);
  // The viewer gets a fief at site 10102 before record 1 is erased, so the second picture shows
  // someone who holds land, just not this site.
  push("warPrivateBuild", {{2, {{"tmplId", Value(10102)}, {"level", Value(1)}}}});
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(1)}, {"workId", Value(1)}}}});
  frame();
  erase("warPrivateBuild", {1});
  auto q = open();
  frames(30);
  const engine::render::Image unheld = testsupport::shootPicture(made, "fief_panel_unheld.png");
  EXPECT_TRUE(testsupport::drawnOver(unheld, *nodeOf(*q, "btBecome")));
}

}  // namespace
}  // namespace warcitytest

namespace warcitytest {
namespace {

// A barracks table whose level 2 lacks its column, and a language without
// the highest-level text.
TEST_F(PersonalBuilding, AMissingColumnCountsZeroAndTheHighestLevelFallsBackToTheLevelText) {
  // Two rows make level 2 the last level, and its row has no armyAmt.
  file("config/war/warbuild/1_1", "{{armyAmt = 4}, {exp = 100}}");
  const Value tmpl = war().GetWarCityBuildingTmpl(Value(1010001), 101.0);
  const std::string next = "<font color='#23EC39'>";
  EXPECT_EQ(campaignmap::GetUpgradeInfo(tmpl, 1, 1), "守军数量：+4" + next + " → +0</font>");
  EXPECT_EQ(campaignmap::GetUpgradeInfo(tmpl, 2, 1), "守军数量：+0");
  // A number in place of the text counts as no text for the highest level.
  app::Localization::LoadLanguageText(R"({"warbuildingMaxInfo": 0})");
  // The level text at the last level: no next values to fill.
  EXPECT_EQ(campaignmap::GetUpgradeInfo(tmpl, 2, 1), "守军数量：+0" + next + " → +{nextamt}</font>");
}

}  // namespace
}  // namespace warcitytest
