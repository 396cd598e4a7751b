#include "app/models/skill/skillmanager.hpp"

#include <gtest/gtest.h>

#include "app/controls/common/localization.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "tests/app/models/skill/skill_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace skill {
namespace {

using skilltest::tmplIds;
using Lines = std::vector<std::string>;
using Ids = std::vector<double>;

class SkillManagerTest : public skilltest::SkillAcademyFixture {};

// The academy tables as the fixture files hold them: a later row of one
// key wins, and reading stops at the first missing row number.
TEST_F(SkillManagerTest, HeroSkillExpRows) {
  const struct {
    double quality, star;
    double skillExp;  // -1: no row
  } cases[] = {
      {4, 1, 400},               // key "4_1"
      {5, 1, 2000},              // the later of two rows "5_1"
      {1, 0, 1},    {6, 1, -1},  // after the gap
      {1, 4, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(academyKey(c.quality, c.star));
    core::Value row = mgr().GetHeroSkillExpTmpl(c.quality, c.star);
    if (c.skillExp < 0) {
      EXPECT_TRUE(row.isNil());
      continue;
    }
    ASSERT_TRUE(row.isTable());
    EXPECT_EQ(row.asTable().get("skillExp").numberOr(-1), c.skillExp);
  }
  EXPECT_EQ(mgr().m_tHeroToSkillExp.count("4_1"), 1u);
  const core::Value drops = mgr().GetHeroSkillExpTmpl(4, 1).asTable().get("dropList");
  EXPECT_EQ(drops.asTable().get(1.0).asTable().get("param").numberOr(-1), 152);
}

TEST_F(SkillManagerTest, ResearchValues) {
  const struct {
    int skill;
    double hero;
    double value;
    Lines errors;
  } cases[] = {
      {30011, 101, 40, {}},  // skill quality 3, hero quality 4
      {30011, 102, 5, {}},   // hero quality 2
      {22021, 103, 1, {}},   // skill quality 4, hero quality 3
      {22021, 102, 0, {}},   // no row "4_2"
      {30011, 999, 0, {}},   // no hero template
      {4242, 101, 0, {"can't find skill template id:4242"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.skill) + " fed " + std::to_string(c.hero));
    EXPECT_EQ(mgr().GetHeroSkillResearch(c.skill, c.hero), c.value);
    EXPECT_EQ(testsupport::takeErrors(), c.errors);
  }
}

class SkillManagerWithoutHeroesTest : public skilltest::SkillAcademyFixture {
 public:
  SkillManagerWithoutHeroesTest() { withHeroes = false; }
};

TEST_F(SkillManagerWithoutHeroesTest, ResearchIsZeroWithoutAHeroManager) {
  EXPECT_EQ(mgr().GetHeroSkillResearch(30011, 101), 0);
}

TEST_F(SkillManagerTest, AcademyListsAndTheirOrders) {
  // Record ids are not in template order; 99.9 is still in research.
  academy({{5, 22021, 100},
           {2, 30011, 100},
           {9, 2001, 100},
           {3, 32101, 100},
           {4, 2002, 40},
           {7, 30031, 40},
           {8, 22025, 99.9},
           {1, 21010, 10}});
  EXPECT_EQ(tmplIds(mgr().GetAvailableHeroSkill()), (Ids{30011, 32101, 22021, 2001}));
  // Quality 4 (22021), 3 (30011, 2001), 2 (32101); equal quality: higher id.
  EXPECT_EQ(tmplIds(mgr().GetAvailableHeroSkill(SkillManager::academyOrder)), (Ids{22021, 30011, 2001, 32101}));
  // An order that sees no difference leaves the record ids to decide.
  EXPECT_EQ(tmplIds(mgr().GetAvailableHeroSkill([](auto&, auto&) { return false; })), (Ids{30011, 32101, 22021, 2001}));
  // exp descending, then the higher template id.
  EXPECT_EQ(tmplIds(mgr().GetResearchHeroSkill()), (Ids{22025, 30031, 2002, 21010}));
  // Merged views: the record first, then the template.
  auto first = mgr().GetAvailableHeroSkill(SkillManager::academyOrder).front();
  EXPECT_EQ(first->get("exp").numberOr(-1), 100);
  EXPECT_EQ(first->get("name").textOr(""), "哀嚎");
}

TEST_F(SkillManagerTest, HeroSkills) {
  academy({{1, 30011, 100}, {2, 2001, 40}});
  learnt(11, {{21, 2001}, {22, 30011}, {23, 32101}, {24, 22021}});
  learnt(12, {{31, 30011}});
  // The first learnt skill, by record id, the academy has no record of.
  EXPECT_EQ(mgr().GetHeroNewSkill(11), 32101);
  EXPECT_EQ(mgr().GetHeroNewSkill(12), std::nullopt);
  EXPECT_EQ(mgr().GetHeroNewSkill(13), std::nullopt);

  const struct {
    const char* label;
    double hero;
    int skill;
    bool holds;
    Lines errors;
  } cases[] = {
      {"the same skill", 11, 32101, true, {}},
      {"a skill of the same group", 11, 2002, true, {}},
      {"both without a group", 12, 32101, false, {}},
      {"another hero's skill", 12, 2001, false, {}},
      {"an asked skill without a template", 11, 4242, false, {"can't find skill template id:4242"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(mgr().IsHeroLearnSkill(c.hero, c.skill), c.holds);
    EXPECT_EQ(testsupport::takeErrors(), c.errors);
  }
}

TEST_F(SkillManagerTest, SchoolNamesGoThroughTheTextLookup) {
  app::Localization::LoadLanguageText(R"({"元素系": "Elements", "天命系": "Destiny"})");
  const std::pair<int, const char*> cases[] = {
      {0, "被动系"},  {1, "光明系"},  {2, "黑暗系"},   {4, "Elements"},  {8, "精神系"}, {16, "进攻系"},
      {32, "防御系"}, {64, "魔抗系"}, {128, "指挥系"}, {256, "Destiny"}, {3, ""},       {-1, ""},
  };
  for (const auto& [school, name] : cases) EXPECT_EQ(mgr().GetSchoolName(school), name) << school;
}

// What data reaches by name: templates as read-only objects, the academy
// questions, copies of the rows.
TEST_F(SkillManagerTest, DataCallsTheManagerByName) {
  academy({{1, 30011, 60}, {2, 22021, 60}});
  auto& m = mgr();
  const core::Value tmpl = m.invoke("GetSkillTmpl", 30011);
  ASSERT_TRUE(tmpl.isHost());
  EXPECT_EQ(tmpl.asHost().member("school").numberOr(-1), 16);
  EXPECT_TRUE(m.invoke("GetSkillTmpl", 4242).isNil());
  EXPECT_EQ(testsupport::takeErrors(), Lines{"can't find skill template id:4242"});
  EXPECT_EQ(m.invoke("GetSchoolName", 16).textOr(""), "进攻系");
  EXPECT_EQ(m.invoke("GetHeroSkillResearch", 30011, 101).numberOr(-1), 40);
  const core::Value research = m.invoke("GetResearchHeroSkill");
  ASSERT_TRUE(research.isTable());
  EXPECT_EQ(research.asTable().length(), 2u);
  EXPECT_EQ(research.asTable().get(1.0).asHost().member("tmplId").numberOr(-1), 30011);
  core::Value row = m.invoke("GetHeroSkillExpTmpl", 4, 1);
  row.asTable().set("skillExp", core::Value(1));
  EXPECT_EQ(m.GetHeroSkillExpTmpl(4, 1).asTable().get("skillExp").numberOr(-1), 400);
  EXPECT_TRUE(m.member("m_tSkillTemplate").asTable().get(30011.0).isHost());
  try {
    m.invoke("GetSkillTmpl", 1.5);
    ADD_FAILURE() << "no error";
  } catch (const core::ScriptError& e) {
    EXPECT_STREQ(e.what(), "bad argument #1 to 'GetSkillTmpl' (number has no integer representation)");
  }
}

}  // namespace
}  // namespace skill
