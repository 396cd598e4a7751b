// The game's record source answers from the soldier, skill and buff
// managers and the projectile files.
#include "app/models/combat/field/gametemplates.hpp"

#include <gtest/gtest.h>

#include "app/models/buff/buffmanager.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/error.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace combat {
namespace {

// Builds a real app for each test, with three managers created by factories that read records from
// the source tree's config folder, so the expected numbers below are those of the config files.
class GameTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
    const app::FileReader reader = app::configFolderReader(std::string(GAME_SOURCE_DIR) + "/config");
    // Registered before MyApp::create(), so the factories are in place when the app is built. Each
    // lambda copies reader, because the local one ends with SetUp while a factory may be called
    // later.
    standIns_
        .manager(skill::SkillManager::kKey,
                 [reader](app::MyApp& a, const std::string& key) {
                   skill::SkillManager::Options o;
                   o.reader = reader;
                   return core::Ref<app::ManagerBase>(new skill::SkillManager(a, key, std::move(o)));
                 })
        .manager(soldier::SoldierManager::kKey,
                 [reader](app::MyApp& a, const std::string& key) {
                   soldier::SoldierManager::Options o;
                   o.reader = reader;
                   return core::Ref<app::ManagerBase>(new soldier::SoldierManager(a, key, std::move(o)));
                 })
        .manager(buff::BuffManager::kKey, [reader](app::MyApp& a, const std::string& key) {
          return core::Ref<app::ManagerBase>(new buff::BuffManager(a, key, {reader, false}));
        });
    app_ = app::MyApp::create();
    // Kept so that the test can hand gameTemplates the same reader the managers use; the
    // projectile records then come from the same folder.
    reader_ = reader;
  }
  void TearDown() override { testsupport::dropApp(app_); }

  // Declared before app_, so it is destroyed after it: members go in reverse order.
  testsupport::StandIns standIns_;
  core::Ref<app::MyApp> app_;
  app::FileReader reader_;
};

TEST_F(GameTemplatesTest, AnswersFromTheManagersAndTheProjectileFiles) {
  auto source = gameTemplates(*app_, reader_);
  EXPECT_EQ(records::number(source->GetSoldierTemplate(1101), "tmplid"), 1101);
  EXPECT_GT(records::number(source->GetSoldierAttrs(1101, 1, 1), "hp"), 0);
  EXPECT_FALSE(source->GetSoldierActiveSkills(1101, 1).empty());
  EXPECT_EQ(records::number(source->GetEffectTmpl(10010), "tmplid"), 10010);
  // The projectile's id and its resid differ (1 and 101), so a source that merely echoed the id
  // would fail here.
  EXPECT_EQ(records::number(source->GetProjectileTmpl(1), "resid"), 101);
  // An id without a record answers nil instead of failing.
  EXPECT_TRUE(source->GetProjectileTmpl(999).isNil());
  // The entries are pairs of skill id and level. Following the first one into GetSkillTmpl shows
  // that the id a soldier record names can be resolved by the skill records.
  const auto [skillId, level] = source->GetSoldierActiveSkills(1101, 1).front();
  EXPECT_NE(source->GetSkillTmpl(skillId), nullptr);
  EXPECT_GT(level, 0);
}

}  // namespace
}  // namespace combat
