// The level ranking against localserver's default scenario: below lord
// level 9 the upper bar's button toasts and asks nothing; from 9 the old
// rows go, Rank_Request is sent and the window lists the rows the server
// pushed, by rank, with the player's own place.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/ranking/rankmanager.hpp"
#include "app/models/ranking/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/city/uicitymainui.hpp"
#include "app/views/ranking/registration.hpp"
#include "app/views/ranking/uirankingmain.hpp"
#include "engine/ui/text.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using core::Value;
// levelTo() keys the pushed row with this id and the test sets it as m_nPlayerID, so both must
// stay the same number or the new level would land on another player's row.
constexpr double kPlayer = 10001;

class RankingLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    city::registerCityModels();
    city::registerCityMainUi();
    app::registerUIEmptyView();
    campaignmap::registerCampaignMapMgr();
    guide::registerGuideWarMgr();
    ranking::registerRankingModels();
    ranking::registerRankingViews();
    standIns.service<app::Toasts>(toasts).service<app::SceneViews>(views).service<app::Alerts>(alerts);
  }
  // Gives up bar_ before the scene's children are removed, so the fixture keeps no reference to a
  // bar the scene has dropped.
  void dropViews() override {
    app::SecondaryView::Reset();
    bar_ = nullptr;
    scene_->removeAllChildren();
  }
  // The player's record pushed again at that lord level.
  void levelTo(localserver::LocalServer& server, double level) {
    // The client's own table definition supplies the field order and the tag, so the encoded row
    // matches what the mirror expects to decode.
    const auto& st = *data().m_tDataStruct.at("player");
    core::Ref<core::HostObject> player = data().GetPlayerDataOne("player");
    native::playerdata::SyncRow row{kPlayer, {}};
    // A row is positional, so every field is sent in definition order. The current value is copied
    // for each one except level, which leaves the rest of the record as it was.
    for (const auto& f : st.fields) row.values.push_back(f.name == "level" ? Value(level) : player->member(f.name));
    server.push(*native::playerdata::encodeSyncData({{"player", static_cast<double>(st.structtag), {row}, {}}}, {}));
    // The push travels over the network, so the mirror changes some frames later. A failed ASSERT
    // here leaves levelTo() alone, not the test that called it.
    ASSERT_TRUE(loopback::pumpUntil([&] {
      frame();
      return app::numberField(data().GetPlayerDataOne("player"), "level") == level;
    }));
  }
  // Adds the view to the scene if it has no parent yet. The returned reference stays usable
  // because bar_ holds the view; a view of another type makes the cast throw.
  city::UICityMainUi& bar() {
    bar_ = app_->createView(city::UICityMainUi::kViewName);
    if (!bar_->getParent()) scene_->addChild(bar_);
    frame();
    return dynamic_cast<city::UICityMainUi&>(*bar_);
  }
  // Null both when the scene has no child of that name and when the child is of another type, so
  // the test can use it to prove that nothing opened.
  ranking::UIRankingMain* window() {
    return dynamic_cast<ranking::UIRankingMain*>(scene_->getChildByName(ranking::UIRankingMain::kViewName));
  }
  static std::string text(engine::Node& view, const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(view, name));
    return t ? t->getString() : "<none>";
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  testsupport::RecordingAlerts alerts;
  core::Ref<app::ViewBase> bar_;
};

TEST_F(RankingLoopback, BelowLevelNineAToastFromNineTheRowsByRank) {
  localserver::LocalServer server(loopback::scenarioOptions());
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerDataOne("player") != nullptr; }));
  data().m_nPlayerID = Value(kPlayer);
  city::UICityMainUi& b = bar();
  b.onRank();
  // A few frames give a wrongly sent request or opened window time to show up before its absence
  // is checked.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(requests(server, "Rank_Request").empty());
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string(city::UICityMainUi::kRankLocked), false));
  EXPECT_EQ(window(), nullptr);

  levelTo(server, 9);
  // A row left from an earlier look that the server no longer holds.
  native::playerdata::SyncRow stale{999, {Value(1), Value(1), Value("旧榜"), Value(50), Value(1)}};
  const auto& st = *data().m_tDataStruct.at(ranking::kRankLevel);
  // Fed straight into the client's mirror, so the server never learns of row 999 and cannot be the
  // one that removes it.
  data().OnSyncData(
      *native::playerdata::encodeSyncData({{ranking::kRankLevel, static_cast<double>(st.structtag), {stale}, {}}}, {}));
  b.onRank();
  // No frame runs between the click and this check, so the row was dropped by onRank() itself and
  // not by the server's answer.
  EXPECT_EQ(data().GetPlayerData(ranking::kRankLevel, 999), nullptr) << "cleared before the request";
  ASSERT_TRUE(replied(native::MSG_TAG::Rank_Request));
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(requests(server, "Rank_Request"), std::vector<std::string>{"Rank_Request(\"rankLevel\")"});
  ranking::UIRankingMain* w = window();
  ASSERT_NE(w, nullptr) << "opened over the running scene";
  ranking::UIRankingMainPersonal* page = w->page();
  ASSERT_NE(page, nullptr);
  std::vector<std::string> names;
  // The names are collected in list order, so the comparison below checks the sorting as well as
  // the contents.
  for (const Value& row : page->list()->cellDataAry) names.emplace_back(app::textField(row, "rankPlayerName"));
  EXPECT_EQ(names, (std::vector<std::string>{"铁壁", "疾风", "长风", "青禾", "远山", "开发者"}));
  // Place 6 agrees with the list, which has six rows, and the level shown is the 9 that levelTo()
  // pushed.
  EXPECT_EQ(text(*page, "labelrank"), "我的排名：6");
  EXPECT_EQ(text(*page, "lblevel"), "我的等级：9");
}

}  // namespace
