// The chat model's ticker queue: what enters it (lines newer than every
// line seen, while the chat window is closed), its order, its 20 newest,
// the player reset, and the developer commands the channel page reads.

#include "app/models/chat/chatmgr.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/chat/chatcommands.hpp"
#include "app/models/chat/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using chat::ChatMgr;
using chat::Command;
using core::Value;

// 2026-03-10 12:00:00 UTC: the server time the manager is made at.
constexpr std::int64_t kNoon = 1773144000;

// A view by the chat window's name: the window is open while it is on the
// running scene.
struct WindowStandIn : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "WindowStandIn"; }
};

// Builds the chat manager inside a running app whose server clock stands at noon. start and stop
// are split from SetUp and TearDown so that a test can rebuild everything between its cases. The
// manager itself is made at the first request for it, and the clock at that moment decides which
// lines count as new.
class ChatQueue : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override { stop(); }
  void start() {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    wire_.serverClockAt(kNoon);
    playerdata::registerPlayerDataMgr();
    chat::registerChatModels();
    standIns_ = std::make_unique<testsupport::StandIns>();
    standIns_->view<WindowStandIn>(ChatMgr::kChatWindow);
    app_ = app::MyApp::create();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    engine::Director::instance().step(0.016f);
  }
  void stop() {
    window_ = nullptr;
    scene_ = nullptr;
    engine::Director::instance().reset();
    app_ = nullptr;
    app::AppStatic = nullptr;
    standIns_.reset();
    testsupport::resetAppSingletons();
  }
  ChatMgr& chats() { return *app_->manager<ChatMgr>(); }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  // Lines (id, seconds after noon) in one push, its notice delivered.
  void lines(const std::vector<std::pair<double, double>>& rows) {
    std::vector<std::pair<double, std::map<std::string, Value>>> out;
    for (const auto& [id, after] : rows)
      out.push_back({id,
                     {{"type", Value(1)},
                      {"time", Value(static_cast<double>(kNoon) + after)},
                      {"talkPlayerName", Value("甲")},
                      {"content", Value("line " + std::to_string(static_cast<int>(id)))}}});
    testsupport::syncRecords(data(), "talk", out);
    app::NotifyDispatch::DispatchNotifications();
  }
  void open() {
    window_ = app_->createView(ChatMgr::kChatWindow);
    scene_->addChild(window_);
  }
  void close() {
    window_->removeFromParent();
    window_ = nullptr;
  }
  // Ends at the null record of an empty queue, so the queue is drained afterwards. A record
  // without a numeric dataId would show up as -1.
  std::vector<double> popAll() {
    std::vector<double> ids;
    while (chat::Record r = chats().PopNewChat()) ids.push_back(r->member("dataId").numberOr(-1));
    return ids;
  }

  testsupport::Wire wire_;
  std::unique_ptr<testsupport::StandIns> standIns_;
  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;
  core::Ref<app::ViewBase> window_;
};

