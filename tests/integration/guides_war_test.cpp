// The guide files of the war tutorial, the season and nation quests and
// the later quests as shipped, through the real quest-guide search over
// stand-in war screens: per file, topmost view, quest row, records and view
// members, the step shown (or none) and the camera calls the filters made;
// and filters that meet a missing record answer no without raising.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "tests/integration/guides_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Value;
using guidestest::Quest;
using testsupport::war::CityPopupStandIn;
using testsupport::war::ScreenStandIn;
using testsupport::war::WarSceneStandIn;

class WarGuides : public guidestest::GuidesFixture {
 protected:
  void SetUp() override {
    GuidesFixture::SetUp();
    start();
  }

 public:
  WarSceneStandIn& map() { return dynamic_cast<WarSceneStandIn&>(*view_); }
  // The capital 101 of country 1 with its "warcity" row (dataId 9).
  void capital101() {
    // The country row and the warcity row must agree on city 101 and country 1. The row id 9 is
    // what privateBuild writes as warcityId, so changing it here means changing it there.
    country(1, 101);
    record("warcity", 9, {{"cityId", Value(101)}, {"countryId", Value(1)}});
  }
  // Adds a building to the city row that capital101 writes, so a setup normally calls that first.
  // Writing an id again changes that building: the "only wood" row raises buildings 2 and 3 to
  // level 2 this way.
  void privateBuild(double id, double tmplId, double level) {
    record("warPrivateBuild", id, {{"warcityId", Value(9)}, {"tmplId", Value(tmplId)}, {"level", Value(level)}});
  }
  // The war tutorial's mapping of its cities onto real ones.
  void mapping(std::map<double, double> toReal) { app_->manager<guide::GuideWarMgr>()->toOriginal = std::move(toReal); }
  // The season window's page with the given keys takeable.
  void seasonPage(ScreenStandIn& v, std::vector<double> keys) {
    // Only the presence of a key matters to these rows, so each one holds an empty table. An empty
    // keys list still gives the page a showTakeKey table, unlike the "no page yet" row, which has
    // no tabView at all.
    auto take = core::Table::make();
    for (double k : keys) take->set(k, Value(core::Table::make()));
    v.fields["tabView"] = Value(core::Table::map({{"showTakeKey", Value(take)}}));
  }
  // The nation panel's eight tabs, each holding its button as bt.
  void nationTabs(ScreenStandIn& v, int selected) {
    auto list = core::Table::make();
    for (int i = 1; i <= 8; ++i) {
      // The selected tab is the one whose button is not bright. With selected 4, buttons 1 to 3
      // and 5 to 8 are bright and 4 is not, which moves guide 50112 from step 1, the shop tab, to
      // step 2.
      auto bt = engine::ui::Button::create();
      bt->setBright(i != selected);
      v.addChild(bt);
      list->set(static_cast<double>(i), Value(core::Table::map({{"bt", Value(core::Ref<engine::Node>(bt.get()))}})));
    }
    v.fields["btTab"] = Value(list);
  }

  using Setup = std::function<void(WarGuides&, ScreenStandIn&)>;
  // One row of a table for run. A null setup means that the bare screen and the quest row are
  // enough. The camera list holds the exact calls in order, so an extra or repeated move fails the
  // row too.
  struct Case {
    const char* what;
    double guide;
    const char* view;
    Quest quest;
    Setup setup;
    int step;  // 0: none
    std::vector<std::string> camera;
  };
  // Plays each row from a fresh state. The order matters: the data is reset before the quest and
  // setup write to it, and the view is on top before setup runs, since setups reach it through
  // map() or their second argument.
  void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.guide)) + " " + c.view + ": " + c.what);
      data().resetData();
      // This flag is static and outlives a row. Left set by the "claim" row, it would still be
      // true for "nothing to claim" right after it, which has the same guide, view and quest state
      // but expects no step.
      testsupport::war::QuestWindowStandIn::reward = false;
      // Removes the mapping rather than emptying it, because the two differ: with none, city 3002
      // stands for itself, while a mapping that lacks 3002 gives no city. The 50108 rows rely on
      // this after the row that maps only 3003.
      if (auto war = app_->managerIfAny<guide::GuideWarMgr>()) war->toOriginal.reset();
      view_ = &top(c.view);
      quest(c.guide, c.quest);
      if (c.setup) c.setup(*this, *view_);
      EXPECT_EQ(shown(c.guide), c.step);
      auto* scene = dynamic_cast<WarSceneStandIn*>(view_);
      EXPECT_EQ(scene ? scene->map->camera : std::vector<std::string>{}, c.camera);
    }
  }
  // Not an owner, just the screen of the current row. Tests that call top themselves without
  // assigning it, such as those on the hero screen, must not use map().
  ScreenStandIn* view_ = nullptr;
};

