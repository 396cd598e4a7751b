#pragma once
// The preparation dialogs over the troops screens' small world, with the
// real battle manager on the wire (its field made by Combat_Start), a
// battle team stand-in that builds TeamInfo records from the player's
// teams and keeps enemy teams by id, and the shipped language file.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/combat/prepare/prepareutil.hpp"
#include "app/views/combat/prepare/registration.hpp"
#include "app/views/combat/prepare/uisingleprepare.hpp"
#include "tests/app/models/combat/field/field_fixture.hpp"
#include "tests/app/views/team/troops_fixture.hpp"
#include "tests/support/combat_stand_ins.hpp"

namespace preparetest {

namespace rec = combat::records;

// Makes a record from pairs of field name and value; nested calls build the records inside it.
inline core::Value table(std::initializer_list<std::pair<const char*, core::Value>> f) {
  auto t = core::Table::make();
  for (const auto& [k, v] : f) t->set(k, v);
  return core::Value(t);
}

// The battle team model with its TeamInfo records faked: an own team from
// its records (none without a stack holding soldiers; its power the
// soldiers it holds), an enemy team by id.
struct BattleTeamsStandIn final : combatteam::CombatTeamMgr {
  using CombatTeamMgr::CombatTeamMgr;
  // Static, so that tests can fill it without reaching for the instance the app uses. It therefore
  // outlives a test, and SetUp clears it.
  static inline std::map<double, core::Value> enemies;
  // An unknown id gives nil, and an argument that is no number is looked up as id 0. The caller
  // gets a copy, so fields it sets on the record do not end up in the table.
  core::Value GetTeamInfoByTmpl(const core::Value& idOrRecord) override {
    auto it = enemies.find(idOrRecord.numberOr(0));
    return it == enemies.end() ? core::Value() : rec::copy(it->second);
  }
  // Builds the record anew from the player's rows on each call, so a row changed in between shows
  // up. With stacks of 320 and 180 soldiers the fightPower is 500, a sum that tests can work out
  // by hand. Each stack's pos serves as both its sort and its initpos.
  core::Value GetTeamInfoByData(double id) override {
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    const core::Ref<core::HostObject> team = data.GetPlayerData("team", id);
    if (!team) return {};
    const core::Ref<core::HostObject> hero = data.GetPlayerData("hero", soldier::num(core::Value(team), "heroId"));
    std::vector<core::Value> stacks;
    double total = 0;
    for (const auto& s : soldier::sortedRecords(data, "teamsoldier", "teamId", id)) {
      const core::Value v(s);
      total += soldier::num(v, "amount");
      stacks.push_back(table({{"info", table({{"template", table({{"tmplid", core::Value(soldier::num(v, "tmplId"))}})},
                                              {"level", core::Value(soldier::num(v, "level"))},
                                              {"star", core::Value(1)}})},
                              {"count", core::Value(soldier::num(v, "amount"))},
                              {"sort", core::Value(soldier::num(v, "pos"))},
                              {"initpos", core::Value(soldier::num(v, "pos"))}}));
    }
    // A missing hero gives nil just as a team without soldiers does. Calling team with an amount
    // of 0 is how tests get such an empty team.
    if (total <= 0 || !hero) return {};
    const core::Value h(hero);
    return table({{"teamId", core::Value(id)},
                  {"fightPower", core::Value(total)},
                  {"heroInfo", table({{"template", table({{"tmplid", core::Value(soldier::num(h, "tmplId"))}})},
                                      {"level", core::Value(soldier::num(h, "level"))},
                                      {"star", core::Value(soldier::num(h, "star"))}})},
                  {"soldiers", combat::fieldtest::list(stacks)}});
  }
};

// One stack of kind 1101 at level 2 for each count, led by a hero of level 5. The power is taken
// as given and not summed: a power of 400 may go with 300, 200 and 100 soldiers.
inline core::Value enemyTeam(double power, std::vector<double> counts) {
  std::vector<core::Value> stacks;
  double sort = 1;
  for (double c : counts)
    stacks.push_back(table({{"info", table({{"template", table({{"tmplid", core::Value(1101)}})},
                                            {"level", core::Value(2)},
                                            {"star", core::Value(1)}})},
                            {"count", core::Value(c)},
                            {"sort", core::Value(sort++)},
                            {"initpos", core::Value(sort)}}));
  return table({{"fightPower", core::Value(power)},
                {"heroInfo", table({{"template", table({{"tmplid", core::Value(32)}})},
                                    {"level", core::Value(5)},
                                    {"star", core::Value(2)}})},
                {"soldiers", combat::fieldtest::list(stacks)}});
}

class PrepareFixture : public troopstest::TroopsFixture {
 protected:
  // Runs once for each test, and again inside a test that walks through several cases with
  // TearDown and SetUp.
  void SetUp() override {
    TroopsFixture::SetUp();
    // The enemies, the reports and the last chosen team are static. Left over from an earlier test
    // they could change which team a dialog starts with.
    BattleTeamsStandIn::enemies.clear();
    testsupport::ReportsStandIn::reports.clear();
    combatprepare::UISinglePrepare::lastTeamId.reset();
    combat::registerCombatControlModels();
    combatprepare::registerPrepareViews();
    app::Localization::InitLanguage();
    more_.manager<BattleTeamsStandIn>(combatteam::CombatTeamMgr::kKey)
        .service<app::Session>(session_)
        .view<soldierviewtest::MadeView>("worldmap.mapscene")
        .view<soldierviewtest::MadeView>("combat.combatscene");
    // The battle manager's fields draw on the fixture's own templates, so a test can add to them
    // through the member below. The lambda holds a shared pointer of its own.
    battles().templatesSource = [t = templates] { return t; };
    playerLevel(10, 0);
  }

