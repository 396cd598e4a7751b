// The editor's battle simulator over the shipped records, and the round
// trip of a battle map made in the editor: saved, read back by the battle's
// map loader through the search paths and fought on headless.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/combat/control/combatmapmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/editor/combatsimulator.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/map/mapeditor.hpp"
#include "app/models/editor/map/registration.hpp"
#include "app/models/editor/registration.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Table;
using core::Value;
using editor::CombatSimulator;

// Drives CombatSimulator and the map editor without a screen, on real model registrations and the
// shipped files. SetUp points reads at the source tree and writes at a temporary folder, then
// creates the app and counts the simulator's change notifications in changes. The tests write the
// simulator's public fields first and call SetMap or SetArmy afterwards, because only these calls
// carry the values into m_tField. The last test follows one map from the editor through a file to
// the battle's loader and into a fight.
class Simulator : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    app::resetGlobalSettings();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    engine::FileUtils::instance().setWritablePath(testsupport::tempDir());
    // The editor's settings file points both folders at one copy of the
    // client's files, so exports land among those the game loads.
    app::setSetting("WORKING_PATH", Value(work));
    app::setSetting("EXPORT_PATH", Value(work));
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    editor::registerEditorModels();
    editor::map::registerMapModels();
    app_ = app::MyApp::create();
    app::NotifyDispatch::AddNotifyListener(Value(app::NOTIFY_TAG::EDITOR_SIMULATOR_CONFIG_CHANGE),
                                           core::function([this](core::Args) { ++changes; }));
  }
  void TearDown() override {
    // The app is let go before the settings and singletons it was built on are reset.
    app_ = nullptr;
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    app::resetGlobalSettings();
    testsupport::resetAppSingletons();
  }
  CombatSimulator& sim() { return *app_->manager<CombatSimulator>(); }

  // The closing slash matters: the paths checked below are made by plain joining, as in work +
  // "res/config/combatmap/7001".
  std::string work = testsupport::tempDir() + "/client/";
  int changes = 0;
  core::Ref<app::MyApp> app_;
};

TEST_F(Simulator, TheDefaultsMakeAValidFieldAndEveryChangeNotifies) {
  CombatSimulator& s = sim();
  // The default ids alone do not make a field; it turns valid once SetMap and SetArmy have both
  // applied them.
  EXPECT_FALSE(s.IsFieldValid());
  EXPECT_EQ(s.m_tField->m_fMaxTime, 300);
  EXPECT_EQ(s.m_tField->m_protect, 0);
  EXPECT_EQ(s.m_nMapID.numberOr(0), 1001);
  EXPECT_EQ(s.m_sAtkArmy, "300001");
  s.SetMap();
  s.SetArmy();
  EXPECT_TRUE(s.IsFieldValid());
  EXPECT_EQ(changes, 2);

  // Kept only to compare identity, so a reloaded map with equal contents would still fail the
  // check.
  const combat::CombatMap* before = s.m_tField->m_tMap.get();
  s.m_nMapID = 987654;
  // An id without a record leaves the old map object in place, yet the call still notifies, which
  // takes changes from 2 to 3.
  s.SetMap();
  EXPECT_EQ(s.m_tField->m_tMap.get(), before) << "no record keeps the map";
  EXPECT_EQ(changes, 3);

  // Blanks around an id are ignored and the list order becomes the team order. The first soldier's
  // initPos tells the two records apart: 6 for 300001, 4 for 1.
  s.m_sAtkArmy = " 300001 , 1";
  s.SetArmy();
  const auto& teams = s.m_tField->m_tAtkArmy->m_tTeamList;
  ASSERT_EQ(teams.size(), 2u);
  EXPECT_EQ(teams[0]->m_tSoldiers.at(0)->initPos, 6) << "300001 first";
  EXPECT_EQ(teams[1]->m_tSoldiers.at(0)->initPos, 4) << "then record 1";
  EXPECT_EQ(changes, 4);
}

