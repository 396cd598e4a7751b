// The treasure page and the treasure house: the trail and its boxes, the
// big box and its wish, the take checks and the reward popup after the
// reply, the camera on the war map, the red dot; the house's choice of
// four, the wish and the paid refresh.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/warseason/seasonrules.hpp"
#include "app/views/war/season/uiwartreasure.hpp"
#include "app/views/war/seasonkit.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loading_bar.hpp"
#include "tests/app/views/war/season/season_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using namespace seasontest;
using app::nodebits::boundAs;
using app::nodebits::boundButton;
using campaignmaptest::Fields;
using warseason::UIWarTreasure;
using warseason::UIWarTreasureHouse;

class MapCamera final : public app::WarMapScene {
 public:
  // Reports success for any id, so these tests never see a refused move.
  bool moveCameraToCity(double cityId) override {
    moved.push_back(cityId);
    return true;
  }
  // The callback is dropped, so nothing handed over here ever runs.
  void setInitFunc(std::function<void()>) override {}
  std::vector<double> moved;
};

// The city the treasure record points at unless a test passes another. Outside the tutorial, an
// army has to stand in this same city for the box to light.
constexpr double kBoxCity = 40;
// Joins the tables: it keys the player's treasure record and is the wartreasureId in the small,
// big and pool reward rows. A row with another id would not belong to this treasure.
constexpr double kTreasureId = 7;

class Treasure : public SeasonViews {
 protected:
  // The base registrations run first, then the two recorders go in as services. Both are fixture
  // members, so a test reads back exactly what the page asked of them.
  void registerMore(testsupport::StandIns& s) override {
    SeasonViews::registerMore(s);
    cost::registerCostModels();
    s.service<app::SceneViews>(views);
    s.service<app::WarMapScene>(camera);
  }
  // The common ground for the tests: the player joins country 2, is past the tutorial (warGuide
  // 3), and both cities belong to country 2 with no battle. There is no treasure record yet; a
  // test adds it with treasure(), and one test relies on its absence.
  void SetUp() override {
    SeasonViews::SetUp();
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"gold", Value(100)}}}});
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}}}});
    cities({{kBoxCity, 2, 0}, {3003, 2, 0}});
    push("smallTreasure", {{1,
                            {{"wartreasureId", Value(kTreasureId)},
                             {"dropType", Value(1)},
                             {"dropParam", Value(1)},
                             {"dropValue", Value(300)}}}});
    // Row 2 is listed before row 1 on purpose for the order check: the popup has to give 500
    // first, then 900.
    push("bigTreasure", {{2,
                          {{"wartreasureId", Value(kTreasureId)},
                           {"dropType", Value(1)},
                           {"dropParam", Value(6)},
                           {"dropValue", Value(900)}}},
                         {1,
                          {{"wartreasureId", Value(kTreasureId)},
                           {"dropType", Value(1)},
                           {"dropParam", Value(1)},
                           {"dropValue", Value(500)}}}});
  }
  // The player's record (maxgetbox is 5 in the game's table).
  void treasure(double smallNum, double smallIsGet, double bigHasGet = 0, double hasWish = 0, double status = 1,
                double city = kBoxCity) {
    // The key is the same on each call, so a second call changes the player's one record instead
    // of adding another. Tests use this to move an open page from one state to the next.
    push("wartreasure", {{kTreasureId,
                          {{"warPlayerId", Value(kPlayer)},
                           {"cityId", Value(city)},
                           {"smallNum", Value(smallNum)},
                           {"smallIsGet", Value(smallIsGet)},
                           {"status", Value(status)},
                           {"bigHasGet", Value(bigHasGet)},
                           {"hasWish", Value(hasWish)}}}});
  }
  // Four rewards of the big box, the most its slots hold.
  void fourBigRewards() {
    // Ids 1 and 2 repeat those from SetUp, so the table ends up with four rows, not six. The
    // amounts run 30000, 60000, 90000 and 120000.
    std::vector<std::pair<double, Fields>> rows;
    for (int k = 1; k <= 4; ++k)
      rows.push_back({static_cast<double>(k),
                      {{"wartreasureId", Value(kTreasureId)},
                       {"dropType", Value(1)},
                       {"dropParam", Value(1)},
                       {"dropValue", Value(30000.0 * k)}}});
    push("bigTreasure", rows);
  }
  // Puts one army, row 1, under the given tag; moveEnd 0 means it is at rest. Another call with
  // the same tag moves that army, but one with the other tag leaves the first army standing, which
  // is why the loops below delete both tags.
  void army(const char* tag, double city, double moveEnd = 0) {
    push(tag, {{1, {{"armyPlayerId", Value(kPlayer)}, {"cityId", Value(city)}, {"moveEndTime", Value(moveEnd)}}}});
  }
  // Builds the page with the closing callback, hangs it on the scene and runs three frames so that
  // it has drawn. The local reference ends on return, so the scene keeps the page alive: do not
  // use the result after removeFromParent().
  UIWarTreasure& page() {
    const Value c = closer();
    core::Ref<app::ViewBase> v = app_->createView(UIWarTreasure::kViewName, core::Args(&c, 1));
    scene_->addChild(v);
    frames(3);
    return *dynamic_cast<UIWarTreasure*>(v.get());
  }
  // Which of the slot's pictures and buttons show.
  std::string box(UIWarTreasure& p, int i) {
    // Gives the shown names in the fixed order of the list, joined by spaces, such as
    // "imgcloseLight btGetSmall". Comparing the whole string also proves that the names left out
    // are hidden.
    engine::Node* b = bound(p, "ndBox", i);
    std::string out;
    for (const char* n : {"imgcloseGray", "imgcloseLight", "imghasGet", "btGoto", "btGetSmall"})
      if (shown(bound(*b, n))) out += std::string(out.empty() ? "" : " ") + n;
    return out;
  }
  testsupport::RecordingSceneViews views;
  MapCamera camera;
};

