#pragma once
// The one-team dispatch dialogs' app: the war views with the combat-team,
// buff, item and cost models and the item dialog, for the player of
// country 2 (home city 201) with hero 7; the player's teams with their war
// armies, and the card of a team shown now.

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/buff/registration.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/views/base/purchasedialog.hpp"
#include "app/views/war/dispatchcard.hpp"
#include "tests/app/views/war/war_fixture.hpp"

namespace wartest {

// A team of the player: its position, where its army stands, whether it
// marches, its status and fatigue end.
struct DispatchTeam {
  double id, pos, city, moveEnd = 0, status = 0, tiredTime = 0;
};

class DispatchViews : public WarViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    combatteam::registerCombatTeamModels();
    buff::registerBuffModels();
    item::registerItemModels();
    cost::registerCostModels();
    app::registerPurchaseDialogs();
  }
  void SetUp() override {
    WarViews::SetUp();
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}}}});
    push("warcountry", {{2, {{"countryId", Value(2)}, {"homeCity", Value(201)}}}});
    push("hero", {{7, {{"tmplId", Value(101)}, {"level", Value(12)}, {"star", Value(3)}}}});
  }
  // The teams of an earlier call not given again stand nowhere.
  void teams(const std::vector<DispatchTeam>& given) {
    std::vector<DispatchTeam> rows = given;
    for (double id : known_)
      if (std::none_of(given.begin(), given.end(), [id](const DispatchTeam& r) { return r.id == id; }))
        rows.push_back({id, 9, 0});
    std::vector<std::pair<double, campaignmaptest::Fields>> t, a;
    for (const DispatchTeam& r : rows) {
      known_.insert(r.id);
      t.push_back({r.id,
                   {{"pos", Value(r.pos)},
                    {"heroId", Value(7)},
                    {"status", Value(r.status)},
                    {"tiredTime", Value(r.tiredTime)}}});
      a.push_back({100 + r.id,
                   {{"teamId", Value(r.id)},
                    {"armyPlayerId", Value(kPlayer)},
                    {"cityId", Value(r.city)},
                    {"moveEndTime", Value(r.moveEnd)}}});
    }
    push("team", t);
    push("wararmy", a);
    frames(1);
  }
  // The shown card of that kind whose team is the given one, or null.
  template <class Card>
  Card* cardOf(engine::Node& dialog, double teamId) {
    Card* found = nullptr;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      for (auto& c : n.getChildren()) {
        if (auto* k = dynamic_cast<Card*>(c.get());
            k && k->isVisible() && k->team && app::numberField(k->team, "dataId") == teamId)
          found = k;
        walk(*c);
      }
    };
    walk(dialog);
    return found;
  }
  // The listed teams' ids.
  static std::vector<double> listed(const std::vector<core::Value>& entries) {
    std::vector<double> out;
    for (const Value& e : entries) out.push_back(app::numberField(app::recordField(e, "data"), "dataId"));
    return out;
  }

 private:
  std::set<double> known_;
};

}  // namespace wartest