// Records and members the rows share.
const auto kCapitalShown = [](WarGuides& t, ScreenStandIn&) {
  t.capital101();
  t.map().map->cityMarker(101);
};
// Same records as kCapitalShown but no marker on the map. The camera can still jump to city 101,
// as the record names it, yet no step shows because there is nothing to point at.
const auto kCapitalHidden = [](WarGuides& t, ScreenStandIn&) { t.capital101(); };
const auto kDispatch = [](WarGuides&, ScreenStandIn& v) { v.node("btDispatch"); };
const auto kWarguideRunning = [](WarGuides& t, ScreenStandIn&) { t.record("warguide", 1, {{"time", Value(30)}}); };
// A row with time 0 must give the same step as no row at all. Together with kWarguideRunning this
// shows that the value of time decides, not the existence of the record.
const auto kWarguideWaiting = [](WarGuides& t, ScreenStandIn&) { t.record("warguide", 1, {{"time", Value(0)}}); };
const auto kCoinBuilding = [](WarGuides& t, ScreenStandIn&) {
  // Buildings 7002 and 7003 both qualify, so the expected "site 7002 jump" also proves that the
  // search stops at the first match. 7001 comes earlier but is passed over for making wood.
  t.capital101();
  // 7001 makes wood; 7002 coin at level 1 only; 7003 coin.
  t.privateBuild(1, 7001, 2);
  t.privateBuild(2, 7002, 0);  // no level: counts as 1
  t.privateBuild(3, 7003, 1);
};
// Builds a setup that only puts a marker for the given city on the map, with no country or city
// records. The city is captured by value because the returned lambda is called long after this
// call has ended.
const auto kTutorialCity = [](double city) {
  return [city](WarGuides& t, ScreenStandIn&) { t.map().map->cityMarker(city); };
};