TEST_F(Treasure, TheTrailShowsItsPositionAndTheCurrentBox) {
  // An army at rest in the player's own city is what lights the current box; without it the first
  // row would expect the go button instead.
  army("wararmy", kBoxCity);
  struct Case {
    double smallNum, smallIsGet;
    double p;
    float bar;
    std::vector<std::string> boxes;
  } cases[] = {
      {0, 0, 1, 0, {"imgcloseLight btGetSmall", "imgcloseGray", "imgcloseGray", "imgcloseGray", "imgcloseGray"}},
      {2, 1, 3, 50, {"imghasGet", "imghasGet", "imghasGet", "imgcloseGray", "imgcloseGray"}},
      {4, 0, 5, 100, {"imghasGet", "imghasGet", "imghasGet", "imghasGet", "imgcloseLight btGetSmall"}},
      {5, 1, 5, 100, {"imghasGet", "imghasGet", "imghasGet", "imghasGet", "imghasGet"}},
  };
  // The position is smallNum + 1, held at 5: 2 gives 3, 4 gives 5, and 5 stays at 5. The bar is
  // the share of the four steps behind it, so position 3 gives 2 / 4 = 50. Boxes before the
  // position show as taken; the current one does so only when smallIsGet is set.
  for (const Case& c : cases) {
    treasure(c.smallNum, c.smallIsGet);
    UIWarTreasure& p = page();
    EXPECT_EQ(p.position(), c.p) << c.smallNum;
    EXPECT_FLOAT_EQ(boundAs<engine::ui::LoadingBar>(p, "pgLiveness")->getPercent(), c.bar) << c.smallNum;
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(box(p, i), c.boxes[static_cast<std::size_t>(i) - 1]) << c.smallNum << " box " << i;
    // The page comes down before the next record is pushed, so each case is drawn by a fresh page.
    p.removeFromParent();
  }
}

