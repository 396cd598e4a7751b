// The upper bar's work buttons and chat ticker: free/total or the
// count-down to the next end, the hall's red dot, the free mark, uncapped
// hours, the gathering cool-down; chat lines one a second after the
// fade-in, and the marked-city alerts with their attack and defence texts.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/controls/common/services/warmapscreens.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/chat/chatmgr.hpp"
#include "app/models/chat/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/views/worldmap/ui/wargate.hpp"
#include "app/views/worldmap/ui/workbuttons.hpp"
#include "core/script/script.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace {

using worldmap::WorkButtons;

// Checks the WorkButtons bar and its ticker by writing rows and reading back labels, dots and
// texts. This schema sets the order of the values in each synced row, so lord(), building() and
// the direct sync() calls have to follow it. Button states follow from the rows and the fixed
// clock, while chat lines and repeated alerts move on only as frames() runs. Chat rows are written
// after open(), because the ticker shows lines that arrive after the chat model exists.
// pendingWarCity() is static and outlives a bar, so it is reset between uses.
inline constexpr const char* kHudSchema = R"({
  "player": {"fields": [
    {"name": "playerId", "type": "number"}, {"name": "worker", "type": "number"}, {"name": "level", "type": "number"},
    {"name": "token", "type": "number"}, {"name": "gatherCdTime", "type": "number"},
    {"name": "warGuide", "type": "number"}]},
  "homebuilding": {"fields": [
    {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
    {"name": "upgradeTime", "type": "number"}, {"name": "refreshTime", "type": "number"},
    {"name": "posId", "type": "number"}, {"name": "upgradeCsKey", "type": "string"}]},
  "dsplayerinfo": {"fields": [{"name": "infoPlayerId", "type": "number"}, {"name": "countryId", "type": "number"}]},
  "warcountry": {"fields": [{"name": "countryId", "type": "number"}, {"name": "signCityId", "type": "number"},
                            {"name": "signPlayerName", "type": "string"},
                            {"name": "signCityCountryId", "type": "number"}]},
  "talk": {"fields": [{"name": "type", "type": "number"}, {"name": "time", "type": "number"},
                      {"name": "talkPlayerName", "type": "string"}, {"name": "content", "type": "string"}]}
})";

// Every function open; one war city, 9.
class GuideStandIn final : public testsupport::TutorialStandIn {
 public:
  bool isFuncOpen(double) override { return true; }
};
class WorkButtonsTest : public citytest::CitySceneFixture {
 protected:
  void registerMore() override {
    CitySceneFixture::registerMore();
    more_.service<app::Tutorial>(tutorial_);
    chat::registerChatModels();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
  }
  void SetUp() override {
    CitySceneFixture::SetUp();
    // The base set-up has to come first, as it provides the data and app used here. The schema is
    // then replaced and the rows reset, and the player id 501 matches the key lord() writes under.
    data().setDataStruct(native::playerdata::parseSchema(kHudSchema, "hud schema"));
    data().resetData();
    data().m_nPlayerID = core::Value(501);
    // A city left waiting by an earlier test would otherwise still be there.
    WorkButtons::pendingWarCity().reset();
    // The war map's tables: only the marked city 9.
    app_->manager<campaignmap::CampaignMapMgr>()->setFileReader(
        [](std::string_view name) -> std::optional<std::string> {
          // The name given here is the one that appears in the alert texts; any other file reads
          // as absent.
          if (name == "config/war/warmap") return std::string("{[9] = {name = \"铁城\", level = 1, army = 1}}");
          return std::nullopt;
        });
  }
  void TearDown() override {
    // A test may have taken its bar off the tree already or never opened one. The reference is
    // dropped before the base fixture tears down.
    if (bar_) bar_->removeFromParent();
    bar_ = nullptr;
    CitySceneFixture::TearDown();
  }
  // gatherCd is an absolute time, with 0 for no cool-down, unlike the seconds building() takes.
  // The player level is fixed at 1. warGuide 1 lets the marked-city alert show and 0 makes it
  // rest.
  void lord(double worker, double token = 0, double gatherCd = 0, double warGuide = 1) {
    sync("player", {{501,
                     {core::Value(501), core::Value(worker), core::Value(1), core::Value(token), core::Value(gatherCd),
                      core::Value(warGuide)}}});
  }
  // endsIn 0 writes a plain 0, meaning no step is running, instead of kNoon itself; a negative
  // value gives an end already past.
  void building(double id, double level, double endsIn) {
    sync("homebuilding",
         {{id,
           {core::Value(id), core::Value(level), core::Value(endsIn == 0 ? 0 : economytest::kNoon + endsIn),
            core::Value(0), core::Value(1), core::Value("")}}});
  }
  // bar_ holds only the latest bar, and the one before is not taken off the tree here, so a loop
  // has to remove its bar before opening the next.
  WorkButtons& open() {
    bar_ = WorkButtons::create(*app_);
    root_->addChild(bar_);
    return *bar_;
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    // A null or non-text node yields a marker, so the comparison fails with a readable message
    // instead of crashing.
    return t ? t->getString() : "<none>";
  }
  static bool on(engine::Node* n) { return n && n->isVisible(); }
  core::Ref<WorkButtons> bar_;