TEST_F(WarGuides, WarTutorialQuestSteps) {
  run({
      // The capital: the camera jumps there at every run; the marker must be in use.
      {"capital shown", 50101, "campaignmap.mapscene", Quest::Open, kCapitalShown, 1, {"city 101 jump"}},
      {"capital not streamed in", 50101, "campaignmap.mapscene", Quest::Open, kCapitalHidden, 0, {"city 101 jump"}},
      {"the same with 50102", 50102, "campaignmap.mapscene", Quest::Open, kCapitalShown, 1, {"city 101 jump"}},
      {"popup: city battle", 50101, "war.uihintcitywar", Quest::Open, nullptr, 1, {}},
      {"popup: no quest row", 50101, "war.uihintcitywar", Quest::None, nullptr, 0, {}},
      {"battle not started", 50101, "war.uiwarbattleguide", Quest::Open, nullptr, 1, {}},
      {"battle record at 0", 50101, "war.uiwarbattleguide", Quest::Open, kWarguideWaiting, 1, {}},
      {"battle started", 50101, "war.uiwarbattleguide", Quest::Open, kWarguideRunning, 0, {}},
      {"offered for another quest", 50101, "war.uiwarbattleguide", Quest::Other, kWarguideRunning, 2, {}},
      {"tutorial dispatch", 50101, "war.uiwardispatchteamguide", Quest::Open, kDispatch, 1, {}},
      {"fief button", 50102, "campaignmap.uiwarcitypower", Quest::Open, nullptr, 1, {}},
      {"fief close", 50102, "campaignmap.uiwarcitypower", Quest::Other, nullptr, 2, {}},
      {"lord challenge", 50102, "campaignmap.uiwarcitybepower", Quest::Open, nullptr, 1, {}},
      // The coin building: the first template in order whose level row makes coin.
      {"coin building", 50103, "campaignmap.mapscene", Quest::Open, kCoinBuilding, 1, {"site 7002 jump"}},
      {"no private building",
       50103,
       "campaignmap.mapscene",
       Quest::Open,
       [](WarGuides& t, ScreenStandIn&) {
         t.capital101();  // the buildings stand, the player has none
       },
       0,
       {}},
      {"only wood",
       50103,
       "campaignmap.mapscene",
       Quest::Open,
       [](WarGuides& t, ScreenStandIn& v) {
         // Starts from the coin setup and then takes both coin makers away: 7002 makes coin only
         // at level 1, and 7003 has no row at level 2. With no site found, the camera must not
         // move either.
         kCoinBuilding(t, v);
         t.privateBuild(2, 7002, 2);
         t.privateBuild(3, 7003, 2);  // no row at level 2
       },
       0,
       {}},
      {"building panel", 50103, "campaignmap.uiwarcitypersonalbuilding", Quest::Open, nullptr, 1, {}},
      {"building panel close", 50103, "campaignmap.uiwarcitypersonalbuilding", Quest::Other, nullptr, 2, {}},
      // Tutorial city 3002: the id itself without a mapping, scrolled to.
      {"3002 unmapped", 50104, "campaignmap.mapscene", Quest::Open, kTutorialCity(3002), 1, {"city 3002 animated"}},
      {"3002 mapped",
       50104,
       "campaignmap.mapscene",
       Quest::Open,
       [](WarGuides& t, ScreenStandIn& v) {
         // The marker stands on the real city 205, not on 3002. Both the step and the "city 205
         // animated" call therefore depend on the id being translated first.
         t.mapping({{3002, 205}});
         kTutorialCity(205)(t, v);
       },
       1,
       {"city 205 animated"}},
      {"3002 not in the mapping",
       50104,
       "campaignmap.mapscene",
       Quest::Open,
       [](WarGuides& t, ScreenStandIn& v) {
         // A marker for 3002 is there on purpose: the id must not fall back to itself once a
         // mapping exists, so neither a step nor a camera call is expected.
         t.mapping({{3003, 206}});
         kTutorialCity(3002)(t, v);
       },
       0,
       {}},
      {"marker not in use", 50108, "campaignmap.mapscene", Quest::Open, nullptr, 0, {"city 3002 animated"}},
      {"50108 marker", 50108, "campaignmap.mapscene", Quest::Open, kTutorialCity(3002), 1, {"city 3002 animated"}},
      {"dispatch", 50104, "war.uiwardispatchteam", Quest::Finished, kDispatch, 1, {}},
      {"dispatch without its button", 50104, "war.uiwardispatchteam", Quest::Open, nullptr, 0, {}},
      {"pre-battle", 50104, "war.uiwarbattlebefore", Quest::Open, nullptr, 1, {}},
      {"pre-battle finished", 50104, "war.uiwarbattlebefore", Quest::Finished, nullptr, 2, {}},
      {"hero button", 50105, "campaignmap.mapscene", Quest::Open, nullptr, 1, {}},
      {"quest button", 50105, "campaignmap.mapscene", Quest::Finished, nullptr, 2, {}},
      {"claim",
       50105,
       "task.uitask",
       Quest::Finished,
       [](WarGuides&, ScreenStandIn&) { testsupport::war::QuestWindowStandIn::reward = true; },
       1,
       {}},
      {"nothing to claim", 50105, "task.uitask", Quest::Finished, nullptr, 0, {}},
      {"troops button on the world map", 50106, "worldmap.mapscene", Quest::Open, nullptr, 1, {}},
      {"quest button on the world map", 50106, "worldmap.mapscene", Quest::Finished, nullptr, 2, {}},
      {"hero button on the world map", 50107, "worldmap.mapscene", Quest::Open, nullptr, 1, {}},
      {"no step once finished", 50107, "worldmap.mapscene", Quest::Finished, nullptr, 0, {}},
  });
  // Covers the whole table, as run does not clear the log between rows. The single message comes
  // from the "dispatch without its button" row; a new row whose sub view is not found adds another
  // one here.
  EXPECT_EQ(testsupport::takeErrors(),
            std::vector<std::string>{"[guide] can't find subView of view war.uiwardispatchteam guide"});
}

// The city popup is shared by several guides, and the step number alone is 1 for each of them.
// Comparing the matched node with the popup's own button is what tells the guides apart.
TEST_F(WarGuides, WarTutorialPopupStepsPointAtTheirButtons) {
  // The button numbers count from 1 while the buttons container counts from 0, hence the minus one
  // below: guide 50108 with 7 means buttons[6].
  for (const auto& [guideId, button] : std::vector<std::pair<double, std::size_t>>{
           {50101, 5}, {50102, 2}, {50104, 5}, {50108, 7}, {50113, 3}, {50114, 2}, {50115, 5}}) {
    SCOPED_TRACE(guideId);
    data().resetData();
    auto& popup = top<CityPopupStandIn>("war.uihintcitywar");
    quest(guideId, Quest::Open);
    ASSERT_EQ(shown(guideId), 1);
    EXPECT_EQ(matched->view.get(), popup.buttons[button - 1].get());
  }
  // The popup is put up again and the quest is open, so the only thing that can keep the step at 0
  // is that guide 50216 has no entry for this view.
  data().resetData();
  top<CityPopupStandIn>("war.uihintcitywar");
  quest(50216, Quest::Open);
  EXPECT_EQ(shown(50216), 0) << "the capital's buildings have no popup entry";
}

