#pragma once
// The war views that show the player's teams (dispatch, phantoms): the war
// views' app with the cost models, the hero head and soldier stack views and
// recorded alerts; the player of country 2 with gold and silver, a running
// season, hero 7, and the server's answer to a request.

#include <string>

#include "app/models/cost/registration.hpp"
#include "app/views/hero/registration.hpp"
#include "app/views/soldier/registration.hpp"
#include "tests/app/views/war/war_fixture.hpp"

namespace wartest {

class ArmyViews : public WarViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    cost::registerCostModels();
    heroview::registerHeroViews();
    soldier::registerSoldierViews();
    s.service<app::Alerts>(alerts);
  }
  void SetUp() override {
    WarViews::SetUp();
    player(100000);
    push("wartime", {{1, {{"warTmplId", Value(1)}, {"startTime", Value(1)}, {"seasonTime", Value(2)}}}});
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"cityId", Value(201)}}}});
    push("hero", {{7, {{"tmplId", Value(101)}, {"level", Value(12)}, {"star", Value(3)}}}});
  }
  void player(double silver) {
    push("player",
         {{kPlayer,
           {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"gold", Value(1000)}, {"silver", Value(silver)}}}});
  }
  // A stack of a team at a slot.
  static campaignmaptest::Fields stack(double team, double amount, double pos = 1) {
    return {{"teamId", Value(team)},
            {"pos", Value(pos)},
            {"tmplId", Value(1003)},
            {"amount", Value(amount)},
            {"level", Value(1)}};
  }
  void reply(int number, const std::string& error) {
    wire.serverSends(number, error);
    frames(1);
  }
  testsupport::RecordingAlerts alerts;
};

}  // namespace wartest