 private:
  // Static, so the object outlives each fixture that registers it.
  static inline GuideStandIn tutorial_;
  testsupport::StandIns more_;
};

TEST_F(WorkButtonsTest, FreeOverTotalWithTheHallsDotBelowLevelFive) {
  struct Case {
    double hall;
    bool dot;
  } cases[] = {{4, true}, {5, false}};
  // Only building 108 is running, which leaves one of two queues free. The dot needs that free
  // queue as well as a hall below level 5.
  for (const Case& c : cases) {
    lord(2);
    building(101, c.hall, 0);
    building(108, 1, 600);
    WorkButtons& w = open();
    EXPECT_TRUE(on(w.part(1, "homeWorkEmpty")));
    EXPECT_EQ(text(w.part(1, "homeWorkEmpty")), "1/2");
    EXPECT_FALSE(on(w.part(1, "homeWorkTime")));
    EXPECT_EQ(on(w.part(1, "imgDot")), c.dot) << c.hall;
    bar_->removeFromParent();
  }
}

TEST_F(WorkButtonsTest, AllBusyCountsDownToTheNextEndWithTheFreeMark) {
  lord(2);
  building(101, 4, 0);
  building(108, 1, 100);
  building(119, 1, 4000);
  WorkButtons& w = open();
  EXPECT_FALSE(on(w.part(1, "homeWorkEmpty")));
  // Of the two ends, 100 s and 4000 s, the nearer is shown: 100 s is 1 minute 40.
  EXPECT_EQ(text(w.part(1, "homeWorkTime")), "00:01:40");
  EXPECT_FALSE(on(w.part(1, "imgDot"))) << "no free queue";
  EXPECT_TRUE(on(w.part(1, "homeWorkFree"))) << "the first is in its free last 300 s";
  // The row alone updates the button, with no frames run in between.
  building(108, 2, 0);  // done
  EXPECT_EQ(text(w.part(1, "homeWorkEmpty")), "1/2");
  EXPECT_FALSE(on(w.part(1, "homeWorkFree")));
  // At 301 s this is still the next end, ahead of 4000 s, but one second outside the free part, so
  // the mark stays off.
  building(108, 2, 301);  // a new step, beyond the free part
  EXPECT_FALSE(on(w.part(1, "homeWorkFree")));
  EXPECT_EQ(text(w.part(1, "homeWorkTime")), "00:05:01");
}

// The same seconds keep the text the label has; a label written by
// something else gets the count-down again.
TEST_F(WorkButtonsTest, TheCountDownIsWrittenAgainOverAnotherText) {
  lord(2);
  building(108, 1, 100);
  building(119, 1, 4000);
  WorkButtons& w = open();
  ASSERT_EQ(text(w.part(1, "homeWorkTime")), "00:01:40");
  dynamic_cast<engine::ui::Text&>(*w.part(1, "homeWorkTime")).setString("--");
  // The clock has not moved, so comparing the seconds alone would find nothing new and leave the
  // "--" standing.
  w.refreshButtons();
  EXPECT_EQ(text(w.part(1, "homeWorkTime")), "00:01:40");
}