TEST_F(ChatQueue, WhatEntersTheQueueAndInWhichOrder) {
  struct Step {
    enum What { Lines, Open, Close, Reset } what;
    std::vector<std::pair<double, double>> rows = {};
  };
  std::vector<std::pair<double, double>> many;
  for (int i = 1; i <= 25; ++i) many.push_back({static_cast<double>(i), static_cast<double>(100 + i)});
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<double> popped;
  } cases[] = {
      {"not later than the manager's creation", {{Step::Lines, {{1, 0}, {2, -50}, {3, 1}}}}, {3}},
      {"a time equal to the newest seen", {{Step::Lines, {{1, 10}}}, {Step::Lines, {{2, 10}, {3, 11}}}}, {1, 3}},
      {"older than the newest seen, in a later push", {{Step::Lines, {{1, 20}}}, {Step::Lines, {{2, 15}}}}, {1}},
      {"25 in one push keep the 20 newest", {{Step::Lines, many}}, {6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
      {"equal times by id", {{Step::Lines, {{9, 5}, {4, 5}, {7, 3}}}}, {7, 4, 9}},
      {"seen while open, never after the close",
       {{Step::Open}, {Step::Lines, {{1, 5}}}, {Step::Close}, {Step::Lines, {{2, 6}}}},
       {2}},
      {"a reset empties it and keeps the newest time",
       {{Step::Lines, {{1, 10}}}, {Step::Reset}, {Step::Lines, {{2, 5}, {3, 11}}}},
       {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp has already started an app, and a manager keeps its newest time from case to case, so
    // each case needs a new one.
    stop();
    start();
    chats();
    for (const Step& s : c.steps) {
      if (s.what == Step::Lines) lines(s.rows);
      if (s.what == Step::Open) open();
      if (s.what == Step::Close) close();
      if (s.what == Step::Reset) app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
    }
    EXPECT_EQ(popAll(), c.popped);
    EXPECT_EQ(chats().PopNewChat(), nullptr) << "an empty queue gives nothing";
  }
}

TEST_F(ChatQueue, TheQueueHoldsTheLiveRecordsAndTheNewestTimeNeverFalls) {
  EXPECT_EQ(chats().maxTalkTime(), static_cast<double>(kNoon));
  lines({{1, 30}});
  lines({{2, -30}});
  EXPECT_EQ(chats().maxTalkTime(), static_cast<double>(kNoon + 30));
  chat::Record first = chats().PopNewChat();
  ASSERT_NE(first, nullptr);
  // Pointer equality: the queue hands out the same object the player data holds, so a change made
  // to that record is seen through both.
  EXPECT_EQ(first.get(), data().GetPlayerData("talk", 1).get()) << "the mirror's record, not a copy";
  EXPECT_EQ(app_->manager<ChatMgr>()->member("FACE_TOTAL"), Value(41));
}

TEST_F(ChatQueue, TheFirstUpdateRunsAtCreationOverTheMirrorsLines) {
  lines({{1, -5}});
  wire_.serverClockAt(kNoon - 10);
  // Made now: the line 5 s before noon is newer than the creation time.
  EXPECT_EQ(popAll(), std::vector<double>{1});
}

TEST(ChatCommandText, TheDeveloperCommandsAndTheirNumbers) {
  using Kind = Command::Kind;
  // A text with the prefix that does not parse gives the default Command. A trailing space spoils
  // GlindWest and a trailing digit PikTrazo, while FlumBarsk accepts a trailing mark. The mask
  // needs a whole number, with a space allowed before it; GlindSorvet needs two numbers, where
  // fractions and spaces around the comma are fine.
  struct Case {
    const char* text;
    Command command;
  } cases[] = {
      {"Vemo:GlindWest", {Kind::Teleport, -100, 0}},
      {"Vemo:GlindEstra", {Kind::Teleport, 100, 0}},
      {"Vemo:GlindSu", {Kind::Teleport, 0, 100}},
      {"Vemo:GlindBelo", {Kind::Teleport, 0, -100}},
      {"Vemo:GlindWest ", {}},  // the whole input only
      {"Vemo:PikTrazo", {Kind::Overlay}},
      {"Vemo:PikTrazo2", {}},
      {"Vemo:TorksMep13", {Kind::DebugMask, 0, 0, 13}},
      {"Vemo:TorksMep 6", {Kind::DebugMask, 0, 0, 6}},
      {"Vemo:TorksMep", {}},
      {"Vemo:TorksMepx", {}},
      {"Vemo:TorksMep1.5", {}},
      {"Vemo:FlumBarsk", {Kind::Sounds}},
      {"Vemo:FlumBarsk!", {Kind::Sounds}},
      {"Vemo:GlindSorvet30,-40", {Kind::Teleport, 30, -40}},
      {"Vemo:GlindSorvet 2.5 , 7", {Kind::Teleport, 2.5, 7}},
      {"Vemo:GlindSorvet30", {}},
      {"Vemo:GlindSorvet30,", {}},
      {"Vemo:GlindSorvet,5", {}},
      {"Vemo:GlindSorveta,b", {}},
      {"Vemo:", {}},
      {"Vemo:Hello", {}},
  };
  for (const Case& c : cases) {
    // Holds even for the rows that parse to nothing: isCommand goes by the prefix, so a caller
    // must be ready for a default Command.
    EXPECT_TRUE(chat::isCommand(c.text)) << c.text;
    EXPECT_EQ(chat::parseCommand(c.text), c.command) << c.text;
  }
  // The prefix is case-sensitive, must stand at the very start and includes the colon.
  for (const char* text : {"", "vemo:PikTrazo", " Vemo:PikTrazo", "Vemo", "hello"}) {
    EXPECT_FALSE(chat::isCommand(text)) << text;
    EXPECT_EQ(chat::parseCommand(text), Command{}) << text;
  }
}

}  // namespace
