// Chat against localserver's "tools/localserver/scenarios/chat.json": a
// line sent in the world channel comes back from the server at the bottom
// of the list as the player's own; the bar's ticker takes a line pushed
// while the chat window is closed and never one pushed while it is open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/chat/chatmgr.hpp"
#include "app/models/chat/registration.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/views/alliance/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/chat/registration.hpp"
#include "app/views/chat/uichatmain.hpp"
#include "app/views/chat/uichatworld.hpp"
#include "app/views/worldmap/ui/workbuttons.hpp"
#include "engine/ui/edit_box.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

// Logs a client in to a local server whose scenario already holds talk rows, then checks the chat
// window and the bar's ticker through a shared fixture. The first test follows a line from the
// edit box to the server and back into the page's entries; the second pushes lines of another
// player as talk rows and watches the ticker. Data comes in over the connection and views move by
// counted frames, so each test logs in first, waits for its data, and only then gives the views
// some frames.
constexpr double kPlayer = 10001;

class ChatLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    app::registerRichText();
    app::registerUIEmptyView();
    app::registerUIHugeListStatus();
    testsupport::registerEconomyModels();
    city::registerCityModels();
    combat::registerCombatControlModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    alliance::registerAllianceViews();
    chat::registerChatModels();
    chat::registerChatViews();
    standIns.service<app::Toasts>(toasts);
  }
  // The fixture's own references go first, so that it no longer holds the window or the bar when
  // the scene lets go of its children.
  void dropViews() override {
    window_ = nullptr;
    bar_ = nullptr;
    scene_->removeAllChildren();
  }
  bool loggedIn(localserver::LocalServer& server) {
    // Row 22 of the scenario stands for the login data having arrived; the list checks depend on
    // those rows being in.
    const bool in = logIn(server, [&] { return data().GetPlayerData("talk", 22) != nullptr; });
    data().m_nPlayerID = core::Value(kPlayer);
    return in;
  }
  chat::UIChatMain& openWindow() {
    const core::Value parent{scene_};
    // The scene goes in as the view's argument, so there is no addChild here, unlike for the
    // ticker bar. The cast below is to a reference, which throws if the view is of another type.
    window_ = app_->createView(chat::UIChatMain::kViewName, core::Args(&parent, 1));
    frames(10);
    return dynamic_cast<chat::UIChatMain&>(*window_);
  }
  // A world-channel line of another player pushed by the server.
  void pushLine(localserver::LocalServer& server, double id, double time, const std::string& content) {
    // The row is built from the client's own field list, so its values keep the table's column
    // order. A column not named below gets an empty string or 0 according to its type. The sender
    // 20001 differs from kPlayer, which makes the line someone else's.
    const auto& st = *data().m_tDataStruct.at("talk");
    native::playerdata::SyncRow row{id, {}};
    for (const auto& f : st.fields) {
      core::Value v = f.type == native::playerdata::FieldType::String ? core::Value("") : core::Value(0);
      if (f.name == "type") v = core::Value(1);
      if (f.name == "time") v = core::Value(time);
      if (f.name == "talkPlayerId") v = core::Value(20001);
      if (f.name == "talkPlayerName") v = core::Value("铁狼");
      if (f.name == "content") v = core::Value(content);
      row.values.push_back(v);
    }
    native::playerdata::SyncTable t{"talk", static_cast<double>(st.structtag), {row}, {}};
    server.push(*native::playerdata::encodeSyncData({t}, {}));
    ASSERT_TRUE(loopback::pumpUntil([&] {
      frame();
      return data().GetPlayerData("talk", id) != nullptr;
    }));
  }

  testsupport::RecordingToasts toasts;
  core::Ref<app::ViewBase> window_;
  core::Ref<worldmap::WorkButtons> bar_;
};

TEST_F(ChatLoopback, ASentLineComesBackAtTheBottomAsTheOwnLine) {
  localserver::LocalServer server(loopback::scenarioOptions("chat.json"));
  ASSERT_TRUE(loggedIn(server));
  chat::UIChatMain& w = openWindow();
  auto* page = dynamic_cast<chat::UIChatWorld*>(w.page());
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->entries().size(), 4u);
  std::vector<bool> times;
  // Entries are kept newest first, so the walk runs backwards. The flags hold the limit from both
  // sides: the line at 31 s shows its time, the one at 30 s does not.
  for (auto it = page->entries().rbegin(); it != page->entries().rend(); ++it) times.push_back(it->showTime);
  EXPECT_EQ(times, (std::vector<bool>{true, true, false, true})) << "oldest first: the oldest, 31 s, 30 s, later";
  page->box()->setText("大家好[3]");
  page->send();
  ASSERT_TRUE(replied(native::MSG_TAG::Talk_Send));
  frames(5);
  EXPECT_EQ(requests(server, "Talk_Send"), std::vector<std::string>{"Talk_Send(1, \"\", \"大家好[3]\")"});
  EXPECT_EQ(page->box()->getText(), "");
  ASSERT_EQ(page->entries().size(), 5u);
  // The list grew from 4 to 5 and the new entry is at the front, which is the bottom of the
  // window.
  const chat::UIChatWorld::Entry& newest = page->entries().front();
  EXPECT_EQ(app::textField(newest.talk, "content"), "大家好[3]");
  EXPECT_TRUE(newest.isFlip);
  EXPECT_FALSE(page->scrollButtonDue()) << "the list still shows its newest end";
  EXPECT_TRUE(toasts.shown.empty());
}

TEST_F(ChatLoopback, TheTickerTakesALineWhileTheWindowIsClosedOnly) {
  localserver::LocalServer server(loopback::scenarioOptions("chat.json"));
  ASSERT_TRUE(loggedIn(server));
  bar_ = worldmap::WorkButtons::create(*app_);
  scene_->addChild(bar_);
  frames(2);
  // Line times are counted from the server's clock, and 201 and 202 get rising ones (+5, +6), so
  // the second is the later line.
  const double now = static_cast<double>(server.now());
  pushLine(server, 201, now + 5, "关着窗时的话");
  frames(90);
  EXPECT_EQ(bar_->tickerText(), "铁狼：关着窗时的话");
  chat::UIChatMain& w = openWindow();
  pushLine(server, 202, now + 6, "开着窗时的话");
  frames(5);
  w.close();
  // This is longer than the 90 frames that were enough for the first line, so a line merely
  // delayed until the window closed would have replaced the text by now. The empty queue below
  // shows that 202 is not still waiting either.
  frames(120);
  EXPECT_EQ(bar_->tickerText(), "铁狼：关着窗时的话") << "the line said while the window was open never runs";
  EXPECT_TRUE(app_->manager<chat::ChatMgr>()->queue().empty());
}

}  // namespace