TEST_F(WorkButtonsTest, TheCountDownNeverGoesBelowZeroAndHoursAreNotCapped) {
  // With no queue and no step there is no end to count to, and the text is zero. 360000 s is 100
  // hours and is not wrapped at 24 or cut at 99. An end 20 s in the past also reads zero.
  struct Case {
    double worker, endsIn;
    const char* shown;
  } cases[] = {{0, 0, "00:00:00"}, {1, 360000, "100:00:00"}, {1, -20, "00:00:00"}};
  for (const Case& c : cases) {
    data().resetData();
    lord(c.worker);
    // No row is written for 0, so the first case really has no buildings.
    if (c.endsIn != 0) building(108, 1, c.endsIn);
    WorkButtons& w = open();
    EXPECT_EQ(text(w.part(1, "homeWorkTime")), c.shown) << c.endsIn;
    bar_->removeFromParent();
  }
}

TEST_F(WorkButtonsTest, TheGatheringButtonShowsItsCoolDownOrADotForTheTokens) {
  // Tokens alone bring the dot, but a running cool-down takes its place: 5 tokens with 90 s left
  // show 00:01:30 and no dot.
  struct Case {
    double token, cd;
    bool dot, time;
  } cases[] = {{0, 0, false, false}, {5, 0, true, false}, {5, 90, false, true}};
  for (const Case& c : cases) {
    lord(2, c.token, c.cd == 0 ? 0 : economytest::kNoon + c.cd);
    WorkButtons& w = open();
    EXPECT_EQ(on(w.part(3, "imgDot")), c.dot) << c.token << "," << c.cd;
    EXPECT_EQ(on(w.part(3, "homeWorkTimeBg")), c.time);
    if (c.time) {
      EXPECT_EQ(text(w.part(3, "homeWorkTime")), "00:01:30");
    }
    bar_->removeFromParent();
  }
}

TEST_F(WorkButtonsTest, ChatLinesFollowOneASecondAfterTheFadeIn) {
  lord(2);
  WorkButtons& w = open();
  // Lines after the chat model's creation, with the bar.
  sync("talk", {{1, {core::Value(1), core::Value(economytest::kNoon + 1), core::Value("甲"), core::Value("一")}},
                {2, {core::Value(1), core::Value(economytest::kNoon + 2), core::Value("乙"), core::Value("二")}},
                {3, {core::Value(1), core::Value(economytest::kNoon + 3), core::Value("丙"), core::Value("三")}}});
  std::vector<std::pair<int, std::string>> seen;
  for (int f = 0; f < 150; ++f) {  // five seconds at 30 frames a second
    frames(1);
    const std::string t = w.tickerText();
    // Notes the frame at which each new text first appears, so the gaps between entries are the
    // time each line was held.
    if (!t.empty() && (seen.empty() || seen.back().second != t)) seen.push_back({f, t});
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].second, "甲：一");
  EXPECT_EQ(seen[1].second, "乙：二");
  EXPECT_EQ(seen[2].second, "丙：三");
  // The first waits for the one-second cycle; then 0.25 s of fade and 1 s of hold.
  EXPECT_NEAR(seen[1].first - seen[0].first, 1.25 * 30, 2);
  EXPECT_NEAR(seen[2].first - seen[1].first, 1.0 * 30, 2);
  EXPECT_TRUE(on(w.ticker()));
  // False says the ticker runs but has nothing new to show; an empty optional is what a stopped
  // ticker gives.
  EXPECT_EQ(w.popNewChat(), std::optional<bool>(false)) << "the last line stays";
}