// Without the player's record the page draws nothing, so the layout's own
// look is what shows: closed boxes, no button, one text.
TEST_F(Treasure, WithoutTheRecordThePageShowsClosedBoxesAndNoButton) {
  army("wararmy", kBoxCity);
  UIWarTreasure& p = page();
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(box(p, i), "imgcloseGray") << "box " << i;
  EXPECT_FALSE(shown(bound(p, "btGetBig")));
  std::string texts;
  for (const char* n : {"descWish", "lbTodayWish", "lbBigWish", "nexttime"})
    if (shown(bound(p, n))) texts += std::string(texts.empty() ? "" : " ") + n;
  EXPECT_EQ(texts, "lbBigWish");
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(shown(bound(p, "pnBigReward", i))) << "reward " << i;
  // With no record both taps end quietly: neither a toast nor a request comes out, even though an
  // army stands in the city.
  p.takeSmall();
  p.tapBig();
  EXPECT_TRUE(toasts.shown.empty());
  EXPECT_EQ(sent(native::MSG_TAG::War_WarTreasure_GetTreasure), 0u);
}

// The big button and the four reward slots beside it, each state that
// shows them both.
TEST_F(Treasure, TheBigButtonStandsClearOfTheRewards) {
  fourBigRewards();
  // 3 gives the grey button and 5 the ready one. The big box is untaken in both, so the reward
  // slots are showing as well.
  for (double smallNum : {3, 5}) {
    treasure(smallNum, 1);
    UIWarTreasure& p = page();
    engine::Node* big = bound(p, "btGetBig");
    ASSERT_TRUE(shown(big));
    // Boxes are compared in world coordinates because the button and the parts inside a slot have
    // different parents.
    const engine::Rect button = testsupport::worldBox(*big);
    for (int i = 1; i <= 4; ++i) {
      engine::Node* slot = bound(p, "pnBigReward", i);
      ASSERT_TRUE(shown(slot)) << i;
      EXPECT_TRUE(testsupport::apart(button, testsupport::worldBox(*bound(*slot, "imgQuality")))) << "reward " << i;
      EXPECT_TRUE(testsupport::apart(button, testsupport::worldBox(*bound(*slot, "lbAmt")))) << "amount " << i;
    }
    p.removeFromParent();
  }
}

TEST_F(Treasure, OnlyAnArmyAtRestInAnOwnCityLightsTheBox) {
  // Status 0 together with warGuide 0 makes a tutorial case. There the record's city is not used:
  // it says 99, a city that was never pushed, and the box still lights for a guide army in 3003.
  struct Case {
    const char* what;
    double cityCountry, moveEnd;
    const char* tag;
    double status, warGuide, treasureCity;
    std::string first;
  } cases[] = {
      {"own city, at rest", 2, 0, "wararmy", 1, 3, kBoxCity, "imgcloseLight btGetSmall"},
      {"another country's city", 3, 0, "wararmy", 1, 3, kBoxCity, "imgcloseGray btGoto"},
      {"still moving", 2, 500, "wararmy", 1, 3, kBoxCity, "imgcloseGray btGoto"},
      {"tutorial army in the tutorial city", 3, 0, "warguidearmy", 0, 0, 99, "imgcloseLight btGetSmall"},
      {"a plain army does not count in the tutorial", 2, 0, "wararmy", 0, 0, kBoxCity, "imgcloseGray btGoto"},
  };
  for (const Case& c : cases) {
    // Armies of both tags go first, or one left from the case before could light the box in this
    // one.
    for (const char* t : {"wararmy", "warguidearmy"}) data().DeletePlayerDataAll(t);
    // Only the box city changes hands; 3003 stays with country 2, so the tutorial case passes
    // although its cityCountry is 3.
    cities({{kBoxCity, c.cityCountry, 0}, {3003, 2, 0}});
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(c.warGuide)}}}});
    // The tag is compared through std::string because == on two char pointers would compare
    // addresses, not letters.
    army(c.tag, c.tag == std::string("warguidearmy") ? 3003 : kBoxCity, c.moveEnd);
    treasure(0, 0, 0, 0, c.status, c.treasureCity);
    UIWarTreasure& p = page();
    EXPECT_EQ(box(p, 1), c.first) << c.what;
    p.removeFromParent();
  }
}