TEST_F(WarGuides, SeasonNationAndSoldierQuestSteps) {
  const auto tabs = [](int selected) { return [selected](WarGuides&, ScreenStandIn& v) { v.tabs(3, selected); }; };
  // Combines the selected season tab with the keys that can be taken. For guide 50109, page(1,
  // {1}) stops at the tab step, page(3, {1}) reaches the key and page(3, {}) goes on to the chest.
  const auto page = [](int selected, std::vector<double> keys) {
    return [selected, keys](WarGuides& t, ScreenStandIn& v) {
      v.tabs(3, selected);
      t.seasonPage(v, keys);
    };
  };
  const auto nation = [](int selected) {
    return [selected](WarGuides& t, ScreenStandIn& v) { t.nationTabs(v, selected); };
  };
  // The home city is set to 999, which is never the capital looked for, so a match can only come
  // from the list by country. Country 2 with a marker on 103 gives step 2; with the marker on 999
  // the camera still goes to 103 but no step shows.
  const auto listedCapital = [](double c, double marker) {
    return [c, marker](WarGuides& t, ScreenStandIn&) {
      t.country(c, 999);
      t.map().map->cityMarker(marker);
    };
  };
  run({
      {"war button", 50109, "worldmap.mapscene", Quest::Open, nullptr, 1, {}},
      {"liveness bar", 50109, "campaignmap.mapscene", Quest::Open, nullptr, 1, {}},
      {"from the season button: tab 3", 50109, "war.season.uiseason", Quest::Open, page(1, {1}), 1, {}},
      {"key 1 takeable", 50109, "war.season.uiseason", Quest::Open, page(3, {1}), 2, {}},
      {"no takeable key: the chest", 50109, "war.season.uiseason", Quest::Open, page(3, {}), 3, {}},
      {"key 2 is not the first key's", 50109, "war.season.uiseason", Quest::Open, page(3, {2}), 3, {}},
      {"offered for another quest", 50109, "war.season.uiseason", Quest::Other, page(3, {}), 4, {}},
      {"no page yet", 50109, "war.season.uiseason", Quest::Open, tabs(3), 3, {}},
      {"second key", 50131, "war.season.uiseason", Quest::Open, page(3, {2}), 2, {}},
      {"second key, only the first set", 50131, "war.season.uiseason", Quest::Open, page(3, {1}), 3, {}},
      {"country button in the city", 50112, "city.uicity", Quest::Open, nullptr, 1, {}},
      {"country button on the war map", 50112, "campaignmap.mapscene", Quest::Open, nullptr, 1, {}},
      {"country button on the world map", 50112, "worldmap.mapscene", Quest::Open, nullptr, 1, {}},
      {"shop tab", 50112, "war.country.uicountry", Quest::Open, nation(1), 1, {}},
      {"shop tab selected", 50112, "war.country.uicountry", Quest::Open, nation(4), 2, {}},
      {"no quest row", 50112, "war.country.uicountry", Quest::None, nation(1), 0, {}},
      // The capital from the list by countryId, scrolled to; step 1 never shows.
      {"country 2: city 103",
       50113,
       "campaignmap.mapscene",
       Quest::Open,
       listedCapital(2, 103),
       2,
       {"city 103 animated"}},
      {"country 6: city 111",
       50114,
       "campaignmap.mapscene",
       Quest::Open,
       listedCapital(6, 111),
       2,
       {"city 111 animated"}},
      {"homeCity's marker is not the one",
       50113,
       "campaignmap.mapscene",
       Quest::Open,
       listedCapital(2, 999),
       0,
       {"city 103 animated"}},
      {"country 7", 50113, "campaignmap.mapscene", Quest::Open, listedCapital(7, 113), 0, {}},
      {"build panel", 50113, "campaignmap.uiwarcitybuilding", Quest::Open, nullptr, 1, {}},
      {"build panel close", 50113, "campaignmap.uiwarcitybuilding", Quest::Other, nullptr, 2, {}},
      {"lord challenge", 50114, "campaignmap.uiwarcitybepower", Quest::Open, nullptr, 1, {}},
      {"3003 unmapped", 50115, "campaignmap.mapscene", Quest::Finished, kTutorialCity(3003), 1, {"city 3003 animated"}},
      {"pre-battle", 50115, "war.uiwarbattlebefore", Quest::Open, nullptr, 1, {}},
      {"pre-battle finished", 50115, "war.uiwarbattlebefore", Quest::Finished, nullptr, 2, {}},
      {"quick-task bar", 50122, "campaignmap.mapscene", Quest::Finished, nullptr, 1, {}},
      {"soldier button", 50122, "city.uicity", Quest::Open, nullptr, 2, {}},
      {"no city entry", 50141, "city.uicity", Quest::Open, nullptr, 0, {}},
      {"soldier button on the war map", 50141, "campaignmap.mapscene", Quest::Open, nullptr, 2, {}},
  });
}