TEST_F(WorkButtonsTest, AMarkedCityCallsToAttackOrDefendUntilTapped) {
  // The player belongs to country 7, whose row marks city 9. Held by country 8 the city is to be
  // attacked, held by 7 itself it is to be defended.
  struct Case {
    double holder;
    const char* text;
  } cases[] = {{8, "将军：不侵略就死亡！大家一起奋战，拿下铁城扩张领土吧！"},
               {7, "将军：边境告急，硝烟四起！英雄们啊，集结兵力，誓死守卫铁城吧！"}};
  for (const Case& c : cases) {
    data().resetData();
    lord(2);
    sync("dsplayerinfo", {{501, {core::Value(501), core::Value(7)}}});
    WorkButtons& w = open();
    sync("warcountry", {{7, {core::Value(7), core::Value(9), core::Value("将军"), core::Value(c.holder)}}});
    EXPECT_TRUE(w.hasSignCity());
    EXPECT_EQ(w.tickerText(), c.text);
    w.onTickerTap();
    EXPECT_FALSE(w.hasSignCity());
    // No war map is open in this test, so the tap leaves the city here for the map to pick up when
    // it is built.
    EXPECT_EQ(WorkButtons::pendingWarCity(), std::optional<double>(9));
    // Two seconds of frames give the ticker time to read the unchanged row again, which must not
    // bring back an alert already answered.
    frames(60);
    EXPECT_FALSE(w.hasSignCity()) << "the same city raises no new alert";
    bar_->removeFromParent();
    // Cleared so that the next case's check sees only its own tap.
    WorkButtons::pendingWarCity().reset();
  }
}

// The alert shown again after each hold follows its row: another caller or
// holder changes its text, and after a chat line it comes back.
TEST_F(WorkButtonsTest, TheAlertFollowsItsRowAndComesBackAfterAChatLine) {
  const std::string attack = "将军：不侵略就死亡！大家一起奋战，拿下铁城扩张领土吧！";
  const std::string defend = "校尉：边境告急，硝烟四起！英雄们啊，集结兵力，誓死守卫铁城吧！";
  lord(2);
  sync("dsplayerinfo", {{501, {core::Value(501), core::Value(7)}}});
  WorkButtons& w = open();
  sync("warcountry", {{7, {core::Value(7), core::Value(9), core::Value("将军"), core::Value(8)}}});
  ASSERT_EQ(w.tickerText(), attack);
  // Three seconds cover more than one hold, so the alert has been shown again by now, with the
  // same text.
  frames(90);
  EXPECT_EQ(w.tickerText(), attack);
  EXPECT_TRUE(on(w.ticker()));
  // The city stays 9 while the caller and the holder change. The new text is due when the current
  // hold ends, hence the 45 frames.
  sync("warcountry", {{7, {core::Value(7), core::Value(9), core::Value("校尉"), core::Value(7)}}});
  frames(45);
  EXPECT_EQ(w.tickerText(), defend);
  // The last argument sets warGuide to 0, which gives the chat line its turn; the next plain
  // lord(2) sets it back to 1 and the alert returns without a tap.
  lord(2, 0, 0, 0);  // the alert rests
  sync("talk", {{1, {core::Value(1), core::Value(economytest::kNoon + 1), core::Value("甲"), core::Value("一")}}});
  frames(45);
  EXPECT_EQ(w.tickerText(), "甲：一");
  lord(2);
  frames(45);
  EXPECT_EQ(w.tickerText(), defend);
  EXPECT_TRUE(w.hasSignCity());
}

