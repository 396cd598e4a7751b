/*
 * Gives the tests of the battle result window a running scene, rows of player data and a way to
 * open the window. SetUp() lays the sample season and starts the scene; a test then writes the
 * battle with fought() or pushStacks() and calls open(), which hands the window the same scene and
 * the same city and battle ids. Closing is observed through a counter that the window's callback
 * raises. frames() moves the engine on, so a test calls it whenever something has to load, animate
 * or redraw.
 */
#pragma once
// The city battle views' app: the war models on the sample season map
// (city 201, "白虎城", is a big city), the drop models, the war views and
// a flag stand-in, over a plain running scene.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/team/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/war/registration.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "core/callable.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"
#include "tests/support/name_stand_ins.hpp"
#include "tests/support/settle_loads.hpp"

namespace wartest {

using app::nodebits::bound;
using campaignmaptest::kPlayer;
using core::Value;

// fought() writes these ids into its rows and open() passes the same two to the window, so a test
// that pushes its own rows has to use them as well.
inline constexpr double kCity = 201;
inline constexpr double kBattle = 5001;

class WarViews : public campaignmaptest::CampaignMapFixture {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    drop::registerDropModels();
    hero::registerHeroModels();
    skill::registerSkillModels();
    soldier::registerSoldierModels();
    team::registerTeamModels();
    app::registerUIEmptyView();
    war::registerWarViews();
    s.view<testsupport::FlagStandIn>(war::UIWarResult::kFlagView);
  }
  // The scene must be running before a test opens a window, because open() passes scene_ to the
  // view and frames() steps the director that runs it.
  void SetUp() override {
    CampaignMapFixture::SetUp();
    seasonOne(3, 2);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    frames(1);
  }
  // The views go before the scene reference, and both before the base fixture takes down what it
  // set up.
  void TearDown() override {
    if (scene_) scene_->removeAllChildren();
    scene_ = nullptr;
    CampaignMapFixture::TearDown();
  }
  // Loads are settled before each step, so their results are in place when the frame runs. A step
  // is 1/60 s, which makes frames(30) half a second of engine time.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      testsupport::settleLoads();
      engine::Director::instance().step(1.0f / 60);
    }
  }
  // The player of country 2 fought in the battle of city 201 (held by
  // owner), won 4 fights, got gold and an item, and stands at rank in the
  // country's ranking (none: unranked).
  void fought(double owner, std::optional<double> rank) {
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"name", Value("我")}}}});
    cities({{kCity, owner, 0}});
    push("warcitybattlejoiner",
         {{8, {{"cityId", Value(kCity)}, {"joinPlayerId", Value(kPlayer)}, {"winTimes", Value(4)}}}});
    push("battledevote",
         {{31, {{"battleId", Value(kBattle)}, {"warPlayerId", Value(kPlayer)}, {"devote", Value(12)}}}});
    // battledevoteId 31 ties the drop to the devote row pushed just above, and that row names the
    // battle and the player.
    push("wartempdrop", {{41,
                          {{"battledevoteId", Value(31)},
                           {"droptype", Value(1)},
                           {"dropparam", Value(2)},
                           {"dropamount", Value(300)}}}});
    // Player 7 holds rank 1 in either case, so the ranking is not empty when the player is
    // unranked.
    std::vector<std::pair<double, campaignmaptest::Fields>> rows = {{61,
                                                                     {{"battleId", Value(kBattle)},
                                                                      {"countryId", Value(2)},
                                                                      {"warPlayerId", Value(7)},
                                                                      {"rank", Value(1)},
                                                                      {"name", Value("甲")},
                                                                      {"devote", Value(90)}}}};
    if (rank)
      rows.push_back({62,
                      {{"battleId", Value(kBattle)},
                       {"countryId", Value(2)},
                       {"warPlayerId", Value(kPlayer)},
                       {"rank", Value(*rank)},
                       {"name", Value("我")},
                       {"devote", Value(12)}}});
    push("battledevoterank", rows);
    // An earlier call with a rank may have left row 62 behind, which would still rank the player.
    if (!rank) data().DeletePlayerData("battledevoterank", 62);
  }
  // Team `team`'s soldier rows, {amount, deadAmt} at pos 1, 2, ... (row ids from 100).
  void pushStacks(double team, const std::vector<std::pair<double, double>>& stacks) {
    // Two stacks become rows 100 and 101 at pos 1 and 2. The ids start at 100 in each call, so
    // calls for different teams write to the same ids.
    std::vector<std::pair<double, campaignmaptest::Fields>> rows;
    for (std::size_t i = 0; i < stacks.size(); ++i)
      rows.push_back({100.0 + static_cast<double>(i),
                      {{"teamId", Value(team)},
                       {"pos", Value(static_cast<double>(i + 1))},
                       {"tmplId", Value(1003)},
                       {"amount", Value(stacks[i].first)},
                       {"deadAmt", Value(stacks[i].second)}}});
    push("warbattleteamsoldier", rows);
  }
  // The fourth argument is passed even without a defending country, as nil. The local reference
  // ends with this function, so the returned window is valid only while something else, such as
  // its parent node, holds it.
  war::UIWarResult& open(std::optional<double> defCountry = std::nullopt) {
    auto battle = core::Table::make();
    battle->set("cityId", Value(kCity));
    battle->set("dataId", Value(kBattle));
    const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(battle),
                          Value(core::function([this](core::Args) {
                            ++closed;
                            return Value();
                          })),
                          defCountry ? Value(*defCountry) : Value()};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarResult::kViewName, core::Args(args, 4));
    frames(30);
    return *dynamic_cast<war::UIWarResult*>(v.get());
  }
  static std::string text(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : std::string("<none>");
  }
  // A null node counts as not shown, so a false result does not tell a hidden widget from an
  // absent one.
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
  // Raised by the close callback that open() passes in; it starts at 0 for each test.
  int closed = 0;
  core::Ref<engine::Node> scene_;
};

}  // namespace wartest
