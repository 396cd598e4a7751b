// Team creation: who is offered, the buttons for an empty and a formed
// position, the fatigue refusal, the question for a lower cap, the
// requests and the close on success.

#include <gtest/gtest.h>

#include "app/views/team/uiteamcreate.hpp"
#include "tests/app/views/team/troops_fixture.hpp"

namespace {

using team::UITeamCreate;
namespace tag = native::MSG_TAG;

class TeamCreate : public troopstest::TroopsFixture {
 protected:
  void SetUp() override {
    TroopsFixture::SetUp();
    wire.serverClockAt(100000);
    heroTemplate(33, 800);
    heroRow(7, 31);   // leads team 1
    heroRow(8, 32);   // leads team 2
    heroRow(9, 32);   // of team 2's template
    heroRow(10, 31);  // of team 1's template
    heroRow(11, 33);
    teamRow(1, 1, 7);
    teamRow(2, 2, 8);
  }
  UITeamCreate& open(double pos) {
    core::Value team(data().GetPlayerDataOne("team", core::Table::map({{core::Value("pos"), core::Value(pos)}}).get()));
    auto& v = make<UITeamCreate>(UITeamCreate::kViewName, {core::Value(scene_), team, core::Value(pos)});
    frames(2);
    return v;
  }
  static std::vector<double> ids(const std::vector<core::Value>& heroes) {
    std::vector<double> out;
    for (const auto& h : heroes) out.push_back(soldier::num(h, "dataId"));
    return out;
  }
  core::Value hero(double id) { return core::Value(data().GetPlayerData("hero", id)); }
};

// In the hero model's roster order: a team leader first, then the higher
// template among heroes of one quality, star and level.
TEST_F(TeamCreate, NoHeroOfAnotherLeadersTemplateIsOffered) {
  EXPECT_EQ(ids(open(1).allHero()), (std::vector<double>{7, 11, 10}));
  EXPECT_EQ(ids(open(2).allHero()), (std::vector<double>{8, 11, 9}));
  EXPECT_EQ(ids(open(3).allHero()), (std::vector<double>{11}));
}

TEST_F(TeamCreate, AnEmptyPositionAddsAHero) {
  auto& v = open(3);
  EXPECT_TRUE(v.selHeroData().isNil());
  EXPECT_FALSE(visible(at(v, "nodeHeroInfo")));
  EXPECT_TRUE(visible(at(v, "selectState")));
  v.choose(hero(11));
  EXPECT_TRUE(visible(at(v, "nodeHeroInfo")));
  EXPECT_TRUE(visible(at(v, "btSure")));
  EXPECT_EQ(textOf(at(v, "labelSure")), "添加英雄");
  EXPECT_FALSE(visible(at(v, "btDismiss")));
  v.pressSure();
  EXPECT_TRUE(alerts.shown.empty());
  EXPECT_EQ(sent(tag::Team_Create), (std::vector<std::string>{"1009[11,3]"}));
}

// Before a hero is chosen the two buttons that share a place both stay
// hidden: the layout shows them, one over the other.
TEST_F(TeamCreate, NothingChosenShowsNeitherButton) {
  auto& v = open(3);
  ASSERT_TRUE(v.selHeroData().isNil());
  EXPECT_FALSE(visible(at(v, "btSure")));
  EXPECT_FALSE(visible(at(v, "btDismiss")));
}

TEST_F(TeamCreate, AFormedTeamChangesOrDissolves) {
  auto& v = open(1);
  EXPECT_EQ(soldier::num(v.selHeroData(), "dataId"), 7);
  EXPECT_FALSE(visible(at(v, "btSure")));
  EXPECT_TRUE(visible(at(v, "btDismiss")));
  v.choose(hero(11));
  EXPECT_TRUE(visible(at(v, "btSure")));
  EXPECT_EQ(textOf(at(v, "labelSure")), "更换英雄");
  EXPECT_FALSE(visible(at(v, "btDismiss")));
  v.choose(hero(7));
  v.pressDismiss();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "确定要删除这只队伍吗？");
  EXPECT_EQ(alerts.shown[0].title, "解 散");
  EXPECT_TRUE(sent(tag::Team_Destroy).empty());
  alerts.shown[0].ok();
  EXPECT_EQ(sent(tag::Team_Destroy), (std::vector<std::string>{"1010[1]"}));
}

