/*
 * Tests the soldier tooltip and the skill, talent and hero tooltips against seeded templates and
 * synced records. A soldier tooltip gets its arguments by position: soldier, monster flag,
 * show-buttons flag, all-buttons flag and hero record; where the soldier value lacks a star, the
 * player's own record supplies it. HintWorld notes each question about active skills in
 * activeAsked, and toasts and views record what a tap caused, so behaviour can be compared as well
 * as labels. Loops whose cases sync their own soldier reset the data first, or one case would leak
 * into the next.
 */
#include <gtest/gtest.h>

#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/views/hint/hintdata.hpp"
#include "app/views/hint/hinthero.hpp"
#include "app/views/hint/hintsoldier.hpp"
#include "core/error.hpp"
#include "tests/app/views/hint/hint_fixture.hpp"

namespace {

using core::Value;
using hint::HintSoldier;
using hinttest::HintFixture;
using testsupport::HintWorld;

// Holds a knight (401) with skills, a goblin (402) of another race, a barracks (31) and two
// heroes, with helpers that create the tooltip and read its nodes.
class HintSoldierTest : public HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    auto& w = HintWorld::get();
    // Skill 9004 is active but listed under star -1: never shown. Under -2
    // a map of entries.
    w.soldiers[401] = rec({{"id", 401},
                           {"name", "骑士"},
                           {"race", 5},
                           {"type", 2},
                           {"range", 1},
                           {"skills", rec({{1, rec({{"skId", 9001}, {"skLv", 2}})},
                                           {-1, rec({{"skId", 9004}})},
                                           {-2, rec({{1, rec({{"skId", 9006}})}})}})}});
    w.soldiers[402] = rec({{"id", 402}, {"name", "哥布林"}, {"race", 3}, {"type", 1}, {"range", 3}});
    w.attrs[401] = rec({{"hp", 1200}, {"attack", 80}, {"defence", 40}, {"dmgMin", 10}, {"dmgMax", 18}, {"speed", 6}});
    w.attrs[402] = rec({{"hp", 300}, {"attack", 20}, {"defence", 5}, {"dmgMin", 1}, {"dmgMax", 2}, {"speed", 9}});
    // Pairs of skill id and level: 9001 at level 2 deals lv * 10 + magicNum = 20 damage in the
    // skill texts.
    w.active[401] = {{9001, 2}, {9002, 0}, {9003, 5}, {9004, 1}};
    w.buildings[31] = rec({{"id", 31}, {"type", 5}, {"func", 6}});
    buildingLevel(31, 1);
    // Hero 302 has talent 9005 in its template. Hero 301 has 9002 there and gets 9005 only through
    // a herotalent record.
    w.heroes[301] = rec({{"name", "亚瑟"}, {"quality", 4}, {"talent", rec({{1, rec({{"skill", 9002}})}})}});
    w.heroes[302] = rec({{"name", "兰斯"}, {"quality", 3}, {"talent", rec({{1, rec({{"skill", 9005}})}})}});
    // Two stars give talent level 3.
    w.talentLv = {{2, 3}};
  }
  // The record's level is fixed at 10, the value that the checks on owned soldiers look for.
  void ownSoldier(double star) { sync("soldier", {{1, {Value(401), Value(star), Value(10)}}}); }
  core::Ref<HintSoldier> soldier(std::vector<Value> args) { return create<HintSoldier>(HintSoldier::kViewName, args); }
  // Without a star the key is left out altogether, which lets the tooltip fall back to the
  // player's record.
  static Value knight(std::optional<double> star = {}, double level = 10) {
    auto t = core::Table::map({{"tmplId", 401}, {"level", level}});
    if (star) t->set("star", Value(*star));
    return Value(t);
  }
  // The rich texts in panelSkill, lowest first.
  static std::vector<app::RichText*> skillTexts(HintSoldier& h) {
    std::vector<app::RichText*> out;
    for (const auto& c : part(h, "panelSkill")->getChildren())
      if (auto* r = dynamic_cast<app::RichText*>(c.get())) out.push_back(r);
    return out;
  }
  static int starsShown(HintSoldier& h) {
    int n = 0;
    for (double i = 1; i <= 5; ++i) n += app::ViewUtil::BoundNode(h, "sprStar", i)->isVisible();
    return n;
  }
  static bool group(HintSoldier& h, double i) { return app::ViewUtil::BoundNode(h, "nodeTrain", i)->isVisible(); }
};