  combat::CombatManager& battles() { return *app_->manager<combat::CombatManager>(); }
  // Combat_Start on map 1001 against those enemy ids with {type, amount} costs.
  void start(std::vector<double> enemies, std::vector<std::pair<double, double>> costs = {}) {
    // The numbers are read back by position, so their order must stay. One enemy 1201 with the
    // costs {2, 500} and {3, 0} goes out as 513, 7, 1001, 90, 0, 1, 1201, 12345, 2, 2, 500, 3, 0,
    // where each list follows its own count.
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Combat_Start);
    for (double v : {2.0 * 256 + 1, 7.0, 1001.0, 90.0, 0.0, static_cast<double>(enemies.size())}) m->WriteNumber(v);
    for (double id : enemies) m->WriteNumber(id);
    m->WriteNumber(12345);
    m->WriteNumber(static_cast<double>(costs.size()));
    for (auto [type, amount] : costs) {
      m->WriteNumber(type);
      m->WriteNumber(amount);
    }
    wire.serverSends(m);
    frames(2);
  }
  // The open dialog of that class, if any.
  template <class V>
  V* dialog() {
    // Looks at the scene's direct children only and returns the first match. A view opened inside
    // a dialog, such as the team picker, has to be looked for among that dialog's children.
    for (auto& c : scene_->getChildren())
      if (auto* v = dynamic_cast<V*>(c.get())) return v;
    return nullptr;
  }
  std::vector<std::string> sentAll() const {
    std::vector<std::string> out;
    // Keeps the messages the client sent, in order, without the five characters of "sent ".
    for (const auto& t : wire.trace)
      if (t.starts_with("sent ")) out.push_back(t.substr(5));
    return out;
  }
  void clearTrace() {
    wire.trace.clear();
    toasts.shown.clear();
    views.opened.clear();
  }

 public:
  // An own team at pos with one stack of amount soldiers of kind 1101.
  void team(double id, double pos, double amount, double status = 0) {
    // The other ids follow from the team's: team 11 gets hero 111 and stack 110. A test that adds
    // a second stack must pick a free id, such as 111. The method is public because the case
    // lambdas call it through a reference to the fixture.
    heroRow(id + 100, 31, 3, 1);
    teamRow(id, pos, id + 100, status);
    stackRow(id * 10, id, 1, 1101, 1, amount);
  }

  std::shared_ptr<combat::fieldtest::FakeTemplates> templates = std::make_shared<combat::fieldtest::FakeTemplates>();

 private:
  testsupport::ReportsStandIn session_;
  testsupport::StandIns more_;
};

}  // namespace preparetest