TEST_F(TeamCreate, ALowerCapAsksFirst) {
  struct Case {
    double heroId;
    bool asks;
  } cases[] = {{11, false}, {10, false}};  // 800 and 500 against 500
  for (const auto& c : cases) {
    alerts.shown.clear();
    wire.trace.clear();
    auto& v = open(1);
    v.choose(hero(c.heroId));
    v.pressSure();
    EXPECT_EQ(alerts.shown.size(), c.asks ? 1u : 0u) << c.heroId;
    EXPECT_EQ(sent(tag::Team_Create).size(), c.asks ? 0u : 1u) << c.heroId;
    app::MessageDelegate::resetAll();
    app::MessageDelegate::AddDefaultHandler();
  }
  // Team 2's hero 8 leads 300; ask for team 1 through a 300-cap hero.
  heroRow(12, 34);
  heroTemplate(34, 300);
  alerts.shown.clear();
  wire.trace.clear();
  auto& v = open(1);
  v.choose(hero(12));
  v.pressSure();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "英雄带兵上限减少，是否确认更换？");
  EXPECT_TRUE(sent(tag::Team_Create).empty());
  alerts.shown[0].ok();
  EXPECT_EQ(sent(tag::Team_Create), (std::vector<std::string>{"1009[12,1]"}));
}

TEST_F(TeamCreate, AFatiguedTeamRefusesBothWays) {
  auto& v = open(1);
  teamRow(1, 1, 7, 0, 100000 + 30);  // tired after opening: the press reads the record now
  v.choose(hero(11));
  v.pressSure();
  v.choose(hero(7));
  v.pressDismiss();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"当前英雄疲劳中，暂时无法更换", "当前英雄疲劳中，暂时无法更解散"}));
  EXPECT_TRUE(sent(tag::Team_Create).empty());
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(TeamCreate, ASuccessClosesARefusalStays) {
  auto& v = open(3);
  core::Ref<engine::Node> keep(&v);
  v.choose(hero(11));
  v.pressSure();
  wire.serverSends(tag::Team_Create, "英雄不存在");
  frames(40);
  EXPECT_NE(v.getParent(), nullptr);
  v.pressSure();
  wire.serverSends(tag::Team_Create, "");
  frames(40);
  EXPECT_EQ(v.getParent(), nullptr);
  EXPECT_EQ(troopstest::TroopsGuideStandIn::triggers, 2);  // opened, closed
}

}  // namespace

namespace {

class TeamCreateSkills : public TeamCreate {};

TEST_F(TeamCreateSkills, CellsByTheirOpeningStarAndAHintForALearnedSkill) {
  files_["config/skills/9005"] =
      "{id = 9005, type = 1, param = 0, school = 4, name = \"骑士之心\", desc = \"\", icon = 9005, quality = 3, "
      "priority = 1, useprob = 10000, hitdelay = 0, hitanimate = \"attack\", anilength = 0, useeffect = 0, "
      "fieldeffect = 0, range = 1, prereq = {type = 1, params = {}}, usage = {type = 1, params = {}}, "
      "target = {type = 1, params = {}}, bufflist = {20010}}";
  picture("icon/skill/9005.png", 24, {200, 60, 200, 255});
  picture("icon/skill/school_4.png", 24, {60, 60, 200, 255});
  sync("heroskill", {{1, {core::Value(11), core::Value(1), core::Value(9005), core::Value(2)}}});
  auto& v = open(3);
  v.choose(hero(11));  // one star: slot 1 open, 2 and 3 locked, no slot 4
  const auto cell = [&](int i) { return at(v, "heroSkill", i); };
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(*cell(1), "skName")), "骑士之心");
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(*cell(1), "nodeState")));
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(*cell(2), "nodeState")));
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(*cell(3), "nodeState")));
  EXPECT_FALSE(visible(cell(4)));
  tap(app::ViewUtil::BoundNode(*cell(2), "skBg"));
  EXPECT_TRUE(views.hints.empty());
  tap(app::ViewUtil::BoundNode(*cell(1), "skBg"));
  ASSERT_EQ(views.hints.size(), 1u);
  EXPECT_EQ(views.hints[0].name, "hint.hintskill");
  EXPECT_EQ(views.hints[0].args.at(1).numberOr(0), 2);
}

}  // namespace
