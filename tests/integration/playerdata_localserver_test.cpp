/*
 * Logs in to a local server over a real socket and reads the player's rows back through a
 * PlayerDataMirror that is fed by the network's sync messages. The schema is loaded first, since
 * the mirror needs it to read the rows. While the login's data streams in, it collects in a swap
 * store, which _doSwap then makes the current one. The network and the notify dispatch are shared
 * by the whole process, so they are reset at both ends.
 */
#include <gtest/gtest.h>

#include "app/controls/common/notifydispatch.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tools/localserver/localserver.hpp"

using loopback::pumpUntil;
using native::NetWork;
namespace tag = native::MSG_TAG;

namespace {

TEST(PlayerDataOverLoopback, TheScenarioPlayerReadsBackThroughTheMirror) {
  auto& net = NetWork::instance();
  net.reset();
  app::NotifyDispatch::Reset();
  auto text =
      engine::FileUtils::instance().getStringFromFile(std::string(GAME_SOURCE_DIR) + "/config/datastruct/structs.json");
  ASSERT_TRUE(text);
  playerdata::PlayerDataMirror mirror;
  mirror.setDataStruct(native::playerdata::parseSchema(*text, "config/datastruct/structs.json"));
  // Handlers are in place before Connect so that no message is missed. They capture locals by
  // reference, which is why the reset at the end must come before those locals go.
  net.RegService(tag::MsgTpLogicSyncData, [&](const core::Ref<native::QelNetMsg>& m) { mirror.OnSyncData(*m); });
  bool connected = false;
  net.RegService(tag::MsgTpSessionConnect, [&](const core::Ref<native::QelNetMsg>&) { connected = true; });
  net.RegService(NetWork::kAnyNumber, [](const core::Ref<native::QelNetMsg>&) {});

  localserver::LocalServer server(loopback::scenarioOptions());
  server.setVar("playerId", std::int64_t{20002});
  net.Connect("127.0.0.1", server.port());
  ASSERT_TRUE(pumpUntil([&] { return connected; }));

  mirror._createSwap();
  net.SendMsg(loopback::loginRequest("pw"));
  ASSERT_TRUE(pumpUntil([&] {
    // Ordinary lookups do not see the swap store, so reading is switched to it for this check and
    // switched back before more messages are handled.
    mirror._setUseSwap(true);
    const bool ready = mirror.GetPlayerDataOne("player") && mirror.GetPlayerDataOne("warplayer");
    mirror._setUseSwap(false);
    return ready;
  }));
  mirror._doSwap();

  auto player = mirror.GetPlayerDataOne("player");
  EXPECT_EQ(player->member("dataId"), core::Value(20002)) << "variables fill the rows";
  EXPECT_EQ(player->member("level"), core::Value(1));
  EXPECT_TRUE(player->member("name").isText());
  EXPECT_EQ(player->member("exp"), core::Value(0)) << "fields a row leaves out come as 0";
  auto info = mirror.GetPlayerDataOne("dsplayerinfo", core::Table::map({{"infoPlayerId", 20002}}).get());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->member("countryId"), core::Value(0));
  EXPECT_EQ(mirror.GetPlayerDataOne("map")->member("inCity"), core::Value(1));
  EXPECT_EQ(mirror.GetPlayerDataOne("warplayer")->member("watching"), core::Value(0));
  // Errors logged along the way are collected here, so a row that disagrees with the schema fails
  // the test even if the fields read above look right.
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{}) << "every structure tag agreed";

  net.reset();
  app::NotifyDispatch::Reset();
}

}  // namespace
