// The debug overlay against localserver's "tests/fixtures/debug/scenario.json":
// the version tab's request answered and compared with the files here, an
// error text shown, and the data tab's developer request received with its
// typed fields, the pushed value shown in the detail within 0.3 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/debug/appdebug.hpp"
#include "app/debug/appdebugview.hpp"
#include "app/debug/debugtabs.hpp"
#include "app/debug/registration.hpp"
#include "native/gparam.hpp"
#include "tests/integration/screen_loopback.hpp"

namespace {

using appdebug::AppDebug;
using appdebug::AppDebugView;
constexpr double kPlayer = 10001;
constexpr const char* kSame = "tests/fixtures/debug/same.txt";

class DebugLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns&) override {
    playerdata::registerPlayerDataMgr();
    appdebug::registerDebugViews();
  }
  void TearDown() override {
    // The overlay and the DEVELOPER flag are global and would outlive the test, so both are put
    // back before the base fixture takes down the app.
    AppDebug::Close();
    native::G_PARAM().set("DEVELOPER", core::Value());
    ScreenLoopback::TearDown();
  }
  bool loggedIn(localserver::LocalServer& server) {
    const bool in = logIn(server, [&] { return data().GetPlayerDataOne("player") != nullptr; });
    // Set by hand after the login. It is the 10001 that the modify request carries as its second
    // field.
    data().m_nPlayerID = core::Value(kPlayer);
    return in;
  }
  AppDebugView& overlay() {
    // Tests call overlay() again and again and expect the tab they clicked to be still there, so
    // opening an open overlay must keep the view.
    AppDebug::Open();
    return dynamic_cast<AppDebugView&>(*AppDebug::view());
  }
  void frames(float seconds) {
    // Counts 60 frames to the second and rounds to the nearest: 0.2 gives 12 frames and 0.35 gives
    // 21.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) frame();
  }
};

TEST_F(DebugLoopback, TheVersionCheckIsAnsweredAndCompared) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("debug/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  overlay()._clickTabBt(3);
  ASSERT_TRUE(replied(native::MSG_TAG::Base_VersionCheck));
  EXPECT_EQ(requests(server, "Base_VersionCheck"),
            std::vector<std::string>{R"(Base_VersionCheck(3, "res/config", "res/worldmap", "src"))"});
  appdebug::VersionTab& tab = *overlay().version();
  // The reply alone does not finish the comparison. Frames are run along with the network until
  // the status starts with the result text.
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return tab.status().getString().starts_with("比较结果");
  }));
  // Four files were named and three differ: one by its crc, one absent here and one with a refused
  // path. The fourth matches, so it gets no line below.
  EXPECT_EQ(tab.status().getString(), "比较结果：文件数量4 不同数量 3");
  ASSERT_TRUE(tab.lines());
  ASSERT_EQ(tab.lines()->size(), 3u);
  EXPECT_TRUE((*tab.lines())[0].starts_with(std::string(kSame) + " crc 132444610 / local 132444609 len "));
  EXPECT_EQ((*tab.lines())[1], "tests/fixtures/debug/gone.txt crc 7 / local not exist");
  EXPECT_EQ((*tab.lines())[2], "tests/../tests/fixtures/debug/same.txt crc 132444609 / local not exist")
      << "a path with a \"..\" part is never looked up";
}

TEST_F(DebugLoopback, AnErrorTextOfTheServerIsShown) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("debug/scenario.json"));
  server.setVar("versionError", std::string("版本检查关闭"));
  ASSERT_TRUE(loggedIn(server));
  overlay()._clickTabBt(3);
  ASSERT_TRUE(replied(native::MSG_TAG::Base_VersionCheck));
  frames(0.2f);
  EXPECT_EQ(overlay().version()->status().getString(), "服务器返回错误：版本检查关闭");
  // The error text comes in place of a file list, so the tab must hold no list at all rather than
  // an empty one.
  EXPECT_FALSE(overlay().version()->serverList());
}

TEST_F(DebugLoopback, DoModifyReachesTheServerAndThePushShowsInTheDetail) {
  native::G_PARAM().set("DEVELOPER", core::Value(true));
  localserver::LocalServer server(loopback::fixtureScenarioOptions("debug/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  overlay()._clickTabBt(2);
  appdebug::DataTab& tab = *overlay().data();
  const auto& entries = tab.entries();
  const auto player = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.tag == "player"; });
  ASSERT_NE(player, entries.end());
  ASSERT_EQ(player->label, "player (1)");
  // Rows and entries are separate lists, and a row names its entry by index, so the row has to be
  // searched for.
  std::size_t row = 0;
  while (row < tab.rows().size() && tab.rows()[row].entry != static_cast<std::size_t>(player - entries.begin())) ++row;
  tab.touchRow(row);
  // The first touch unfolds the entry and puts its single record on the next row. This one selects
  // that record and fills the detail.
  tab.touchRow(row + 1);
  // A copy, so the position of "gold" found in it can still be used after the push has changed the
  // tab's own rows.
  const auto fields = tab.detailRows();
  const auto gold = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.first == "gold"; });
  ASSERT_NE(gold, fields.end());
  EXPECT_EQ(gold->second, "100");
  tab.touchField(static_cast<std::size_t>(gold - fields.begin()));
  // The box holds text, but the request must carry the number 500 without quotes, as gold is a
  // number in the record.
  tab.editBox()->setText("500");
  tab.doModify();
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return !requests(server, "Cheat_ModifyData").empty() &&
           data().GetPlayerDataOne("player")->member("gold") == core::Value(500);
  }));
  EXPECT_EQ(requests(server, "Cheat_ModifyData"),
            std::vector<std::string>{R"(Cheat_ModifyData("player", 10001, "gold", 500))"});
  // The data has changed already, but the detail follows only as frames run: 21 of them cover a
  // little more than the 0.3 s allowed.
  frames(0.35f);
  EXPECT_EQ(tab.detailRows()[static_cast<std::size_t>(gold - fields.begin())].second, "500");
}

}  // namespace