TEST_F(Treasure, TheBigBoxFollowsTheWish) {
  // Two fields choose the phase. While bigHasGet is 0 the button is for taking, grey until the
  // trail is done. Once it is 1, hasWish of 0 or below asks for a wish, and 1 hides the button and
  // starts the countdown.
  struct Case {
    double smallNum, smallIsGet, bigHasGet, hasWish;
    std::string caption;
    bool button, grey, countDown, wishTexts, rewards;
  } cases[] = {
      {5, 1, 0, 0, "领 奖", true, false, false, false, true},   // trail done: opens
      {5, 2, 0, 0, "领 奖", true, false, false, false, true},   // any box opened counts
      {3, 1, 0, 0, "领 奖", true, true, false, false, true},    // position 4 < 5
      {4, 0, 0, 0, "领 奖", true, true, false, false, true},    // the last box still closed
      {5, 1, 1, 0, "许 愿", true, false, false, true, false},   // wish pending
      {5, 1, 1, -1, "许 愿", true, false, false, true, false},  //
      {5, 1, 1, 1, "领 取", false, false, true, false, true},   // wish made
  };
  for (const Case& c : cases) {
    treasure(c.smallNum, c.smallIsGet, c.bigHasGet, c.hasWish);
    UIWarTreasure& p = page();
    const std::string at =
        std::to_string(c.smallNum) + "/" + std::to_string(c.bigHasGet) + "/" + std::to_string(c.hasWish);
    // The caption is checked even in the last case, where the button itself is hidden: the label
    // still gets its text.
    EXPECT_EQ(text(bound(p, "btGetBigName")), c.caption) << at;
    EXPECT_EQ(shown(bound(p, "btGetBig")), c.button) << at;
    // Brightness is looked at only where the button shows; the grey value of the countdown case is
    // not used.
    if (c.button) {
      EXPECT_EQ(!boundButton(p, "btGetBig")->isBright(), c.grey) << at;
    }
    EXPECT_EQ(shown(bound(p, "nexttime")), c.countDown) << at;
    EXPECT_EQ(shown(bound(p, "descWish")), c.wishTexts) << at;
    // This text and the wish texts take turns: exactly one of the two is visible in each phase.
    EXPECT_EQ(shown(bound(p, "lbBigWish")), !c.wishTexts) << at;
    EXPECT_EQ(shown(bound(p, "pnBigReward", 1)), c.rewards) << at;
    EXPECT_EQ(shown(bound(p, "pnBigReward", 2)), c.rewards) << at;
    // SetUp gives the big box two rewards, so the third slot has no row and stays hidden in every
    // phase.
    EXPECT_FALSE(shown(bound(p, "pnBigReward", 3))) << at;
    if (c.countDown) {
      EXPECT_EQ(p.countDownTarget(), warseason::nextTreasureRefresh(war::serverNow()));
    }
    p.removeFromParent();
  }
}

