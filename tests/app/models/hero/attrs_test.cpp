// Hero templates, attributes, extra skill levels, talent match and
// attribute strongholds.

#include <gtest/gtest.h>

#include "app/controls/common/services/hub.hpp"
#include "tests/app/models/hero/hero_fixture.hpp"

namespace herotest {
namespace {

// Template 1, quality 3: base 100/50/30/200, aptitudes 500/300/200/10, a
// defence bonus at star 1, a fixed talent (skill 900: magic +6) and a
// random slot. Hero 7 is one of it at star 1, level 1.
class HeroAttrs : public HeroFixture {
 protected:
  void SetUp() override {
    HeroFixture::SetUp();
    heroTmpl(1,
             "name = \"甲\", icon = 1, quality = 3, type = 1, attack = 100, defence = 50, magic = 30, soldiers = 200,"
             " strength = 500, constitution = 300, intelligence = 200, leadership = 10,"
             " starAttr = {[1] = {defence = 4}}, talent = {{skill = 900}, {skillGrp = 1}}");
    attrSkill(900, {{"magic", Value(6)}});
    hero(7, 1, 1, 1);
  }
  // An absent key gives -1, so it cannot pass for an attribute that is present and 0.
  double attr(const core::Ref<core::Table>& a, const char* key) { return a->get(key).numberOr(-1); }
};

TEST_F(HeroAttrs, TemplatesAreReadOnceAndTheirBodyDefaultsToTheirId) {
  heroTmpl(2, "name = \"乙\", resid = 77, quality = 3");
  const Value one = heroes().GetHeroTemplate(1);
  ASSERT_TRUE(one.isTable());
  EXPECT_EQ(one.asTable().get("resid").numberOr(0), 1) << "no resid: the template id";
  EXPECT_EQ(heroes().GetHeroTemplate(2).asTable().get("resid").numberOr(0), 77);
  // Addresses are compared, not contents: callers share one table, so a change made through one of
  // them shows to the others.
  EXPECT_EQ(&heroes().GetHeroTemplate(1).asTable(), &one.asTable()) << "the very same record";
  EXPECT_EQ(reads["config/heros/1"], 1);
}

// The models below this one (the skill research table) read the templates
// through the service.
TEST_F(HeroAttrs, TheHeroTemplatesServiceGivesTheManagersRecords) {
  heroTmpl(2, "name = \"乙\", resid = 77, quality = 3");
  // The call is made for its effect: the service exists only once the manager has been made.
  heroes();
  app::HeroTemplates* templates = app::heroTemplates();
  ASSERT_NE(templates, nullptr) << "a hero manager made gives the service";
  EXPECT_EQ(&templates->heroTemplate(2).asTable(), &heroes().GetHeroTemplate(2).asTable());
  EXPECT_TRUE(templates->heroTemplate(404).isNil());
}

TEST_F(HeroAttrs, AMissingTemplateIsReadAndToldOnEveryCall) {
  EXPECT_TRUE(heroes().GetHeroTemplate(404).isNil());
  EXPECT_TRUE(heroes().GetHeroTemplate(404).isNil());
  // A failed read is not remembered, so a template that turns up later is found, at the price of a
  // read and a log line per call.
  EXPECT_EQ(reads["config/heros/404"], 2);
  int told = 0;
  for (const auto& line : testsupport::infoLines()) told += line == "RGB:ff0000can't find hero tmpl 404";
  EXPECT_EQ(told, 2);
}

TEST_F(HeroAttrs, TheEditorBuildReadsTemplatesAfresh) {
  editor = true;  // before the model is made
  heroes().GetHeroTemplate(1);
  // The first call has already read the old record; a manager that kept it, as the ordinary build
  // does, would still answer with the old name.
  files["config/heros/1"] = "{tmplid = 1, name = \"改\", quality = 3}";
  EXPECT_EQ(heroes().GetHeroTemplate(1).asTable().get("name").asText(), "改");
}

// Growth per level is aptitude times talentGrow / 100000 for attack, defence and magic, and / 1000
// for soldiers. At star 1, level 1 defence is 50 + 4 + 300 * 1200 / 100000 = 57.6, cut to 57. At
// level 2 magic is 30 + 6 + 4.8 = 40.8, cut to 40. The magicgrow value is intelligence times
// talentGrow / 100, so 2000 or 2400 at whatever level.
TEST_F(HeroAttrs, BaseValuesGrowWithLevelAndRoundDownAfterTheAddition) {
  struct Case {
    const char* what;
    double star, level;
    double attack, defence, magic, magicgrow, soldiers;
  };
  // star 0: talentGrow 1000; star 1: 1200, +7 attack (row), +4 defence
  // (template); magic +6 from the fixed talent at every star.
  const Case cases[] = {
      {"level 1, strength 500 at 1000 permille: base + 5", 0, 1, 105, 53, 38, 2000, 210},
      {"level 3", 0, 3, 115, 59, 42, 2000, 230},
      {"star 1: the row's and the template's star bonuses", 1, 1, 113, 57, 38, 2400, 212},
      {"star 1, level 2: 12 + 7.2 rounds down", 1, 2, 119, 61, 40, 2400, 224},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto a = heroes().GetHeroAttrs({}, 1, c.star, c.level, false);
    EXPECT_EQ(attr(a, "attack"), c.attack);
    EXPECT_EQ(attr(a, "defence"), c.defence);
    EXPECT_EQ(attr(a, "magic"), c.magic);
    EXPECT_EQ(attr(a, "magicgrow"), c.magicgrow) << "no level factor";
    EXPECT_EQ(attr(a, "soldiers"), c.soldiers);
    EXPECT_EQ(attr(a, "soldierlimit"), 0);
  }
}

TEST_F(HeroAttrs, PercentagesComeLastAndRoundTowardMinusInfinity) {
  heroTmpl(2,
           "name = \"乙\", quality = 3, attack = 205, defence = 0, magic = 0, soldiers = 0, strength = 0,"
           " constitution = 0, intelligence = 0, leadership = 0, talent = {{skill = 901}}");
  // 10 % of 205 is 20.5. The gain counts as 20 and gives 225, while the loss goes down to -21 and
  // gives 184; cutting the loss toward zero would give 185.
  for (const auto& [pct, expected] : {std::pair{10.0, 225.0}, {-10.0, 184.0}}) {
    attrSkill(901, {{"attackPercent", Value(pct)}});
    EXPECT_EQ(attr(heroes().GetHeroAttrs({}, 2, 0, 1, false), "attack"), expected) << pct;
  }
}

TEST_F(HeroAttrs, TheFlagAndTheDataIdChooseWhichBonusesCount) {
  // Position 2 is the template's random slot, so this talent is known only through the hero's data
  // id.
  put("herotalent", 1, {{"heroId", Value(7)}, {"pos", Value(2)}, {"tmplId", Value(902)}});
  attrSkill(902, {{"attack", Value(1000)}});
  // Wearing a piece takes two records: the slot that names the hero and the piece, and the piece
  // itself with its template.
  put("heroequip", 1, {{"heroId", Value(7)}, {"equipId", Value(70)}});
  put("equip", 70, {{"tmplId", Value(5000)}, {"heroId", Value(7)}});
  // The triple reads attribute, mode, amount: 1 is attack, mode 0 is a flat bonus. The suit test
  // below uses 2 for defence and mode 1 for a percentage.
  equipTmpls[5000] = record({{"baseAttr", attrs({{1, 0, 500}})}});
  headquarter = {{"soldiers", Value(30)}, {"hp", Value(9)}};
  put("player", 1, {{"level", Value(9)}, {"attack", Value(20)}});

  struct Case {
    const char* what;
    std::optional<double> dataId;
    std::optional<bool> flag;
    double attack, soldiers, soldierlimit;
    bool hp;
  };
  // The bonuses differ in size so that the sum tells which of them counted: 1000 learnt talent,
  // 500 equipment, 20 lord. The preview's 133 is 113 + 20, as data id 0 owns neither talent nor
  // equipment, and its soldiers are 212 + 30 from the headquarter.
  const Case cases[] = {
      {"own hero, flag false: star, row and template talents only", 7, false, 113, 212, 3, false},
      {"own hero, flag absent: talents, equipment, headquarter, lord", 7, {}, 113 + 1000 + 500 + 20, 242, 3, true},
      {"own hero, flag true", 7, true, 1633, 242, 3, true},
      {"preview with data id 0: no limit, headquarter and lord still", 0, {}, 133, 242, 0, true},
      {"stored enemy: no data id, flag false", {}, false, 113, 212, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto a = heroes().GetHeroAttrs(c.dataId, 1, 1, 1, c.flag);
    EXPECT_EQ(attr(a, "attack"), c.attack);
    EXPECT_EQ(attr(a, "soldiers"), c.soldiers);
    EXPECT_EQ(attr(a, "soldierlimit"), c.soldierlimit);
    // Here hp comes from the headquarter alone, so the key is absent, not 0, when that source is
    // left out.
    EXPECT_EQ(a->get("hp").numberOr(-1), c.hp ? 9 : -1);
  }
}

TEST_F(HeroAttrs, SuitThresholdsApplyTogetherAndPercentagesRaiseFlatBonuses) {
  auto attrMap = core::Table::make();
  // The key is the number of pieces worn at which the entry starts to count.
  attrMap->set(Value(2), attrs({{2, 0, 10}}));
  attrMap->set(Value(3), attrs({{2, 1, 50}}));
  // Three pieces are worn, so this one must stay out; its 1000 would be plain to see in the sum.
  attrMap->set(Value(4), attrs({{2, 0, 1000}}));
  suitTmpls[8] = record({{"attr", Value(attrMap)}});
  equipTmpls[5001] = record({{"symp", Value(8)}});
  // Three different pieces share one template, and through it suit 8. Half of the raised defence
  // 67 is 33.5, which counts as 33.
  for (double e : {71, 72, 73}) {
    put("heroequip", e, {{"heroId", Value(7)}, {"equipId", Value(e)}});
    put("equip", e, {{"tmplId", Value(5001)}, {"heroId", Value(7)}});
  }
  // Defence 57, +10 (two pieces), then +50 % (three pieces): 67 + 33.
  EXPECT_EQ(attr(heroes().GetHeroAttrs(7, 1, 1, 1), "defence"), 100);
}

TEST_F(HeroAttrs, ASkillGrantingAttributeCountsOnlyInTheExtraLevels) {
  // The param is a function of the level, so the result shows which level was handed in: 2 gives
  // 4, while the 5 of the base attribute would give 10.
  skill(950, "type = 2, school = 4, param = function(level) return level * 2 end");
  skill(960, "type = 0, school = 5");
  // Taken before the piece is worn, as the reference for the comparison at the end.
  const auto before = heroes().GetHeroAttrs(7, 1, 1, 1);
  equipTmpls[5002] = record({{"baseAttr", attrs({{10, 950, 5}})}});
  put("heroequip", 74, {{"heroId", Value(7)}, {"equipId", Value(74)}});
  put("equip", 74, {{"tmplId", Value(5002)}, {"heroId", Value(7)}});
  EXPECT_EQ(heroes().GetHeroSkillExLevel(960, 1, 1, 7), 0) << "a base attribute grants nothing";
  // The extra attribute is split in two: this record holds the level, and template 300 holds the
  // kind and the skill it grants.
  put("equipExAttr", 1, {{"equipId", Value(74)}, {"tmplId", Value(300)}, {"value", Value(2)}});
  exAttrTmpls[300] = record({{"attrType", Value(10)}, {"attrParam", Value(950)}});
  EXPECT_EQ(heroes().GetHeroSkillExLevel(960, 1, 1, 7), 4) << "skill 950 at the record's level 2";
  const auto after = heroes().GetHeroAttrs(7, 1, 1, 1);
  for (const char* k : {"attack", "defence", "magic", "magicgrow", "soldiers", "soldierlimit"})
    EXPECT_EQ(attr(after, k), attr(before, k)) << k;
}

TEST_F(HeroAttrs, TalentLevelsGoToSkillsOfASharedSchool) {
  heroTmpl(3, "name = \"丙\", quality = 3, talent = {{skill = 951}}");
  skill(951, "type = 2, school = 2, param = 1");
  // Read as bits, school 2 (010) shares one with 2 and with 3 (011) but none with 4 (100), which
  // fits the expected levels. In the test above, 4 (100) and 5 (101) share one too.
  for (const auto& [school, levels] : {std::pair{2.0, 1.0}, {3.0, 1.0}, {4.0, 0.0}}) {
    skill(970, "type = 1, school = " + core::formatNumber(school));
    EXPECT_EQ(heroes().GetHeroSkillExLevel(970, 3, 0), levels) << "school " << school;
  }
}

TEST_F(HeroAttrs, AnEmptyTalentAsksForNoSkill) {
  put("herotalent", 1, {{"heroId", Value(7)}, {"pos", Value(2)}, {"tmplId", Value(0)}});
  heroes().GetHeroAttrs(7, 1, 1, 1);
  // The fixed talent 900 is the one file read; the empty slot's id 0 must not turn into a read of
  // its own.
  EXPECT_EQ(skillFilesRead(), (std::vector<std::string>{"config/skills/900"}));
}

TEST_F(HeroAttrs, ATalentMatchesASkillByItsFixedOrLearntSlot) {
  skill(960, "type = 1, talentSkillId = 961");
  skill(961, "type = 3, name = \"烈焰\"");
  put("herotalent", 1, {{"heroId", Value(7)}, {"pos", Value(2)}, {"tmplId", Value(961)}});
  EXPECT_EQ(heroes().GetHeroSkillHasMatch(960, 1, 1, 7), std::make_tuple(1, std::string("烈焰"), Value(1)));
  // The learnt talent lives in the hero's records, so without a data id there is nothing to find
  // it by.
  EXPECT_EQ(std::get<0>(heroes().GetHeroSkillHasMatch(960, 1, 1)), 0) << "the random slot needs the hero";
  // Skill 900 stands in the template itself, so the template id is enough for this match.
  skill(960, "type = 1, talentSkillId = 900");
  EXPECT_EQ(std::get<0>(heroes().GetHeroSkillHasMatch(960, 1, 1)), 1) << "the fixed slot";
}

TEST_F(HeroAttrs, WithoutTemplateOrStarRowTheRecordIsStillWhole) {
  // Callers can read the six keys without a check: they are there as 0, where an absent key would
  // show as -1.
  const auto none = heroes().GetHeroAttrs(7, 404, 0, 1);
  for (const char* k : {"attack", "defence", "magic", "magicgrow", "soldiers", "soldierlimit"})
    EXPECT_EQ(attr(none, k), 0) << k;
  // Star 4 has no row: nothing grows with level.
  const auto noRow = heroes().GetHeroAttrs({}, 1, 4, 10, false);
  // The base stays as it is. With the star 0 growth of 5 a level, level 10 would have given 150.
  EXPECT_EQ(attr(noRow, "attack"), 100);
  EXPECT_EQ(attr(noRow, "magicgrow"), 0);
  EXPECT_TRUE(testsupport::loggedInfo("RGB:ff0000can't find hero star row quality 3 star 4"));
}

TEST_F(HeroAttrs, StrongholdsRaiseTheLordOnceTaken) {
  files["config/worldmap/attrschool/1"] = "{attack = 10, defence = 2}";
  files["config/worldmap/attrschool/2"] = "{attack = 5}";
  put("attrschool", 1, {{"tmplId", Value(1)}});
  put("attrschool", 2, {{"tmplId", Value(2)}});
  put("attrschool", 3, {{"tmplId", Value(3)}});  // no template: not taken
  EXPECT_TRUE(heroes().HasVisitAttrSchool(1));
  EXPECT_FALSE(heroes().HasVisitAttrSchool(3));
  EXPECT_FALSE(heroes().HasVisitAttrSchool(9));
  EXPECT_EQ(heroes().GetPlayerAttr("attack"), 15);
  // Template 2 names no defence, which adds 0 and leaves the 2 of the first stronghold.
  EXPECT_EQ(heroes().GetPlayerAttr("defence"), 2);
  EXPECT_EQ(heroes().GetPlayerAttr("magic"), 0);
  files["config/worldmap/attrschool/3"] = "{attack = 1}";
  EXPECT_TRUE(heroes().HasVisitAttrSchool(3)) << "a missing template is read again";
}

TEST_F(HeroAttrs, NeighboursReachTheQueriesByNameInTheirArgumentOrder) {
  // Through the base type the methods are found by name and take loose values, so a changed name
  // or argument order shows up here at run time and not when compiling.
  core::HostObject& m = heroes();
  const Value attrs = m.invoke("GetHeroAttrs", 7, 1, 1, 1);
  EXPECT_EQ(attrs.asTable().get("attack"), Value(113));
  EXPECT_EQ(attrs.asTable().get("soldierlimit"), Value(3));
  // A nil in the first place stands for no data id. The argument cannot simply be left out,
  // because the ones after it go by position.
  EXPECT_EQ(m.invoke("GetHeroAttrs", Value(), 1, 1, 1, false).asTable().get("soldierlimit"), Value(0));
  EXPECT_EQ(m.invoke("GetHeroTemplate", 1).asTable().get("quality"), Value(3));
  skill(960, "type = 1, talentSkillId = 900, school = 1");
  const Value match = m.invoke("GetHeroSkillHasMatch", 960, 1, 1, 7);
  // The three results of the typed call come back as one table with keys from 1.
  EXPECT_EQ(match.asTable().get(1.0), Value(1));
  EXPECT_EQ(match.asTable().get(2.0), Value(""));
  EXPECT_EQ(match.asTable().get(3.0), Value(1));
  EXPECT_EQ(m.invoke("GetHeroSkillExLevel", 960, 1, 1), Value(0));
  EXPECT_EQ(m.invoke("GetTalentLv", 3, 1), Value(2));
  EXPECT_EQ(m.invoke("GetLevelMax", 3), Value(4));
  // An unknown key answers nil, so a caller by name has to tell it from a number.
  EXPECT_TRUE(m.invoke("GetMaxStar", 9).isNil());
  EXPECT_EQ(m.member("MAX_HERO"), Value(100));
  EXPECT_EQ(m.member("LEADERSHIP"), Value(1.0));
  const Value list = m.invoke("GetHeroList");
  // The list also counts from 1, and its first entry is the hero made in SetUp.
  EXPECT_EQ(numberOf(list.asTable().get(1.0), "dataId"), 7);
}

}  // namespace
}  // namespace herotest