TEST_F(HintSoldierTest, ButtonGroupsByTheFlags) {
  struct Case {
    const char* name;
    Value monster, showButtons, allButtons;
    bool first, second;
  };
  // The show flag decides whether there are buttons at all, the all-buttons flag which group; a
  // monster overrides both.
  const Case cases[] = {
      {"showOnly", Value(), Value(1), Value(0), true, false},
      {"allButtons", Value(), Value(1), Value(1), false, true},
      {"allButtonsWithoutShow", Value(), Value(), Value(1), false, false},
      {"noShowValue", Value(), Value(), Value(0), false, false},
      {"monster", Value(true), Value(1), Value(1), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = soldier({knight(1), c.monster, c.showButtons, c.allButtons});
    EXPECT_EQ(group(*h, 1), c.first);
    EXPECT_EQ(group(*h, 2), c.second);
  }
}

TEST_F(HintSoldierTest, FillsNameLevelAttributesAndStars) {
  struct Case {
    const char* name;
    std::optional<double> given;
    std::optional<double> owned;
    int stars;
  };
  // The given star 3 wins over the record's 1; without a given star the record's 2 counts, and
  // without a record 0.
  const Case cases[] = {{"givenStar", 3, 1, 3}, {"recordStar", {}, 2, 2}, {"noRecord", {}, {}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the soldier synced by the case before, otherwise noRecord would still find one.
    data().resetData();
    if (c.owned) ownSoldier(*c.owned);
    auto h = soldier({knight(c.given), Value(), Value(1), Value(0)});
    EXPECT_EQ(starsShown(*h), c.stars);
    // The star count that lights the stars must also be the one active skills are asked for;
    // "check" means that their conditions are tested.
    EXPECT_EQ(HintWorld::get().activeAsked.back(), "401," + std::to_string(c.stars) + ",check");
  }
  auto h = soldier({knight(1)});
  EXPECT_EQ(textOf(*h, "labelName"), "骑士");
  EXPECT_EQ(textOf(*h, "labelLv"), "Lv.10");
  // Damage joins minimum and maximum as 10-18; race, type, range and speed carry a word in front,
  // while the first three are bare numbers.
  const char* attrs[] = {"1200", "80", "40", "10-18", "种族5", "类型2", "射程1", "速度6"};
  for (double i = 1; i <= 8; ++i) {
    auto* v = dynamic_cast<engine::ui::Text*>(
        app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*h, "nodeAttr", i), "attrVal"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getString(), attrs[static_cast<int>(i) - 1]);
  }
}

TEST_F(HintSoldierTest, SkillsStackUpwardAndLeaveOutNegativeStars) {
  auto h = soldier({knight(1), Value(), Value(1), Value(0)});
  const auto texts = skillTexts(*h);
  ASSERT_EQ(texts.size(), 3u) << "9004 is listed under a negative star count";
  // lv is the skill's level; magicNum the battle's base magic number (0).
  EXPECT_EQ(texts[0]->getString(), "火球：造成20点伤害");
  EXPECT_EQ(texts[1]->getString(), "冰墙：减速1秒");
  EXPECT_EQ(texts[2]->getString(), "雷击：麻痹0");
  // Each text starts where the one below ends plus kSkillGap. The bottom-left anchor makes the
  // position's y the lower edge, which this sum relies on.
  float y = 0;
  for (auto* t : texts) {
    EXPECT_FLOAT_EQ(t->getPosition().x, 0);
    EXPECT_FLOAT_EQ(t->getPosition().y, y);
    EXPECT_EQ(t->getAnchorPoint(), (engine::Vec2{0, 0}));
    EXPECT_GT(t->getContentSize().height, 0);
    y += t->getContentSize().height + HintSoldier::kSkillGap;
  }
}

TEST_F(HintSoldierTest, AMonsterHidesButtonsAndMarkAndSkipsConditions) {
  // The church saves soldiers up to level 0xffff.
  auto h = soldier({knight(0, 70000), Value(true), Value(1), Value(0)});
  EXPECT_FALSE(group(*h, 1));
  EXPECT_FALSE(group(*h, 2));
  EXPECT_FALSE(shown(*h, "exclamation"));
  // For a monster the conditions of its skills are not tested, hence "skip".
  EXPECT_EQ(HintWorld::get().activeAsked.back(), "401,0,skip");
  auto own = soldier({knight(0, 70000), Value(), Value(1), Value(0)});
  EXPECT_TRUE(shown(*own, "exclamation")) << "level 70000 is above the church's 65535";
  // The limit itself is still allowed; only a level above 65535 brings the mark.
  auto low = soldier({knight(0, 65535), Value(), Value(1), Value(0)});
  EXPECT_FALSE(shown(*low, "exclamation"));
}

TEST_F(HintSoldierTest, TrainAndUpgradeButtons) {
  struct Case {
    const char* name;
    bool owned;
    double barracksLevel;
    const char* button;
    std::vector<std::pair<std::string, bool>> toasts;
    std::vector<std::string> opened;
    bool hidden;
  };
  // A missing soldier record stops training with a toast but upgrading without a word; a barracks
  // at level 0 also stops training. The tooltip hides only in the cases where a view opens.
  const Case cases[] = {
      {"notOpen", false, 1, "btnTrain", {{HintSoldier::kNotOpen, false}}, {}, false},
      {"barracksAtZero", true, 0, "btnTrain", {{HintSoldier::kNoBarracks, false}}, {}, false},
      {"train", true, 1, "btnTrain", {}, {HintSoldier::kRecruitView}, true},
      {"upgrade", true, 1, "btnUpgrade", {}, {HintSoldier::kVeteranView}, true},
      {"upgradeWithoutRecord", false, 1, "btnUpgrade", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Toasts and opened views are compared as whole lists below, so what an earlier case left has
    // to go first.
    data().resetData();
    toasts.shown.clear();
    views.opened.clear();
    buildingLevel(31, c.barracksLevel);
    if (c.owned) ownSoldier(1);
    auto h = soldier({knight(1), Value(), Value(1), Value(1)});
    showAt(*h);
    tap(*app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*h, "nodeTrain", 2), c.button));
    EXPECT_EQ(toasts.shown, c.toasts);
    std::vector<std::string> opened;
    for (const auto& o : views.opened) opened.push_back(o.name);
    EXPECT_EQ(opened, c.opened);
    if (c.opened == std::vector<std::string>{HintSoldier::kRecruitView}) {
      ASSERT_EQ(views.opened[0].args.size(), 1u);
      EXPECT_EQ(hint::numberField(views.opened[0].args[0], "tmplId"), 401) << "the player's soldier record";
    }
    EXPECT_EQ(h->state() != app::HintBase::State::Shown, c.hidden);
    step(0.5f);
  }
}