TEST_F(Treasure, TakeChecksInOrderAndThePopupOnlyAfterASuccessfulReply) {
  // Each row is built to fail a single check. The first has its army in place and no battle, so
  // only the opened box can stop it; the second has the right guide army in 3003, so only the
  // battle can.
  struct Case {
    const char* what;
    double smallIsGet, status, warGuide, attack;
    const char* tag;
    double armyCity;
    std::string toast;
  } cases[] = {
      {"already open", 1, 1, 3, 0, "wararmy", kBoxCity, "已经领取奖励"},
      {"tutorial city in battle", 0, 0, 0, 4, "warguidearmy", 3003, "交战中无法领取宝箱"},
      {"no army", 0, 1, 3, 0, "wararmy", 41, "必须有部队占领在此城市"},
      {"tutorial: a plain army", 0, 0, 0, 0, "wararmy", 3003, "必须有部队占领在此城市"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the count of one below means this tap alone made the toast.
    toasts.shown.clear();
    for (const char* t : {"wararmy", "warguidearmy"}) data().DeletePlayerDataAll(t);
    // The battle is set on 3003 alone, the tutorial's city; the box city stays at peace in all
    // four cases.
    cities({{kBoxCity, 2, 0}, {3003, 2, c.attack}});
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(c.warGuide)}}}});
    army(c.tag, c.armyCity);
    treasure(0, c.smallIsGet, 0, 0, c.status);
    UIWarTreasure& p = page();
    p.takeSmall();
    ASSERT_EQ(toasts.shown.size(), 1u) << c.what;
    EXPECT_EQ(toasts.shown[0].first, c.toast) << c.what;
    EXPECT_EQ(sent(native::MSG_TAG::War_WarTreasure_GetTreasure), 0u) << c.what;
    p.removeFromParent();
  }
  // The take button tests the army alone, whatever the city's country.
  toasts.shown.clear();
  cities({{kBoxCity, 3, 0}});
  push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}}}});
  // Row 1 still holds the last case's army in 3003; this push brings it to the box city.
  army("wararmy", kBoxCity);
  treasure(0, 0);
  UIWarTreasure& p = page();
  p.takeSmall();
  ASSERT_EQ(sent(native::MSG_TAG::War_WarTreasure_GetTreasure), 1u);
  // The number in brackets tells the boxes apart: 0 asks for the small box, and 1, in the big
  // button's test, for the big one.
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_WarTreasure_GetTreasure)[0], "2309[0]");
  // A reply that starts with a non-empty text is a refusal. The text goes to the toast as it came,
  // and no popup opens.
  reply(native::MSG_TAG::War_WarTreasure_GetTreasure, {Value("宝箱已被领取")});
  EXPECT_TRUE(views.opened.empty()) << "a refusal opens nothing";
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0], std::make_pair(std::string("宝箱已被领取"), false));

  // The refusal leaves the box closed, so the same page may ask again.
  p.takeSmall();
  p.removeFromParent();  // the popup follows the reply even without the page
  frames(1);
  reply(native::MSG_TAG::War_WarTreasure_GetTreasure, {Value("")});
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "activity.uiactivityget");
  ASSERT_EQ(views.opened[0].args.size(), 2u);
  const std::vector<Value> rewards = app::listRows(views.opened[0].args[0]);
  ASSERT_EQ(rewards.size(), 1u);
  // The 300 is the dropValue of the small treasure row, so the popup's list is built from the
  // reward table; the reply carried only an empty text.
  EXPECT_EQ(app::numberField(rewards[0], "amount"), 300);
  // The fallback of -1 makes a missing or non-number argument fail here instead of passing for 0.
  EXPECT_EQ(views.opened[0].args[1].numberOr(-1), 0);
}

TEST_F(Treasure, TheBigButtonOpensTheBoxTheHouseOrToasts) {
  // Three boxes done puts the position at 4, short of 5, so the tap only gives a toast.
  treasure(3, 1);
  UIWarTreasure& closed = page();
  closed.tapBig();
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "必须完成所有小宝箱奖励条件");
  closed.removeFromParent();

  treasure(5, 1);
  UIWarTreasure& ready = page();
  ready.tapBig();
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_WarTreasure_GetTreasure).back(), "2309[1]");
  reply(native::MSG_TAG::War_WarTreasure_GetTreasure, {Value("")});
  ASSERT_EQ(views.opened.size(), 1u);
  const std::vector<Value> rewards = app::listRows(views.opened[0].args[0]);
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(app::numberField(rewards[0], "amount"), 500) << "rows in id order";

  // The record changes under the open page, and the two frames let it take the push. With the big
  // box taken and no wish made, the same button now opens the house.
  treasure(5, 1, 1, 0);
  frames(2);
  ready.tapBig();
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[1].name, "war.season.uiwartreasurehouse");
}