TEST_F(Simulator, RandomArmiesComeFromTeamRecordsInMemory) {
  CombatSimulator& s = sim();
  s.SetMap();
  const Value record = app::Serialize::unserialize(
      engine::FileUtils::instance().getStringFromFile("config/combatteam/300001").value_or(""));
  ASSERT_TRUE(record.isTable());
  // Takes the unserialized team tables themselves, not ids, and counts as one change after
  // SetMap's, hence 2 below.
  s.SetRandomArmy(record, record);
  EXPECT_TRUE(s.IsFieldValid());
  EXPECT_EQ(s.m_tField->m_tAtkArmy->m_tTeamList.size(), 1u);
  EXPECT_EQ(changes, 2);
}

TEST_F(Simulator, ABadArmyPieceIsNamedAndNothingIsHandedOn) {
  CombatSimulator& s = sim();
  struct Case {
    const char* army;
    // The piece as the error message quotes it; the trailing comma in the first case makes an
    // empty last piece.
    const char* named;
  } cases[] = {
      {"300001,", "\"\""},
      {"300001, x1", "\"x1\""},
      {"300001,424242", "\"424242\""},
  };
  for (const Case& c : cases) {
    // Only the defending list is spoiled. The attacking one keeps its default, so the message has
    // to name the defending side.
    s.m_sDefArmy = c.army;
    try {
      s.SetArmy();
      ADD_FAILURE() << c.army;
    } catch (const core::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("defending army piece ") + c.named), std::string::npos)
          << e.what();
    }
    // The good 300001 in front of the bad piece must not leave a half-built army behind.
    EXPECT_FALSE(s.m_tField->m_tDefArmy) << c.army;
  }
  // A SetArmy that throws sends no notification, in any of the three cases.
  EXPECT_EQ(changes, 0);
}

TEST_F(Simulator, AMapMadeInTheEditorIsReadByTheBattleAndFoughtOn) {
  auto& maps = *app_->manager<editor::map::MapEditor>();
  maps.AddMap();
  // The map just added has id 1 until it is renamed; selection, file name and template look-up all
  // use 7001 from here on.
  ASSERT_TRUE(maps.ChangeID(1, 7001));
  maps.ChangeSelMap(Value(7001));
  // Hex cube coordinates have to add up to zero: 4 + 2 - 6 = 0.
  maps.AddObstacle(Value(Table::map({{"q", 4}, {"r", 2}, {"s", -6}})));
  maps.Save();
  ASSERT_TRUE(std::filesystem::exists(work + "res/config/combatmap/7001"));

  const Value record = app_->manager<combat::CombatMapManager>()->GetMapTemplate(7001);
  ASSERT_TRUE(record.isTable());
  // The test sets neither the column count nor the obstacle's costs, so 9, -1 and 10 are the
  // editor's own defaults surviving the file.
  EXPECT_EQ(record.asTable().get("cols").numberOr(0), 9);
  // Lists in these records are keyed from 1, so this is the first obstacle.
  const Value obstacle = record.asTable().get("obstacles").asTable().get(1.0);
  ASSERT_TRUE(obstacle.isTable());
  EXPECT_EQ(obstacle.asTable().get("cost").numberOr(0), -1);
  EXPECT_EQ(obstacle.asTable().get("flycost").numberOr(0), 10);

  CombatSimulator& s = sim();
  s.m_nMapID = 7001;
  s.SetMap();
  s.SetArmy();
  ASSERT_TRUE(s.IsFieldValid());
  // A fixed seed keeps the fight the same from run to run.
  s.m_tField->SetRandomSeed(1000000);
  s.m_tField->PrepareCombat();
  s.m_tField->StartCombat(false);
  // Nothing ticks the field between the start and this check, so StartCombat(false) has to run the
  // whole fight before it returns.
  EXPECT_TRUE(s.m_tField->m_bCombatEnd) << "fought to its end headless";
}

}  // namespace