// The same scene is searched twice and only the marker's style changes in between, so the move
// from step 2 to step 1 can have no other cause.
TEST_F(WarGuides, AStyleOneMarkerWithItsOperationViewWouldTakeTheFirstStep) {
  // Shipped as given although war-city markers keep style 0: shown only
  // for a marker that has style 1 and an operation view.
  country(1, 101);
  auto& scene = top<WarSceneStandIn>("campaignmap.mapscene");
  quest(50113, Quest::Open);
  auto marker = scene.map->cityMarker(101);
  auto third = engine::Node::create();
  // Mirrors the shape the step looks through: btOpt is a table whose key 3 holds the button. The
  // node compared at the end is that very entry, so the key must stay 3.
  marker->optView = Value(core::Table::map({{"btOpt", Value(core::Table::map({{3.0, Value(third)}}))}}));
  EXPECT_EQ(shown(50113), 2) << "style 0: the marker step";
  marker->style = 1;
  EXPECT_EQ(shown(50113), 1);
  EXPECT_EQ(matched->view.get(), third.get());
}

TEST_F(WarGuides, LaterQuestSteps) {
  // Sets the neighbours of city 101 in the given order and marks the listed road keys as having a
  // roadblock in use. Only the first neighbour counts: with {99, 120} a block on the road to 120
  // gives no step, while with {120, 99} it does. A match records the jump twice, a miss on the
  // first road once.
  const auto roadblock = [](std::vector<double> neighbours, std::vector<double> blocked) {
    return [neighbours, blocked](WarGuides& t, ScreenStandIn&) {
      t.capital101();
      t.roads(neighbours);
      for (double key : blocked)
        t.map().map->used["campaignmap.uiwarpathbreak_" + testsupport::war::wholeText(key)] = engine::Node::create();
    };
  };
  // Roads of 101: to 99 (99 first) and to 120 (101 first).
  constexpr double kTo99 = (99 << 12) + 101, kTo120 = (101 << 12) + 120;
  // A road's key is the smaller city id shifted left by 12 bits plus the larger one. To 99 that is
  // 99 * 4096 + 101 = 405605, and to 120 it is 101 * 4096 + 120 = 413816. The city that comes
  // first depends on the ids, not on where the road starts.
  const std::string at99 = "roadblock " + testsupport::war::wholeText(kTo99) + " jump";
  // Level 1 makes 7101 the first match. Level 0 has no row here, so the search moves on to 7102.
  // This differs from the coin building of guide 50103, where level 0 counts as 1.
  const auto silver = [](double level) {
    return [level](WarGuides& t, ScreenStandIn&) {
      t.capital101();
      // Both make silver: 7101 at level 1, 7102 at levels 1 and 2.
      t.privateBuild(1, 7101, level);
      t.privateBuild(2, 7102, 2);
    };
  };
  run({
      {"tavern", 50207, "tavern.uitavern", Quest::Open, nullptr, 1, {}},
      {"tavern close", 50207, "tavern.uitavern", Quest::Finished, nullptr, 2, {}},
      {"tutorial battle corner", 50211, "war.uiwarbattleguide", Quest::Open, nullptr, 1, {}},
      {"country button", 50211, "campaignmap.mapscene", Quest::Open, nullptr, 1, {}},
      {"leave the war map", 50211, "campaignmap.mapscene", Quest::Finished, nullptr, 2, {}},
      {"quest button", 50211, "worldmap.mapscene", Quest::Finished, nullptr, 1, {}},
      {"shop page",
       50211,
       "war.country.uicountry",
       Quest::Open,
       [](WarGuides& t, ScreenStandIn& v) { t.nationTabs(v, 4); },
       2,
       {}},
      {"roadblock on the first road",
       50212,
       "campaignmap.mapscene",
       Quest::Open,
       roadblock({99, 120}, {kTo99}),
       1,
       {at99, at99}},
      {"roadblock on another road",
       50212,
       "campaignmap.mapscene",
       Quest::Open,
       roadblock({99, 120}, {kTo120}),
       0,
       {at99}},
      {"the first road is 101's to 120",
       50212,
       "campaignmap.mapscene",
       Quest::Finished,
       roadblock({120, 99}, {kTo120}),
       1,
       {"roadblock " + testsupport::war::wholeText(kTo120) + " jump",
        "roadblock " + testsupport::war::wholeText(kTo120) + " jump"}},
      {"no neighbour", 50212, "campaignmap.mapscene", Quest::Open, roadblock({}, {kTo99}), 0, {}},
      {"pre-battle", 50212, "war.uiwarbattlebefore", Quest::Open, nullptr, 1, {}},
      {"capital marker", 50216, "campaignmap.mapscene", Quest::Open, kCapitalShown, 2, {"city 101 jump"}},
      {"capital not in use", 50217, "campaignmap.mapscene", Quest::Open, kCapitalHidden, 0, {"city 101 jump"}},
      {"fief panel", 50217, "campaignmap.uiwarcitypower", Quest::Open, nullptr, 1, {}},
      {"fief panel close", 50217, "campaignmap.uiwarcitypower", Quest::Other, nullptr, 2, {}},
      {"season button", 50218, "campaignmap.mapscene", Quest::Open, nullptr, 1, {}},
      {"task tab",
       50218,
       "war.season.uiseason",
       Quest::Open,
       [](WarGuides&, ScreenStandIn& v) { v.tabs(3, 1); },
       1,
       {}},
      {"task page",
       50218,
       "war.season.uiseason",
       Quest::Open,
       [](WarGuides&, ScreenStandIn& v) { v.tabs(3, 2); },
       2,
       {}},
      // The silver mine: the first in list order; a record's level must have its row.
      {"silver mine", 50219, "campaignmap.mapscene", Quest::Finished, silver(1), 1, {"site 7101 jump"}},
      {"first mine at level 0", 50219, "campaignmap.mapscene", Quest::Finished, silver(0), 1, {"site 7102 jump"}},
      {"no mine", 50219, "campaignmap.mapscene", Quest::Open, kCapitalHidden, 0, {}},
      {"mine panel", 50219, "campaignmap.uiwarcitypersonalbuilding", Quest::Open, nullptr, 1, {}},
      {"soldier button while under way", 50223, "worldmap.mapscene", Quest::Open, nullptr, 1, {}},
      {"no row: no soldier button", 50223, "worldmap.mapscene", Quest::None, nullptr, 0, {}},
  });
}