TEST_F(Treasure, GoMovesTheCameraOnlyOnTheWarMapThenCloses) {
  treasure(1, 0);
  UIWarTreasure& p = page();
  p.go();
  EXPECT_TRUE(camera.moved.empty());
  EXPECT_EQ(closed, 0) << "off the war map the window stays";
  core::Ref<engine::Node> map = engine::Node::create();
  map->setName(campaignmap::CampaignMapMgr::kMapScene);
  scene_->addChild(map);
  p.go();
  EXPECT_EQ(camera.moved, (std::vector<double>{kBoxCity}));
  // A count of 1 covers both calls: the first go() closed nothing and the second closed the window
  // once.
  EXPECT_EQ(closed, 1);
}

TEST_F(Treasure, TheDotTakesTheRulesLiterally) {
  // The dot is narrower than the page. A wish pending at 0 shows the wish button but no dot, while
  // -1 gives one; a finished trail with smallIsGet 2 can open the big box, yet only 1 gives the
  // dot.
  struct Case {
    const char* what;
    double smallNum, smallIsGet, bigHasGet, hasWish;
    double cityCountry, attack;
    const char* armyTag;
    bool dot;
  } cases[] = {
      {"box closed, army in an own city", 1, 0, 0, 0, 2, 0, "wararmy", true},
      {"the city is another country's", 1, 0, 0, 0, 3, 0, "wararmy", false},
      {"tutorial armies never count", 1, 0, 0, 0, 2, 0, "warguidearmy", false},
      {"under attack, wish due", 5, 1, 1, -1, 2, 4, "wararmy", false},
      {"wish pending at 0", 5, 1, 1, 0, 2, 0, "", false},
      {"wish pending below 0", 5, 1, 1, -1, 2, 0, "", true},
      {"trail done, first box state 1", 5, 1, 0, 0, 2, 0, "", true},
      {"trail done, state 2", 5, 2, 0, 0, 2, 0, "", false},
      {"trail not done", 4, 1, 0, 0, 2, 0, "", false},
  };
  // No page is built here: IsHaveDot() is static and works from the pushed records alone.
  for (const Case& c : cases) {
    for (const char* t : {"wararmy", "warguidearmy"}) data().DeletePlayerDataAll(t);
    cities({{kBoxCity, c.cityCountry, c.attack}});
    // An empty tag means the case has no army at all.
    if (*c.armyTag) army(c.armyTag, kBoxCity);
    treasure(c.smallNum, c.smallIsGet, c.bigHasGet, c.hasWish);
    EXPECT_EQ(UIWarTreasure::IsHaveDot(), c.dot) << c.what;
  }
  data().DeletePlayerDataAll("warcity");
  EXPECT_FALSE(UIWarTreasure::IsHaveDot()) << "without the city record";
  const app::Tab::PageClass* cls = app::Tab::pageClass(UIWarTreasure::kViewName);
  ASSERT_TRUE(cls && cls->ListenTag);
  // Compared as a vector, so the order of the two tags counts as well as their names.
  EXPECT_EQ(cls->ListenTag(), (std::vector<std::string>{"wartreasure", "wararmy"}));
}

// ---- the house

class House : public Treasure {
 protected:
  // Starts where the house is reached from the page: big box taken, wish still to make. Fourteen
  // pool rows are two more than the twelve slots, which leaves rows to test beyond the last slot.
  void SetUp() override {
    Treasure::SetUp();
    treasure(5, 1, 1, 0);
    pool(14);
  }
  // n pool rows with ids 101.., pushed in reverse.
  void pool(int n, double amountBase = 10) {
    // Slot k has id 100 + k and amount amountBase * k, so slot 5 is id 105 with 50. Pushing them
    // backwards means the order on screen can only come from sorting by id.
    std::vector<std::pair<double, Fields>> rows;
    for (int k = n; k >= 1; --k)
      rows.push_back({100.0 + k,
                      {{"wartreasureId", Value(kTreasureId)},
                       {"dropType", Value(1)},
                       {"dropParam", Value(1)},
                       {"dropValue", Value(amountBase * k)}}});
    push("Treasure", rows);
  }
  // Unlike the page, the house is given the scene as its argument and is not added here. The
  // returned reference holds only until the popup closes.
  UIWarTreasureHouse& house() {
    const Value s = sceneValue();
    core::Ref<app::ViewBase> v = app_->createView(UIWarTreasureHouse::kViewName, core::Args(&s, 1));
    frames(30);
    return *dynamic_cast<UIWarTreasureHouse*>(v.get());
  }
  // Reads the amounts off the visible copies of the choice, each followed by a space, so the
  // expected strings end in one too.
  std::string chosenAmounts(UIWarTreasureHouse& h) {
    std::string out;
    for (int j = 1; j <= 4; ++j)
      if (shown(bound(h, "btBigTreasure", j))) out += text(bound(*bound(h, "btBigTreasure", j), "lbAmt")) + " ";
    return out;
  }
};

