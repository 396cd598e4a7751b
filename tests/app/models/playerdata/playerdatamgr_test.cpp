/*
 * Drives PlayerDataMgr by its C++ type, by its string key and through a message taken from the
 * network. Each test starts from reset singletons and a newly created app, and the manager comes
 * into being when a test first asks the app for it. The tests then read and write its fields by
 * name and call its methods by name, as data-driven callers do. They pin the exact texts of
 * refused writes and wrong arguments, so a rewording in the binding shows up here.
 */
#include <gtest/gtest.h>
#include "tests/support/app_reset.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/models/playerdata/mirror_fixture.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

using playerdata::PlayerDataMgr;

namespace {

class Manager : public ::testing::Test {
 protected:
  // The manager is registered after the resets and before the app exists, so the fresh app can
  // produce it by type or by key. The search path points at the game sources, from which the
  // schema is read.
  void SetUp() override {
    testsupport::resetAppSingletons();
    native::NetWork::instance().reset();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
    app = app::MyApp::create();
  }
  // Runs while the fixture still holds app, because gtest destroys the fixture's members only
  // after TearDown. The same resets as in SetUp keep state from reaching tests outside this
  // fixture.
  void TearDown() override {
    native::NetWork::instance().reset();
    testsupport::resetAppSingletons();
  }
  core::Ref<app::MyApp> app;
};

TEST_F(Manager, CreatedByKeyItLoadsTheSchemaAndTakesTheSyncMessages) {
  // Emptied first, so the init line found below can only come from creating the manager.
  testsupport::clearLog();
  auto mgr = app->manager<PlayerDataMgr>();
  EXPECT_TRUE(testsupport::loggedInfo("playerdata manager call init"));
  for (const char* t :
       {"player", "dsplayerinfo", "map", "warplayer", "hero", "team", "teamsoldier", "wararmy", "warguidearmy"})
    EXPECT_TRUE(mgr->m_tDataStruct.count(t)) << t;
  EXPECT_EQ(mgr->m_tDataStruct.at("teamsoldier")->parentTag, "team");
  // Compares addresses: a fresh manager has one table under both names.
  EXPECT_EQ(mgr->m_tPlayerData.get(), mgr->m_tPlayerDataSwap.get());

  const auto& st = *mgr->m_tDataStruct.at("map");
  // The struct tag is taken from the loaded schema, so the row keeps fitting when the schema's tag
  // changes. The row has id 5 and five column values.
  native::playerdata::SyncTable t{"map", static_cast<double>(st.structtag), {{5, {1.0, 10.0, 20.0, 1.0, 0.0}}}, {}};
  // OnSyncData is not called here: the encoded message goes in at the network end, so the row can
  // only arrive if the manager listens for it.
  native::NetWork::instance().injectReceived(native::playerdata::encodeSyncData({t}, {}));
  native::NetWork::instance().poll();
  auto map = mgr->GetPlayerDataOne("map");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->member("inCity"), core::Value(1));
  // The list is static and would carry this sync's notices into the next test.
  app::NotifyDispatch::s_NotificationList.clear();
}

TEST_F(Manager, DataReachesItByName) {
  auto mgr = app->getManager("playerdata.playerdatamgr");
  mgr->setMember("m_nPlayerID", core::Value(10001));
  EXPECT_EQ(mgr->member("m_nPlayerID"), core::Value(10001));
  EXPECT_TRUE(mgr->member("lastPlayerID").isNil());
  EXPECT_EQ(mgr->member("_useSwap"), core::Value(false));
  EXPECT_TRUE(mgr->member("m_tDataStruct").asTable().has("player"));
  // With no rows pushed, the three queries answer differently: a count of 0, nil for one row, and
  // a table for all.
  EXPECT_EQ(mgr->invoke("GetPlayerDataAmount", "player"), core::Value(0));
  EXPECT_TRUE(mgr->invoke("GetPlayerDataOne", "player").isNil());
  EXPECT_TRUE(mgr->invoke("GetPlayerDataAll", "player").isTable());
  // The flag can't be set as a field, as the next test shows; this method is the way to change it.
  mgr->invoke("_setUseSwap", true);
  EXPECT_EQ(mgr->member("_useSwap"), core::Value(true));
  // An unknown tag raises nothing to the caller; it is logged, and takeErrors must find exactly
  // this one message.
  mgr->invoke("DeletePlayerData", "nosuch", 1);
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"data struct nosuch wrong, can't delete data!"});
}

TEST_F(Manager, DataWritesOnlyTheLoginValuesAndGetsArgumentErrorsNamed) {
  auto mgr = app->manager<PlayerDataMgr>();
  mgr->setMember("m_sServerName", core::Value("s1"));
  EXPECT_EQ(mgr->m_sServerName, "s1");
  mgr->setMember("m_sServerName", core::Value());  // nil clears it
  EXPECT_EQ(mgr->m_sServerName, "");
  mgr->setMember("tRaidRes", core::Value(3));
  EXPECT_EQ(mgr->tRaidRes, core::Value(3));

  struct Case {
    const char* what;
    std::function<void()> act;
    const char* error;
  };
  // Argument numbers leave out the manager itself, so "player" is #1. A surplus argument is
  // reported at its own place: DeletePlayerDataAll takes one, so the extra 1 is #2.
  const Case cases[] = {
      {"read-only flag", [&] { mgr->setMember("_useSwap", core::Value(true)); },
       "field '_useSwap' of PlayerDataMgr is read-only"},
      {"read-only schema", [&] { mgr->setMember("m_tDataStruct", core::Value()); },
       "field 'm_tDataStruct' of PlayerDataMgr is read-only"},
      {"server name of a number", [&] { mgr->setMember("m_sServerName", core::Value(5)); },
       "bad value for field 'm_sServerName' of PlayerDataMgr (string expected, got number)"},
      {"tag missing", [&] { mgr->invoke("GetPlayerDataAmount"); },
       "bad argument #1 to 'GetPlayerDataAmount' (string expected, got no value)"},
      {"filter of a text", [&] { mgr->invoke("GetPlayerDataOne", "player", "id"); },
       "bad argument #2 to 'GetPlayerDataOne' (table expected, got string)"},
      {"id of a text", [&] { mgr->invoke("GetPlayerData", "player", "1"); },
       "bad argument #2 to 'GetPlayerData' (number expected, got string)"},
      {"one argument too many", [&] { mgr->invoke("DeletePlayerDataAll", "player", 1); },
       "bad argument #2 to 'DeletePlayerDataAll' (no value expected, got number)"},
      {"sync of a row", [&] { mgr->invoke("OnSyncData", core::Value(mgr)); },
       "bad argument #1 to 'OnSyncData' (QelNetMsg expected, got PlayerDataMgr)"},
      {"cover of no new tag", [&] { mgr->invoke("setCoverMapping", "hero"); },
       "bad argument #2 to 'setCoverMapping' (string expected, got no value)"},
  };
  // The whole text is compared, not just the fact that something was raised.
  for (const auto& c : cases) EXPECT_EQ(testsupport::errorOf(c.act), c.error) << c.what;
  // The refused write in the first case must also have left the flag unchanged.
  EXPECT_FALSE(mgr->_useSwap);
}

}  // namespace
