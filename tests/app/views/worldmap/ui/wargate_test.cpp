// The war-map gate with stub dialogs: each gate in order, each close
// starting again from the top, one retry per bind view, and the entry.

#include "app/views/worldmap/ui/wargate.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/tutorial_stand_in.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

namespace wargate = worldmap::wargate;

// Rows are synced by position, so the field order here must match the value lists in season(): for
// dsplayerinfo that is player id, country, season count, result, campaign.
constexpr const char* kSchema = R"({
  "player": {"fields": [{"name": "warCount", "type": "number"}]},
  "dsplayerinfo": {"fields": [{"name": "infoPlayerId", "type": "number"}, {"name": "countryId", "type": "number"},
                              {"name": "warCount", "type": "number"}, {"name": "warResult", "type": "number"},
                              {"name": "warCampaignId", "type": "number"}]},
  "wartime": {"fields": [{"name": "warCamId", "type": "number"}]}
})";

// A dialog that records its name and arguments; closing is removing it.
// The gate puts it over the running scene.
class StubDialog final : public app::ViewBase {
 public:
  // The base gets copies of name and args, so both are still intact when the body records them.
  // The record also keeps the raw view pointer that close() uses.
  StubDialog(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, name, args) {
    opened.push_back({name, {args.begin(), args.end()}, this});
  }
  std::string_view typeName() const override { return "StubDialog"; }
  struct Opened {
    std::string name;
    std::vector<core::Value> args;
    StubDialog* view;  // alive while it is open
  };
  // Static, so a record outlives its dialog and the indexes stay stable after a close. Tests clear
  // it between scenarios to count from 0 again.
  static inline std::vector<Opened> opened;
};

class GuideStandIn final : public testsupport::TutorialStandIn {
 public:
  // Static because the service object is shared by all the tests; registerMore() sets it back to
  // true.
  static inline bool transport = true;
  // Only function id 2 is ever open, so a gate asking about another id would be stopped with a
  // toast.
  bool isFuncOpen(double funcId) override { return transport && funcId == 2; }
};

class WarGate : public economytest::EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "war gate schema"));
    data().resetData();
    // The same id as the dsplayerinfo and player rows that season() writes, which makes those rows
    // the player's own.
    data().m_nPlayerID = core::Value(501);
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
    frames(1);
    // The bind view hangs under the running scene, so a test can remove it alone while the scene
    // goes on.
    bind_ = engine::Node::create();
    root_->addChild(bind_);
  }
  // The records go first, as they hold callbacks and raw pointers to dialogs that are about to be
  // destroyed. The nodes are released before the base fixture is taken down.
  void TearDown() override {
    StubDialog::opened.clear();
    root_->removeAllChildren();
    bind_ = nullptr;
    root_ = nullptr;
    EconomyFixture::TearDown();
    app::SyncTimer::resetState();
  }
  void registerMore() override {
    app::SyncTimer::resetState();
    GuideStandIn::transport = true;
    standIns_.service<app::Tutorial>(tutorial_).service<app::SceneEntry>(scenes);
    // One stub class serves all four dialogs; the recorded name tells them apart.
    for (const char* name : {wargate::kSelectCountry, wargate::kNextSeason, wargate::kSeasonOver, wargate::kWaitSeason})
      standIns_.view<StubDialog>(name);
  }
  // Campaign 40 stands in both the player's row and the wartime row, so the two agree. rowSeasons
  // goes to the dsplayerinfo row and seen to the player row; 3 against 2 means a season not yet
  // announced. With wartime false the wartime table is left as it was.
  void season(double countryId, double rowSeasons, double result, double seen, bool wartime = true) {
    sync("dsplayerinfo",
         {{7,
           {core::Value(501), core::Value(countryId), core::Value(rowSeasons), core::Value(result), core::Value(40)}}});
    sync("player", {{501, {core::Value(seen)}}});
    if (wartime) sync("wartime", {{1, {core::Value(40)}}});
  }
  void gate() {
    wargate::CheckHaveCountry(
        *app_, [this] { ++passed; }, bind_.get());
  }
  // Removing the view is what closes it, so close each index once. A failed ASSERT here leaves
  // only this helper, not the calling test.
  void close(std::size_t i) {
    ASSERT_LT(i, StubDialog::opened.size());
    StubDialog::opened[i].view->removeFromParent();
  }
  // The gate passes its callback as the dialog's last argument. Invoking it leaves the stub open,
  // unlike close().
  void choose(std::size_t i) {
    ASSERT_LT(i, StubDialog::opened.size());
    StubDialog::opened[i].args.back().asCallable().invoke();
  }
  std::vector<std::string> dialogs() const {
    std::vector<std::string> out;
    for (const auto& o : StubDialog::opened) out.push_back(o.name);
    return out;
  }
  // Matches a whole trace line, so the tag and every argument must be exact.
  bool sent(const std::string& line) const {
    return std::find(wire.trace.begin(), wire.trace.end(), "sent " + line) != wire.trace.end();
  }
  void frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(dt);
  }

  int passed = 0;
  testsupport::Wire wire;
  testsupport::RecordingSceneEntry scenes;
  core::Ref<engine::Node> root_, bind_;

 private:
  static inline GuideStandIn tutorial_;
  testsupport::StandIns standIns_;
};