TEST_F(House, TheChoiceKeepsPoolOrderAndHoldsFour) {
  UIWarTreasureHouse& h = house();
  EXPECT_EQ(h.poolSize(), 14u);
  EXPECT_EQ(text(bound(*bound(h, "btTreasure", 1), "lbAmt")), "10") << "pool by dataId";
  EXPECT_EQ(text(bound(h, "selNum")), "已选择0/4");
  // Tapped out of order, yet the choice reads 1, 2, 5, 7: it is kept by pool slot, not by time of
  // tapping.
  for (int i : {5, 2, 7, 1}) h.tapPool(i);
  EXPECT_EQ(h.chosen(), (std::vector<int>{1, 2, 5, 7}));
  EXPECT_EQ(chosenAmounts(h), "10 20 50 70 ");
  EXPECT_EQ(text(bound(h, "selNum")), "已选择4/4");
  // A fifth pick is refused with a toast and pushes nothing out of the choice.
  h.tapPool(3);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "您只能选择4个奖励");
  EXPECT_EQ(h.chosen(), (std::vector<int>{1, 2, 5, 7}));
  h.tapPool(2);  // in the pool
  EXPECT_EQ(h.chosen(), (std::vector<int>{1, 5, 7}));
  EXPECT_FALSE(shown(bound(*bound(h, "btTreasure", 2), "imgSel")));
  // The index counts within the choice, not the pool: with 1, 5, 7 chosen, 2 means slot 5. The
  // mark on the pool slot has to go as well.
  h.tapChosen(2);  // its copy: the second chosen is slot 5
  EXPECT_EQ(h.chosen(), (std::vector<int>{1, 7}));
  EXPECT_EQ(chosenAmounts(h), "10 70 ");
  EXPECT_FALSE(shown(bound(*bound(h, "btTreasure", 5), "imgSel")));
  // Row 13 exists among the fourteen, but it has no slot, so the tap changes nothing.
  h.tapPool(13);  // beyond the twelve slots
  EXPECT_EQ(h.chosen(), (std::vector<int>{1, 7}));
  // The ids stay the same and only the amounts double, so the choice is dropped even though its
  // rows are still in the pool.
  pool(14, 20);  // a push clears the choice
  frames(2);
  EXPECT_TRUE(h.chosen().empty());
  EXPECT_EQ(text(bound(*bound(h, "btTreasure", 1), "lbAmt")), "20");
}

TEST_F(House, TheWishSendsFourIdsAndClosesOnSuccess) {
  UIWarTreasureHouse& h = house();
  // Three picks are one short, so the wish gives a toast and sends nothing.
  for (int i : {1, 2, 3}) h.tapPool(i);
  h.wish();
  EXPECT_EQ(sent(native::MSG_TAG::War_WarTreasure_Wish), 0u);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "您需要选择4个奖励");
  h.tapPool(9);
  h.wish();
  ASSERT_EQ(sent(native::MSG_TAG::War_WarTreasure_Wish), 1u);
  // The list starts with its own length, 4, followed by the row ids rather than the slots: slot 9
  // goes out as 109.
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_WarTreasure_Wish)[0], "2310[4,101,102,103,109]");
  reply(native::MSG_TAG::War_WarTreasure_Wish, {Value("今日已许愿")});
  EXPECT_EQ(toasts.shown.back().first, "今日已许愿");
  EXPECT_TRUE(find<UIWarTreasureHouse>()) << "a refusal keeps the popup";
  EXPECT_EQ(h.chosen().size(), 4u);
  // The choice outlived the refusal, so the wish can be sent again without a new pick.
  h.wish();
  reply(native::MSG_TAG::War_WarTreasure_Wish, {Value("")});
  // The popup needs some frames to go away after the accepted reply; h must not be used from here
  // on.
  frames(30);
  EXPECT_FALSE(find<UIWarTreasureHouse>());
}