// On the war map the tap moves its camera to the marked city at once.
TEST_F(WorkButtonsTest, OnTheWarMapTheMarkedCityTapMovesItsCamera) {
  // Notes each city it is asked to show. Returning true reports the camera as moved, so no city is
  // kept for later.
  struct Camera final : app::WarMapScene {
    bool moveCameraToCity(double cityId) override {
      moved.push_back(cityId);
      return true;
    }
    void setInitFunc(std::function<void()>) override {}
    std::vector<double> moved;
  } camera;
  testsupport::StandIns scene;
  scene.service<app::WarMapScene>(camera);
  core::Ref<engine::Node> map = engine::Node::create();
  // A node of this name in the running scene stands for the open war map.
  map->setName(worldmap::wargate::kWarScene);
  engine::Director::instance().getRunningScene()->addChild(map);
  lord(2);
  sync("dsplayerinfo", {{501, {core::Value(501), core::Value(7)}}});
  WorkButtons& w = open();
  sync("warcountry", {{7, {core::Value(7), core::Value(9), core::Value("将军"), core::Value(8)}}});
  ASSERT_TRUE(w.hasSignCity());
  w.onTickerTap();
  EXPECT_EQ(camera.moved, std::vector<double>{9});
  EXPECT_FALSE(WorkButtons::pendingWarCity().has_value()) << "nothing waits for a later build";
  EXPECT_FALSE(w.hasSignCity());
  // The node hangs on the running scene and not on root_, so it is taken off by hand.
  map->removeFromParent();
}

// The ticker shows what players typed as typed, but for the faces, which
// become pictures; its bar fits a short line and widens for a long one up
// to the width the map leaves it, which cuts what runs beyond.
TEST_F(WorkButtonsTest, TheTickerShowsTypedTagsAsTextFacesAsPicturesAndFitsItsBar) {
  lord(2);
  WorkButtons& w = open();
  std::string longLine;
  for (int i = 0; i < 60; ++i) longLine += "长";
  sync("talk",
       {{1, {core::Value(1), core::Value(economytest::kNoon + 1), core::Value("甲"), core::Value("<b>一</b>[1]")}},
        {2, {core::Value(1), core::Value(economytest::kNoon + 2), core::Value("乙"), core::Value(longLine)}}});
  // 40 frames are enough for the one-second cycle to bring up the first line, but too few for the
  // second to follow.
  frames(40);
  auto* line = dynamic_cast<app::RichText*>(w.ticker()->getChildByName("lbNewChat"));
  ASSERT_NE(line, nullptr);
  std::string shown;
  std::vector<std::string> pictures;
  // Text pieces are joined and picture files collected apart, which shows that the tags stayed in
  // the text and that [1] left it to become a picture.
  for (const auto& e : line->m_tElements) {
    if (auto* t = dynamic_cast<engine::ui::RichElementText*>(e.get())) shown += t->getText();
    if (auto* i = dynamic_cast<engine::ui::RichElementImage*>(e.get())) pictures.push_back(i->getFile());
  }
  EXPECT_EQ(shown, "甲：<b>一</b>");
  EXPECT_EQ(pictures, std::vector<std::string>{"res/icon/face/1.png"});
  EXPECT_EQ(w.ticker()->getContentSize().width, WorkButtons::kTickerMinWidth);
  frames(40);
  ASSERT_EQ(w.tickerText(), "乙：" + longLine);
  EXPECT_EQ(w.ticker()->getContentSize().width, WorkButtons::kTickerMaxWidth);
  // The line keeps its full width of 60 characters plus the name, so the bar must clip it, as
  // checked next.
  EXPECT_GT(line->getContentSize().width, WorkButtons::kTickerMaxWidth) << "the line runs beyond its bar";
  auto* bar = dynamic_cast<engine::ui::Layout*>(w.ticker());
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isClippingEnabled());
}

TEST_F(WorkButtonsTest, TheChatButtonStopsTheTickerEmptiesTheQueueAndOpensTheWindow) {
  lord(2);
  WorkButtons& w = open();
  sync("talk", {{1, {core::Value(1), core::Value(economytest::kNoon + 1), core::Value("甲"), core::Value("一")}},
                {2, {core::Value(1), core::Value(economytest::kNoon + 2), core::Value("乙"), core::Value("二")}}});
  frames(40);
  // The second line is still waiting at this point, so the empty queue below is the work of the
  // tap.
  ASSERT_EQ(w.tickerText(), "甲：一");
  w.onChatTap();
  EXPECT_FALSE(w.popNewChat().has_value()) << "the ticker stopped";
  EXPECT_EQ(app_->manager<chat::ChatMgr>()->queue().size(), 0u) << "the queue emptied";
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "chat.uichatmain");
}

}  // namespace