// The row itself would pass, with a country, no result and counts 1 and 1, so only the closed
// function can stop the gate.
TEST_F(WarGate, AClosedWarMapOnlyToasts) {
  GuideStandIn::transport = false;
  season(5, 1, 0, 1);
  gate();
  EXPECT_EQ(passed, 0);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("需要开启世界地图"), false));
}

TEST_F(WarGate, TheGatesInOrderEachCloseStartingAgain) {
  struct Case {
    const char* what;
    double country, rowSeasons, result, seen;
    std::vector<std::string> dialogs;  // shown in turn, each closed
    // Checked for presence only; an empty list checks nothing about sends.
    std::vector<std::string> sends;
  } cases[] = {
      {"all clear", 5, 2, 0, 2, {}, {}},
      {"a season result, then nothing more",
       5,
       2,
       3,
       2,
       {wargate::kSeasonOver},
       {std::to_string(native::MSG_TAG::Base_ClientChangeDsData) + "[dsplayerinfo,7,warResult,0]"}},
      {"a new season's notice",
       5,
       3,
       0,
       2,
       {wargate::kNextSeason},
       {std::to_string(native::MSG_TAG::Base_ClientChangeData) + "[player,501,warCount,3]"}},
      {"a result, then the new season", 5, 3, 1, 2, {wargate::kSeasonOver, wargate::kNextSeason}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StubDialog::opened.clear();
    passed = 0;
    season(c.country, c.rowSeasons, c.result, c.seen);
    gate();
    // No frames run between close() and the next check, so each close must restart the gate at
    // once. In the last case result 1 opens the season result; closing it clears the result, then
    // 3 against 2 opens the notice, and closing that passes.
    for (std::size_t i = 0; i < c.dialogs.size(); ++i) {
      ASSERT_EQ(StubDialog::opened.size(), i + 1);
      EXPECT_EQ(StubDialog::opened[i].name, c.dialogs[i]);
      EXPECT_EQ(passed, 0);
      close(i);
    }
    EXPECT_EQ(dialogs(), c.dialogs);
    EXPECT_EQ(passed, 1);
    for (const auto& s : c.sends) EXPECT_TRUE(sent(s)) << s;
  }
  // No season() call here: the gate runs on what the last case left, so it passes only if the
  // closes also updated the local data.
  passed = 0;
  StubDialog::opened.clear();
  gate();
  EXPECT_TRUE(StubDialog::opened.empty()) << "the result and the notice show once";
  EXPECT_EQ(passed, 1);
}

TEST_F(WarGate, ACountryChoiceOrAnAssignmentGoesOn) {
  season(0, 0, 0, 0);
  gate();
  ASSERT_EQ(dialogs(), std::vector<std::string>{wargate::kSelectCountry});
  close(0);
  EXPECT_EQ(dialogs().size(), 1u) << "closed without a choice: the gate ends";

  StubDialog::opened.clear();
  gate();
  // The country arrives while the choice is still open, and the callback then restarts the gate.
  // The counts are 0 and 0, yet the notice follows a fresh choice.
  season(6, 0, 0, 0);
  choose(0);
  ASSERT_EQ(dialogs(), (std::vector<std::string>{wargate::kSelectCountry, wargate::kNextSeason}));
  EXPECT_EQ(StubDialog::opened[1].args[1].numberOr(0), 6) << "the chosen country's notice";
  close(1);
  EXPECT_EQ(passed, 1);

  passed = 0;
  StubDialog::opened.clear();
  // Without a country the counts decide the dialog: 0 and 0 gave the choice above, 2 and 2 give
  // the wait.
  season(0, 2, 0, 2);
  gate();
  ASSERT_EQ(dialogs(), std::vector<std::string>{wargate::kWaitSeason});
  season(8, 2, 0, 2);
  choose(0);
  EXPECT_EQ(passed, 1) << "a country assigned while waiting goes on by itself";
}

TEST_F(WarGate, WithoutTheSeasonDataItRetriesOncePerBindView) {
  season(5, 2, 0, 2, false);
  gate();
  // The second tap finds a retry already pending on the same bind view and must not add another.
  gate();
  EXPECT_TRUE(wargate::retryPending(bind_.get()));
  frames(20);  // a second: still no season data
  EXPECT_EQ(passed, 0);
  sync("wartime", {{1, {core::Value(40)}}});
  // 7 steps of 0.05 s, so the retry has to look again within 0.35 s of the data arriving.
  frames(7);  // 0.35 s
  EXPECT_EQ(passed, 1) << "one continuation for the two taps";
  EXPECT_FALSE(wargate::retryPending(bind_.get()));

  // Takes the season data away again so that the next gate has to wait. passed is not reset and
  // stays at 1 from the first half.
  sync("wartime", {});
  data().resetData();
  season(5, 2, 0, 2, false);
  gate();
  bind_->removeFromParent();
  frames(10);
  EXPECT_EQ(passed, 1) << "the bind view went: the retry is dropped";
}

TEST_F(WarGate, EnteringTheWarMap) {
  wargate::doEnterWorld(*app_, bind_.get());
  EXPECT_TRUE(sent(std::to_string(native::MSG_TAG::War_Enter) + "[-1,-1,-1,-1]"));
  // The first request is still unanswered, so this call must send nothing.
  wargate::doEnterWorld(*app_, bind_.get());
  EXPECT_EQ(std::count(wire.trace.begin(), wire.trace.end(),
                       "sent " + std::to_string(native::MSG_TAG::War_Enter) + "[-1,-1,-1,-1]"),
            1)
      << "one request at a time";
  // A reply with text is a refusal: the text is toasted, no scene is entered, and a new request
  // may go out. An empty text lets the player in.
  wire.serverSends(native::MSG_TAG::War_Enter, "赛季未开始");
  EXPECT_TRUE(scenes.entered.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("赛季未开始"), false));
  wargate::doEnterWorld(*app_, bind_.get());
  wire.serverSends(native::MSG_TAG::War_Enter, "");
  EXPECT_EQ(scenes.entered, std::vector<std::string>{wargate::kWarScene});
}

TEST_F(WarGate, AnEntryReplyThatDoesNotReadIsLoggedAndEntersNothing) {
  const auto& cases = testsupport::unreadableErrorTexts();
  for (const testsupport::UnreadableReply& c : cases) {
    // Cleared on each pass, so the check below proves a new request went out, and thus that the
    // unreadable reply before it ended the pending one.
    wire.trace.clear();
    wargate::doEnterWorld(*app_, bind_.get());
    ASSERT_TRUE(sent(std::to_string(native::MSG_TAG::War_Enter) + "[-1,-1,-1,-1]")) << c.what;
    wire.serverSends(testsupport::replyMessage(native::MSG_TAG::War_Enter, c.fields));
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"[worldmap] the war map's entry reply is refused: message " +
                                       std::to_string(native::MSG_TAG::War_Enter) + ": " + c.error})
        << c.what;
    EXPECT_TRUE(scenes.entered.empty()) << c.what;
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
  }
}

}  // namespace