// A reply read through the reply reader: one without a leading text is an
// accepted request, whatever follows; nothing raises.
TEST_F(House, RepliesWithoutALeadingTextAreAccepted) {
  struct Case {
    const char* what;
    std::vector<Value> fields;
  } cases[] = {{"no field", {}}, {"a number first", {Value(1)}}, {"a number then a text", {Value(0), Value("x")}}};
  for (const Case& c : cases) {
    views.opened.clear();
    // SetUp leaves the big box taken, and a tap would then open the house. This puts it back to
    // untaken, so that the tap sends a request.
    treasure(5, 1);
    UIWarTreasure& p = page();
    p.tapBig();
    reply(native::MSG_TAG::War_WarTreasure_GetTreasure, c.fields);
    ASSERT_EQ(views.opened.size(), 1u) << c.what;
    EXPECT_EQ(views.opened[0].name, "activity.uiactivityget") << c.what;
    p.removeFromParent();

    // Back to the pending wish for the second half, where the house sends its own request.
    treasure(5, 1, 1, 0);
    UIWarTreasureHouse& h = house();
    for (int i : {1, 2, 3, 4}) h.tapPool(i);
    h.wish();
    reply(native::MSG_TAG::War_WarTreasure_Wish, c.fields);
    frames(30);
    EXPECT_FALSE(find<UIWarTreasureHouse>()) << c.what;
    EXPECT_TRUE(testsupport::takeErrors().empty()) << c.what;
    // The toasts are not cleared between cases, so this holds for the whole run so far, not just
    // for the current reply.
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
  }
}

TEST_F(House, TheRefreshIsPaidForWithGold) {
  UIWarTreasureHouse& h = house();
  EXPECT_EQ(text(bound(h, "wishGold")), "50金币");
  // One gold short of the price of 50, so no request goes out.
  push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"gold", Value(49)}}}});
  h.refresh();
  EXPECT_EQ(sent(native::MSG_TAG::War_WarTreasure_Refresh), 0u);
  // Exactly the price is enough: the test for gold is "at least", not "more than".
  push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"gold", Value(50)}}}});
  h.refresh();
  ASSERT_EQ(sent(native::MSG_TAG::War_WarTreasure_Refresh), 1u);
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_WarTreasure_Refresh)[0], "2311[501]");
}

// The same setup as the house tests, but with withArt() answering true for the pictures.
class TreasurePictures : public House {
 protected:
  bool withArt() const override { return true; }
};

TEST_F(TreasurePictures, ThePageAndTheHouse) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // A machine that cannot make a GL context skips the test instead of failing it.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  army("wararmy", kBoxCity);
  // Position 3 with its box still closed: two taken boxes, a lit one and two grey ones in a single
  // picture.
  treasure(2, 0);
  UIWarTreasure& p = page();
  p.setPosition({183, 68});
  frames(10);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "season_treasure.png"), p));
  // Each view is removed before the next is built, so that a picture shows one of them at a time.
  p.removeFromParent();
  // The trail done, four rewards beside the big button.
  fourBigRewards();
  treasure(5, 1);
  UIWarTreasure& big = page();
  big.setPosition({183, 68});
  frames(10);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "season_treasure_big.png"), big));
  big.removeFromParent();
  UIWarTreasureHouse& h = house();
  // Three picks of four, so the picture has both filled places and an empty one in the choice.
  for (int i : {2, 4, 5}) h.tapPool(i);
  frames(5);
  EXPECT_TRUE(testsupport::drawnOver(testsupport::shootPicture(made, "season_house.png"), h));
}

}  // namespace
