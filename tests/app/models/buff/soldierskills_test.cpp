// The soldier families' skill records and templates as the game reads
// them: every record of a soldier's effect block that no trigger lists is
// named by exactly one list of its own skill, and no list names another
// block; the ranged soldiers are those whose base attack cuts at distance
// 1; every template names only skills of its own block, each of which
// exists, and every skill of a block is named by its template; the
// pursuit records name skills of their own soldier.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/skill/skilltemplates.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "tests/support/trigger_records.hpp"

namespace buff {
namespace {

using testsupport::readWholeFile;
using testsupport::recordField;

// Race -> soldier numbers, and the ranged ones (template type 2).
const std::map<int, std::vector<int>> kSoldiers = {{1, {1, 2, 3, 4, 5, 6, 7}},
                                                   {2, {1, 2, 3, 4, 5, 6, 7}},
                                                   {3, {1, 2, 3, 4, 5, 6, 7}},
                                                   {4, {1, 2, 3, 4, 5, 6, 7}},
                                                   {5, {1, 2, 3, 5, 6}}};
const std::map<int, std::set<int>> kRanged = {{1, {2, 5}}, {2, {1, 4}}, {3, {3, 5, 7}}, {4, {1, 6}}, {5, {2, 6}}};

std::string num(double d) { return core::formatNumber(d); }

class SoldierSkills : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    reader_ = new app::FileReader(app::configFolderReader(GAME_SOURCE_DIR "/config"));
    skills_ = new skill::SkillTemplates({*reader_, true});
    listed_ = new std::set<double>();
    for (double t : testsupport::shippedTriggerIds()) {
      const core::Value list = recordField(readBuffRecord(*reader_, RecordKind::Trigger, t), "effectlist");
      for (std::size_t i = 1; list.isTable() && i <= list.asTable().length(); ++i)
        listed_->insert(list.asTable().get(static_cast<double>(i)).numberOr(0));
    }
  }
  static void TearDownTestSuite() {
    delete listed_;
    delete skills_;
    delete reader_;
  }
  static core::Value soldier(int tmplid) {
    return app::Serialize::unserialize((*reader_)("config/soldiers/" + std::to_string(tmplid)).value_or(""));
  }
  static bool effectExists(double id) { return (*reader_)(effectFileName(id)).has_value(); }

  static app::FileReader* reader_;
  static skill::SkillTemplates* skills_;
  static std::set<double>* listed_;
};
app::FileReader* SoldierSkills::reader_ = nullptr;
skill::SkillTemplates* SoldierSkills::skills_ = nullptr;
std::set<double>* SoldierSkills::listed_ = nullptr;

TEST_F(SoldierSkills, EachRootIsNamedOnceByItsOwnSkill) {
  int skillsRead = 0;
  for (const auto& [race, soldiers] : kSoldiers)
    for (int n : soldiers)
      for (int slot = 0; slot <= 9; ++slot) {
        const int sid = 20000 + 1000 * race + 10 * n + slot;
        std::set<double> roots;
        for (int serial = 0; serial <= 9; ++serial)
          if (effectExists(sid * 10 + serial) && !listed_->contains(sid * 10 + serial)) roots.insert(sid * 10 + serial);
        const skill::SkillRead r = skills_->read(sid);
        if (!r.tmpl) {
          EXPECT_TRUE(roots.empty()) << "skill " << sid << " is missing; its block has records";
          continue;
        }
        ++skillsRead;
        std::multiset<double> named;
        for (const std::vector<int>* l : {&r.tmpl->bufflist, &r.tmpl->spebufflist, &r.tmpl->userbufflist})
          for (int e : *l) {
            EXPECT_EQ(e / 10, sid) << "skill " << sid << " names " << e << " of another block";
            named.insert(e);
          }
        EXPECT_EQ(std::set<double>(named.begin(), named.end()), roots) << "skill " << sid;
        EXPECT_EQ(named.size(), roots.size()) << "skill " << sid << " names a record twice";
      }
  EXPECT_EQ(skillsRead, 249);  // 22021 and 22025 among them, shipped before
}

TEST_F(SoldierSkills, TemplatesOwnTheirFamilysSkillsAndTheRangedOnesShoot) {
  for (const auto& [race, soldiers] : kSoldiers)
    for (int n : soldiers) {
      const int tmplid = 1000 + 100 * race + n;
      const core::Value t = soldier(tmplid);
      ASSERT_TRUE(t.isTable()) << "no template " << tmplid;
      EXPECT_EQ(recordField(t, "race").numberOr(0), race) << tmplid;
      EXPECT_EQ(recordField(t, "type").numberOr(0) == 2, kRanged.at(race).contains(n)) << tmplid;
      const core::Value base = recordField(t, "skills").asTable().get(-1.0);
      EXPECT_EQ(recordField(base, "skId").numberOr(0), 20000 + 1000 * race + 10 * n) << tmplid;
      // The base attack of a ranged soldier cuts at distance 1.
      const core::Value hit = readBuffRecord(*reader_, RecordKind::Effect, (20000 + 1000 * race + 10 * n) * 10.0);
      EXPECT_EQ(recordField(recordField(hit, "params"), "reducepercent").numberOr(0),
                kRanged.at(race).contains(n) ? 30 : 0)
          << tmplid;
    }
  const core::Value summon = soldier(1003);
  EXPECT_EQ(recordField(summon, "race").numberOr(0), 3);
}

// Walks a template's skill entries (by star, or by star and step).
void templateSkills(const core::Value& t, std::set<int>& out) {
  if (!t.isTable()) return;
  const double id = recordField(t, "skId").numberOr(0);
  if (id > 0) out.insert(static_cast<int>(id));
  t.asTable().forEach([&](const core::Value&, const core::Value& v) { templateSkills(v, out); });
}

TEST_F(SoldierSkills, EverySkillOfABlockStandsOnItsTemplate) {
  for (const auto& [race, soldiers] : kSoldiers)
    for (int n : soldiers) {
      const int tmplid = 1000 + 100 * race + n, base = 20000 + 1000 * race + 10 * n;
      std::set<int> named, block;
      templateSkills(recordField(soldier(tmplid), "skills"), named);
      for (int slot = 0; slot <= 9; ++slot)
        if (skills_->read(base + slot).tmpl) block.insert(base + slot);
      EXPECT_EQ(named, block) << tmplid;
    }
}

TEST_F(SoldierSkills, PursuitRecordsNameSkillsOfTheirSoldier) {
  struct Case {
    double record;
    double skill;
  };
  const std::vector<Case> cases = {{210480, 21045}, {210490, 21041}, {250680, 25065}, {250690, 25061},
                                   {240180, 24015}, {240190, 24011}, {240780, 24075}, {240790, 24071}};
  for (const Case& c : cases) {
    const core::Value r = readBuffRecord(*reader_, RecordKind::Effect, c.record);
    EXPECT_EQ(recordField(recordField(r, "params"), "skillid").numberOr(0), c.skill) << num(c.record);
    EXPECT_TRUE(skills_->read(static_cast<int>(c.skill)).tmpl) << num(c.skill);
  }
  // The stored team's spell lock waits for the battle start, so the skill
  // puts it on its user when it is created.
  const skill::SkillRead lock = skills_->read(24025);
  ASSERT_TRUE(lock.tmpl);
  EXPECT_EQ(lock.tmpl->bufflist, std::vector<int>({240250}));
  EXPECT_EQ(lock.tmpl->spebufflist, std::vector<int>({240251}));
}

}  // namespace
}  // namespace buff