// The city model reads its buildings once: a city without barracks from
// the start.
TEST_F(HintSoldierTest, WithoutABarracksTemplateTrainingToasts) {
  // No barracks at all leads to the same toast as one at level 0. The template must go before the
  // tooltip is created and the city is read.
  HintWorld::get().buildings.erase(31);
  ownSoldier(1);
  auto h = soldier({knight(1), Value(), Value(1), Value(1)});
  showAt(*h);
  tap(*app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*h, "nodeTrain", 2), "btnTrain"));
  EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{HintSoldier::kNoBarracks, false}}));
  EXPECT_TRUE(views.opened.empty());
  EXPECT_EQ(h->state(), app::HintBase::State::Shown);
}

TEST_F(HintSoldierTest, TalentMatchFromTheHeroTemplateOrItsTalentRecords) {
  // Record 55 is of template 302, record 56 of template 301; the last value, 2, is the star count.
  sync("hero", {{55, {Value(302), Value(1), Value(0), Value(2)}}, {56, {Value(301), Value(1), Value(0), Value(2)}}});
  // Gives hero 56 the talent 9005, tied to the hero record's id and not to its template.
  sync("herotalent", {{1, {Value(56), Value(9005)}}});
  struct Case {
    const char* name;
    double heroId;
    double soldierTmpl;
    bool match;
  };
  // 9005 concerns race 5 only; talent level 3 at two stars, magicNum 0.
  const Case cases[] = {
      {"templateTalent", 55, 401, true}, {"talentRecord", 56, 401, true}, {"otherRace", 55, 402, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Value hero = hint::playerRecordById("hero", c.heroId);
    auto h = soldier({rec({{"tmplId", c.soldierTmpl}, {"level", 1}}), Value(), Value(1), Value(0), hero});
    EXPECT_EQ(shown(*h, "ndSkillMatch"), c.match);
    if (!c.match) continue;
    auto* rich = dynamic_cast<app::RichText*>(part(*h, "lbSkillDesc"));
    ASSERT_NE(rich, nullptr);
    const std::string heroName = c.heroId == 55 ? "兰斯" : "亚瑟";
    // Talent 9005 gives 4% a level, so level 3 reads 12%.
    EXPECT_EQ(rich->getString(), heroName + "的天赋：骑兵生命提高12%");
  }
  auto none = soldier({knight(1)});
  EXPECT_FALSE(shown(*none, "ndSkillMatch")) << "no hero record";
}

TEST_F(HintSoldierTest, WithoutASoldierOnlyTheLayoutShows) {
  auto h = soldier({});
  // This is the layout's own text, which stays when there is no soldier to fill in.
  EXPECT_EQ(textOf(*h, "labelName"), "士兵");
  EXPECT_TRUE(skillTexts(*h).empty());
}

// The boot camp creates the tooltip empty and shows a soldier template at
// a point of the screen.
TEST_F(HintSoldierTest, ShowWithTmplFillsFromTheTemplateAndShowsAtThePoint) {
  struct Case {
    const char* name;
    std::optional<double> ownedStar;
    const char* level;
    int stars;
  };
  // Without a record the template is shown at level 1 with no stars; with one, the record's level
  // 10 and 2 stars are used.
  const Case cases[] = {{"notOwned", {}, "Lv.1", 0}, {"owned", 2, "Lv.10", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data().resetData();
    if (c.ownedStar) ownSoldier(*c.ownedStar);
    auto h = soldier({});
    const Value point = rec({{"x", 700}, {"y", 300}});
    const Value args[] = {HintWorld::get().soldiers[401], point};
    h->call("ShowWithTmpl", args);
    step(0.3f);
    EXPECT_EQ(h->state(), app::HintBase::State::Shown);
    // The test does not call showAt, so ShowWithTmpl must itself have put the tooltip into the
    // scene under the hint tag.
    EXPECT_EQ(scene_->getChildByTag(app::HintBase::kHintTag), h.get());
    ASSERT_TRUE(h->showPos);
    EXPECT_EQ(*h->showPos, (engine::Vec2{700, 300}));
    EXPECT_EQ(textOf(*h, "labelName"), "骑士");
    EXPECT_EQ(textOf(*h, "labelLv"), c.level);
    EXPECT_EQ(starsShown(*h), c.stars);
    EXPECT_EQ(skillTexts(*h).size(), 3u);
    EXPECT_FALSE(group(*h, 1));
    EXPECT_FALSE(group(*h, 2));
    // Hidden and stepped on, so that the next case's tooltip is the one found under the tag.
    h->HideHint();
    step(0.5f);
  }
  auto h = soldier({});
  // A soldier id in place of the template table is an error and throws.
  const Value notATemplate[] = {Value(401), rec({{"x", 1}, {"y", 1}})};
  EXPECT_THROW(h->call("ShowWithTmpl", notATemplate), core::ScriptError);
}

// A template as the soldier files hold it, its id under "tmplid".
TEST_F(HintSoldierTest, ShowWithTmplFindsTheOwnedSoldierOfAShippedTemplate) {
  ownSoldier(2);
  auto shipped = core::Table::make();
  // Copies the template without id and tmplId, so only tmplid can lead to the owned soldier. If it
  // were not read, the tooltip would show Lv.1 and no stars, as for a soldier the player does not
  // own.
  HintWorld::get().soldiers[401].asTable().forEach([&](const Value& k, const Value& v) {
    if (!(k.isText() && (k.asText() == "id" || k.asText() == "tmplId"))) shipped->set(k, v);
  });
  shipped->set("tmplid", Value(401));
  auto h = soldier({});
  const Value args[] = {Value(shipped), rec({{"x", 700}, {"y", 300}})};
  h->call("ShowWithTmpl", args);
  step(0.3f);
  EXPECT_EQ(textOf(*h, "labelLv"), "Lv.10");
  EXPECT_EQ(starsShown(*h), 2);
  h->HideHint();
  step(0.5f);
}

class HintSkillTest : public HintFixture {};

TEST_F(HintSkillTest, SkillNameDescriptionAndLearnLimit) {
  sync("hero", {{55, {Value(301), Value(1), Value(0), Value(2)}}});
  HintWorld::get().heroes[301] = rec({{"name", "亚瑟"}, {"quality", 4}});
  // Builds a skill together with its owner; heroId is the key of a hero record, such as 55, not a
  // template id, and 0 means that no hero has learnt it.
  auto merged = [](double heroId) {
    return rec({{"name", "火球"},
                {"desc", "造成${lv*10+magicNum}点伤害"},
                {"quality", 4},
                {"learnAmt", 1},
                {"heroId", heroId}});
  };
  struct Case {
    const char* name;
    Value skill;
    Value level;
    const char* desc;
    bool limitShown;
    const char* limit;
  };
  // The damage is lv * 10 + magicNum: level 3 gives 30, and a missing level counts as 1 and gives
  // 10. The learn label needs learnAmt 1; the case without it hides the label with its placeholder
  // {1} untouched.
  const Case cases[] = {
      // From the loader, without a level: lv 1 (magicNum is 0 at every level).
      {"templateWithoutLevel", hint::skillTemplate(Value(9001)), Value(), "造成10点伤害", true, ""},
      {"learntByAHero", merged(55), Value(3), "造成30点伤害", true, "(亚瑟已学)"},
      {"noHero", merged(0), Value(2), "造成20点伤害", true, ""},
      {"learnAmtNotOne", hint::skillTemplate(Value(9005)), Value(1), "骑兵生命提高4%", false, "{1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = create(hint::HintSkill::kViewName, {c.skill, c.level});
    auto* rich = dynamic_cast<app::RichText*>(part(*h, "labelSkillDesc"));
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->getString(), c.desc);
    EXPECT_EQ(shown(*h, "labelLearnLimit"), c.limitShown);
    EXPECT_EQ(textOf(*h, "labelLearnLimit"), c.limit);
  }
  auto h = create(hint::HintSkill::kViewName, {merged(0)});
  auto* name = dynamic_cast<engine::ui::Text*>(part(*h, "labelSkillName"));
  EXPECT_EQ(name->getString(), "火球");
  const engine::Color3B purple = app::QualityUtil::GetQualityColor(4);
  EXPECT_EQ(name->getTextColor().r, purple.r);
  EXPECT_EQ(name->getTextColor().g, purple.g);
  EXPECT_EQ(name->getTextColor().b, purple.b);
}

TEST_F(HintSkillTest, TalentLevelTextFollowsTheName) {
  const Value skill = hint::skillTemplate(Value(9005));
  auto one = create(hint::HintHeroTalent::kViewName, {skill, Value(1)});
  // A talent at level 1 shows no numeral, while level 3 shows III.
  EXPECT_FALSE(shown(*one, "skLevel"));
  EXPECT_EQ(dynamic_cast<app::RichText*>(part(*one, "skDesc"))->getString(), "骑兵生命提高4%");
  auto three = create(hint::HintHeroTalent::kViewName, {skill, Value(3)});
  EXPECT_TRUE(shown(*three, "skLevel"));
  EXPECT_EQ(textOf(*three, "skLevel"), "III");
  // The numeral starts where the name ends, so its x has to be the width of the name.
  EXPECT_FLOAT_EQ(part(*three, "skLevel")->getPosition().x, part(*three, "skName")->getContentSize().width);
  EXPECT_EQ(dynamic_cast<app::RichText*>(part(*three, "skDesc"))->getString(), "骑兵生命提高12%");
}

TEST_F(HintSkillTest, HeroExperienceAndAttributes) {
  // Only level 4 has a maximum here. Level 60 has none and reads as the top level, without
  // numbers.
  HintWorld::get().levelMaxExp = {{4, 100}};
  auto mid = create(hint::HintHeroExp::kViewName, {rec({{"level", 4}, {"exp", 12}, {"quality", 3}})});
  EXPECT_EQ(textOf(*mid, "heroLevel"), "等级：4");
  EXPECT_EQ(textOf(*mid, "heroExp"), "经验：12/100");
  auto top = create(hint::HintHeroExp::kViewName, {rec({{"level", 60}, {"exp", 0}, {"quality", 3}})});
  EXPECT_EQ(textOf(*top, "heroExp"), "已达到满级");
  auto brief = create(hint::HintHeroAttrBrief::kViewName, {Value("攻击")});
  EXPECT_EQ(textOf(*brief, "attrDesc"), "物理伤害");
  auto detail = create(hint::HintHeroAttrDetail::kViewName, {Value("攻击")});
  EXPECT_EQ(textOf(*detail, "attrName"), "攻击");
  EXPECT_EQ(textOf(*detail, "attrDesc"), "物理伤害");
  EXPECT_EQ(textOf(*detail, "growDesc"), "每级提高");
}

}  // namespace