// Each setup breaks one link that the filters follow, such as player to country, country to city
// or city to building. The answer must be step 0 with no exception, no logged error and no camera
// move.
TEST_F(WarGuides, FiltersMeetingAMissingRecordAnswerNoWithoutAnError) {
  struct Case {
    const char* what;
    double guide;
    std::function<void(WarGuides&)> setup;
  };
  // The city mapping is not reset by the loop below, so the row that sets one comes last. Its
  // mapping is empty but present, which is not the same as having none: without one, the tutorial
  // city would stand for itself.
  const Case cases[] = {
      {"no warjoiner", 50101,
       [](WarGuides& t) {
         t.record("warcountry", 1, {{"countryId", Value(1)}});
       }},
      {"no warcountry", 50102,
       [](WarGuides& t) {
         t.record("warjoiner", 1, {{"warPlayerId", Value(guidestest::kPlayer)}});
       }},
      {"another player's warjoiner", 50216,
       [](WarGuides& t) {
         // All the records and the marker are in place, and only the player id differs. A filter
         // that took the first warjoiner row without checking its owner would show a step here.
         t.record("warjoiner", 1, {{"warPlayerId", Value(5)}, {"countryId", Value(1)}});
         t.record("warcountry", 1, {{"countryId", Value(1)}, {"homeCity", Value(101)}});
         t.map().map->cityMarker(101);
       }},
      {"no warcity", 50103, [](WarGuides& t) { t.country(1, 101); }},
      {"no upgrade rows", 50219,
       [](WarGuides& t) {
         // The building itself exists and belongs to the city; the search fails one link later,
         // when it looks for the level of template 7104.
         t.capital101();
         t.privateBuild(1, 7104, 1);  // its level table has no rows
       }},
      {"no map entry", 50212, [](WarGuides& t) { t.capital101(); }},
      {"countryId 0", 50114, [](WarGuides& t) { t.country(0, 101); }},
      {"unmapped tutorial city", 50115, [](WarGuides& t) { t.mapping({}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data().resetData();
    view_ = &top("campaignmap.mapscene");
    quest(c.guide, Quest::Open);
    c.setup(*this);
    // Cleared after the setup, so that the error check below sees only what the guide search
    // itself logs.
    testsupport::clearLog();
    // Starts at -1, a value no search is expected to return. If shown throws, the step stays -1
    // and the comparison with 0 fails as well.
    int step = -1;
    EXPECT_NO_THROW(step = shown(c.guide));
    EXPECT_EQ(step, 0);
    EXPECT_TRUE(map().map->camera.empty());
    EXPECT_TRUE(testsupport::takeErrors().empty());
  }
}

}  // namespace

namespace {

// The hero screen's common page: a slot node per equipment type.
class HeroScreenGuides : public WarGuides {
 protected:
  // Builds the path m_mainView, m_tabView, equips that leads to the slots, keyed by equipment
  // type. Leaving a type out of the list gives a page without that slot. The nodes are also kept
  // in slot_ for comparison with the match.
  testsupport::war::ScreenStandIn& heroScreen(std::vector<double> types) {
    auto& v = top("hero.uihero");
    auto slots = core::Table::make();
    for (double t : types) {
      auto slot = engine::Node::create();
      v.addChild(slot);
      slot_[t] = slot;
      slots->set(t, Value(core::Ref<engine::Node>(slot.get())));
    }
    v.fields["m_mainView"] =
        Value(core::Table::map({{"m_tabView", Value(core::Table::map({{"equips", Value(slots)}}))}}));
    return v;
  }
  // A heroId of 0 means that nobody wears the piece. Its type is not passed here, as it follows
  // from the template.
  void equip(double id, double tmplId, double heroId, double forgeEnd = 0) {
    record("equip", id, {{"tmplId", Value(tmplId)}, {"heroId", Value(heroId)}, {"forgeEndtime", Value(forgeEnd)}});
  }
  std::map<double, core::Ref<engine::Node>> slot_;
};

TEST_F(HeroScreenGuides, TheEquipmentSlotOfTheFirstTypeWithAnUnwornPiece) {
  // Shipped templates: 1053001 is of type 1, 2053001 of 2, 3053001 of 3.
  struct Case {
    const char* what;
    std::vector<std::vector<double>> equips;  // {id, tmplId, heroId, forgeEndtime}
    std::vector<double> slots;
    double slot;  // 0: no step
  };
  // Types are tried in rising order, whatever the row ids: piece 1 of type 3 and piece 2 of type 2
  // give slot 2. A type with an unworn piece but no slot is skipped, so pieces of types 1 and 3
  // with slots {2, 3} give slot 3.
  const Case cases[] = {
      {"one unworn piece", {{1, 2053001, 0, 0}}, {1, 2, 3}, 2},
      {"worn pieces do not count", {{1, 2053001, 7, 0}}, {1, 2, 3}, 0},
      {"a piece still forging counts", {{1, 3053001, 0, 99999}}, {1, 2, 3}, 3},
      {"a missing template does not count", {{1, 9999999, 0, 0}}, {1, 2, 3}, 0},
      {"the lowest type wins", {{1, 3053001, 0, 0}, {2, 2053001, 0, 0}}, {1, 2, 3}, 2},
      {"a type without its slot", {{1, 1053001, 0, 0}, {2, 3053001, 0, 0}}, {2, 3}, 3},
      {"no piece", {}, {1, 2, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data().resetData();
    // Must be empty before heroScreen fills it, or a slot from an earlier case would remain for a
    // type that this page leaves out.
    slot_.clear();
    heroScreen(c.slots);
    quest(50228, Quest::Open);
    for (const auto& e : c.equips) equip(e[0], e[1], e[2], e[3]);
    const int step = shown(50228);
    EXPECT_EQ(step, c.slot > 0 ? 1 : 0);
    if (step == 1) {
      EXPECT_EQ(matched->view.get(), slot_[c.slot].get());
    }
  }
  // The three are the worn piece, the missing template and the empty list. A new case that expects
  // slot 0 should raise this number.
  EXPECT_EQ(testsupport::takeErrors().size(), 3u) << "each case without a slot: the sub view found none";
}

}  // namespace

namespace {

using Insets = std::array<double, 4>;  // left, bottom, right, top

// Every file's touch areas by the insets their kinds take, holes placed on
// the screen on the screen, and the later quests' 54 steps.
TEST(GuideFiles, TouchAreasTakeTheInsetsOfTheirKindAndHolesStayOnScreen) {
  const double files[] = {50101, 50102, 50103, 50104, 50105, 50106, 50107, 50108, 50109,
                          50112, 50113, 50114, 50115, 50122, 50131, 50141, 50207, 50211,
                          50212, 50213, 50215, 50216, 50217, 50218, 50219, 50223, 50228};
  // An inset is how far the touch area lies inside the hole on that side. Zero means both edges
  // coincide, and a negative value means the touch area reaches beyond the hole.
  const Insets usual{20, 20, 20, 20}, equal{0, 0, 0, 0}, quest{10, 10, 10, 10}, strip{5, 10, 15, 0};
  // (file, view, step) -> insets other than 20 on every side.
  const std::map<std::tuple<double, std::string, int>, Insets> kinds = {
      {{50102, "campaignmap.mapscene", 1}, {-10, 5, -10, 5}},
      {{50103, "campaignmap.mapscene", 1}, {30, 20, 30, 20}},
      {{50105, "campaignmap.mapscene", 2}, quest},
      {{50106, "campaignmap.mapscene", 2}, quest},
      {{50106, "worldmap.mapscene", 2}, quest},
      {{50107, "team.uiteam", 3}, equal},
      {{50122, "campaignmap.mapscene", 1}, strip},
      {{50122, "city.uicity", 1}, strip},
      {{50141, "campaignmap.mapscene", 1}, strip},
      {{50122, "soldier.uisoldierlist", 3}, equal},
      {{50122, "soldier.uisoldier", 2}, equal},
      {{50141, "soldier.uisoldierlist", 3}, equal},
      {{50141, "soldier.uisoldier", 2}, equal},
      {{50211, "worldmap.mapscene", 1}, quest},
      {{50213, "campaignmap.mapscene", 2}, quest},
      {{50207, "tavern.uitavern", 2}, equal},
      {{50215, "team.uiteam", 3}, equal},
  };
  const app::FileReader reader = app::configFolderReader(GAME_SOURCE_DIR "/config");
  // An absent field counts as 0, so a rectangle or anchor may leave out its zero coordinates.
  auto num = [](const Value& t, const char* k) { return t.asTable().get(k).numberOr(0); };
  int laterSteps = 0;
  for (double id : files) {
    const Value file = app::readRecord(reader, "config/guides/" + testsupport::war::wholeText(id));
    ASSERT_TRUE(file.isTable()) << id;
    file.asTable().forEach([&](const Value& view, const Value& entry) {
      // An entry is either one step or a list of steps, told apart by whether it has a key 1.
      const bool single = entry.asTable().get(1.0).isNil();
      // A single step runs once as number 1. A list runs from 1 up to the first missing number.
      for (int i = 1; single ? i == 1 : !entry.asTable().get(static_cast<double>(i)).isNil(); ++i) {
        const Value step = single ? entry : entry.asTable().get(static_cast<double>(i));
        const std::string name(view.asText());
        SCOPED_TRACE(testsupport::war::wholeText(id) + " " + name + " " + std::to_string(i));
        if (id > 50200) ++laterSteps;
        const Value rect = step.asTable().get("rect"), touch = step.asTable().get("touchArea");
        // In the order left, bottom, right, top. For a hole at x 0 of width 100 and a touch area
        // at x 20 of width 60, left is 20 - 0 = 20 and right is 0 + 100 - 20 - 60 = 20.
        const Insets got{num(touch, "x") - num(rect, "x"), num(touch, "y") - num(rect, "y"),
                         num(rect, "x") + num(rect, "width") - num(touch, "x") - num(touch, "width"),
                         num(rect, "y") + num(rect, "height") - num(touch, "y") - num(touch, "height")};
        auto it = kinds.find({id, name, i});
        EXPECT_EQ(got, it == kinds.end() ? usual : it->second);
        // A step with a sub view is not placed by the screen's frame, so the bounds below do not
        // apply to it. Its insets have already been checked above.
        if (!step.asTable().get("subView").isNil()) continue;
        // On the screen's frame: the anchor at that fraction of 1136 x 640.
        const Value ac = step.asTable().get("acPot");
        // The origin is the middle of the screen, so x runs from -568 to 568 and y from -320 to
        // 320. An anchor x of 0.5 gives 0.5 * 1136 - 568 = 0, and a hole at x -50 of width 100
        // then covers -50 to 50.
        const double x = num(ac, "x") * 1136 - 568 + num(rect, "x"), y = num(ac, "y") * 640 - 320 + num(rect, "y");
        EXPECT_GE(x, -568);
        EXPECT_GE(y, -320);
        EXPECT_LE(x + num(rect, "width"), 568);
        EXPECT_LE(y + num(rect, "height"), 320);
      }
    });
  }
  // Counts the steps of the files with ids above 50200, with or without a sub view. It catches a
  // file that lost steps, and it has to change whenever one of those guides gains or loses a step.
  EXPECT_EQ(laterSteps, 54);
}

}  // namespace
