/*
 * Prepares a fight of one own team against the first enemy team and starts it. selectTeam keeps
 * the chosen id and its battle data together, _update redraws the own side and the buttons from
 * them, and doCombat checks them again before handing the team to the combat manager. The enemy
 * side is drawn once, since it does not change while the view is open. A change of the player's
 * team soldiers selects the same team again, so the battle data and the forecast follow the new
 * numbers.
 */
#include "app/views/combat/prepare/uisingleprepare.hpp"

#include <cmath>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/prepare/prepareutil.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace combatprepare {

namespace {

using app::nodebits::bound;
using app::nodebits::grey;
using app::nodebits::show;
using combat::records::field;
using combat::records::listOf;
using combat::records::number;

constexpr int kMaxSlots = 5;

}  // namespace

// Side 1 is the player's team and side 2 the enemy's.
engine::Node* UISinglePrepare::teamNode(int i) { return bound(*this, "nodeTeam", i); }

void UISinglePrepare::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = core::arg(args, 0).isHost() ? dynamic_cast<engine::Node*>(&core::arg(args, 0).asHost()) : nullptr;
  enemies_ = listOf(core::arg(args, 1));
  costs_ = listOf(core::arg(args, 2));
  onEnter_ = core::arg(args, 3);
  onExit_ = core::arg(args, 4);
  std::vector<Record> teams = teamsByPos(getApp());
  // The ids are collected once at opening; selectTeam resolves battle data for ids in this list.
  for (const Record& t : teams) teamIds_.push_back(soldier::num(core::Value(t), "dataId"));

  std::optional<double> first;
  // The team of the last fight is preferred while its record still exists, even when it is busy;
  // doCombat refuses a busy team later. Otherwise the first idle team in slot order is taken, and
  // with none idle the selection stays empty.
  if (lastTeamId && record(getApp(), "team", *lastTeamId)) first = lastTeamId;
  if (!first)
    for (const Record& t : teams)
      if (isIdle(core::Value(t))) {
        first = soldier::num(core::Value(t), "dataId");
        break;
      }
  selectTeam(first);
  drawEnemyTeam();

  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnClose"), [this] { doClose(); });
  if (engine::Node* holder = bound(*this, "nodeCost")) buildCostRow(getApp(), *holder, costs_);
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnCombat"), [this] { doCombat(); });
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnChangeHero"), [this] { changeTeam(); });
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnAddSoldier"), [this] { addSoldier(); });
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnContrast"), [this] { contrast(); });
  _update();
  app::ViewUtil::ListenPlayerDataChange(this, "teamsoldier", [this](const core::Value&, const core::Value&) {
    // The id stays the same, but chosen_ was built from the old stacks and has to be fetched again
    // before redrawing.
    selectTeam(selectTeamId);
    _update();
  });
  if (parent_)
    app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this), app::SecondaryView::kDefaultOpacity,
                                          app::SecondaryView::kDefaultZOrder, [this] { doClose(); });
}

// Sets the id and refetches the battle data. An id can be set while chosen_ stays nil, and
// doCombat tells the two cases apart with different messages.
void UISinglePrepare::selectTeam(std::optional<double> teamId) {
  selectTeamId = teamId;
  chosen_ = core::Value();
  if (!teamId) return;
  for (double id : teamIds_)
    if (id == *teamId) {
      chosen_ = teamInfoOf(getApp(), id);
      break;
    }
}

void UISinglePrepare::_update() {
  drawOwnTeam();
  // A table in chosen_ is the sign of a team that can fight; contrast and doCombat test the same
  // condition themselves.
  const bool ready = chosen_.isTable();
  grey(bound(*this, "btnContrast"), !ready);
  grey(bound(*this, "btnCombat"), !ready);
}

// Redraws the chosen team, its power and the forecast. With no team chosen it shows lyBusy in
// place of the power and the difficulty.
void UISinglePrepare::drawOwnTeam() {
  engine::Node* own = teamNode(1);
  if (!own) return;
  const bool chosen = selectTeamId.has_value();
  show(bound(*this, "lyBusy"), !chosen);
  show(bound(*own, "ndFightPower"), chosen);
  show(bound(*this, "lyDifficulty"), chosen);
  // Cleared before the early returns, so a warning about an earlier team cannot survive a change
  // of selection.
  alertDesc_.reset();
  if (!chosen) return;
  const Record team = record(getApp(), "team", *selectTeamId);
  if (!team) return;
  const Record hero = heroOfTeam(getApp(), core::Value(team));
  widgets_.head(bound(*own, "nodeHero"), hero ? core::Value(hero) : core::Value());
  const double cap = heroCommand(getApp(), hero ? core::Value(hero) : core::Value());
  // Everything is hidden first and then shown per stack, so a stack that has left the team does
  // not stay on screen.
  for (int i = 1; i <= kMaxSlots; ++i) show(bound(*own, "nodeSoldier", i), false);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  for (const Record& stack : soldier::sortedRecords(data, "teamsoldier", "teamId", *selectTeamId)) {
    const core::Value s(stack);
    // The stack's pos picks the holder, so gaps between positions remain visible. A stack without
    // a cell is skipped.
    engine::Node* holder = bound(*own, "nodeSoldier", soldier::num(s, "pos"));
    soldier::UITeamSoldier* cell = widgets_.cell(holder);
    if (!cell) continue;
    show(holder, true);
    const Record mine = ownSoldier(getApp(), soldier::num(s, "tmplId"));
    const double star = mine ? soldier::num(core::Value(mine), "star") : 0;
    const core::Value heroValue = hero ? core::Value(hero) : core::Value();
    cell->Update(s, cap, false, core::Value(star), heroValue);
    // True when the player's own soldier of this kind has a higher level than the stack: stack
    // level 3 against own level 5 gives true, equal levels or no own record give false. The hint
    // receives it as its fourth argument.
    const bool all = mine && soldier::num(s, "level") < soldier::num(core::Value(mine), "level");
    if (auto* area = dynamic_cast<engine::ui::Widget*>(cell->GetTouchNode())) {
      area->setTouchEnabled(true);
      area->addClickEventListener([cell, s, all, heroValue](engine::ui::Widget*) {
        // Stops the cell's running animation before the hint opens over it.
        cell->StopAnimation();
        const core::Value a[] = {s, core::Value(false), core::Value(true), core::Value(all), heroValue};
        TeamWidgets::hintRight(*cell, core::Args(a, 5));
      });
    }
  }
  const double power = teamFightPower(getApp(), *selectTeamId);
  setPower(bound(*own, "labelFightPower"), power);
  // The forecast compares with the first enemy team, the one drawn on the other side; without
  // enemies its power counts as 0.
  const double enemyPower = enemies_.empty() ? 0 : number(enemies_.front(), "fightPower");
  const Forecast f = forecast(powerRatio(power, enemyPower));
  app::nodebits::setText(bound(*this, "labelDifficulty"), f.text);
  // Kept for doCombat, which asks for confirmation when the forecast carries a warning.
  alertDesc_ = f.warning;
}

void UISinglePrepare::drawEnemyTeam() {
  engine::Node* side = teamNode(2);
  if (!side || enemies_.empty()) return;
  const core::Value& enemy = enemies_.front();
  widgets_.head(bound(*side, "nodeHero"), heroDisplay(enemy));
  // A player's team shows its real state against its hero's command.
  std::optional<double> cap;
  // A teamId above 0 marks a team with a record, measured against its hero's command. For other
  // teams cap stays empty and each stack is measured against its own count.
  if (const core::Value teamId = field(enemy, "teamId"); teamId.isNumber() && teamId.asNumber() > 0) {
    const Record team = record(getApp(), "team", teamId.asNumber());
    const Record hero = team ? heroOfTeam(getApp(), core::Value(team)) : nullptr;
    cap = heroCommand(getApp(), hero ? core::Value(hero) : core::Value());
  }
  const std::vector<core::Value> stacks = listOf(field(enemy, "soldiers"));
  for (int i = 1; i <= kMaxSlots; ++i) {
    engine::Node* holder = bound(*side, "nodeSoldier", i);
    // Enemy stacks fill the holders in list order, not by position: three stacks use holders 1 to
    // 3, and 4 and 5 are hidden.
    const bool has = static_cast<std::size_t>(i) <= stacks.size();
    show(holder, has);
    if (!has) continue;
    soldier::UITeamSoldier* cell = widgets_.cell(holder);
    if (!cell) continue;
    const core::Value& info = stacks[static_cast<std::size_t>(i - 1)];
    const core::Value s = stackOf(info);
    cell->Update(s, cap.value_or(number(info, "count")), true, core::Value(number(s, "star")), core::Value());
    const bool monster = field(field(info, "info"), "isMonster").truthy();
    if (auto* area = dynamic_cast<engine::ui::Widget*>(cell->GetTouchNode())) {
      area->setTouchEnabled(true);
      area->addClickEventListener([cell, s, monster](engine::ui::Widget*) {
        // The monster flag comes from the stack's inner info; unlike on the own side, no hero is
        // passed to the hint.
        const core::Value a[] = {s, core::Value(monster), core::Value(true), core::Value(false)};
        TeamWidgets::hintRight(*cell, core::Args(a, 4));
      });
    }
  }
  setPower(bound(*side, "labelFightPower"), number(enemy, "fightPower"));
}

// Runs the checks in a fixed order, so the player sees the first reason that stops the fight, and
// then hands the team over. The scene changes later, when the manager reports success.
void UISinglePrepare::doCombat() {
  if (!checkCosts(getApp(), costs_)) return;
  if (!selectTeamId) return toast(kNoTeamChosen);
  if (!chosen_.isTable()) return toast(kNoSoldiers);
  const Record team = record(getApp(), "team", *selectTeamId);
  if (team && !isIdle(core::Value(team))) return toast(kTeamBusy);
  // The confirmation sets haveAlert_ and runs the method again from the top, so costs and team
  // state are checked once more after the wait. The flag keeps the second pass from asking again.
  // Without an alert service the fight does not start.
  if (alertDesc_ && !haveAlert_) {
    if (!app::hasService<app::Alerts>()) return;
    app::alerts().confirm(*alertDesc_, app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] {
                                                                    haveAlert_ = true;
                                                                    doCombat();
                                                                  })));
    return;
  }
  // Runs before the manager's field is tested, so a field prepared by this callback is already
  // seen below.
  if (onEnter_.isCallable()) onEnter_.asCallable().call({});
  combat::CombatManager* mgr = getApp().manager<combat::CombatManager>().get();
  if (!mgr) return;
  mgr->callback = onExit_;
  if (!mgr->field) return;
  // Remembered once manager and field are there, so an attempt stopped earlier does not change the
  // team offered next time.
  lastTeamId = selectTeamId;
  engine::ui::Button* button = app::nodebits::boundButton(*this, "btnCombat");
  std::function<void()> onFail =
      app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] {
                                   if (engine::ui::Button* b = app::nodebits::boundButton(*this, "btnCombat"))
                                     b->setEnabled(true);
                                 }));
  const double teamId = *selectTeamId;
  // The battle data is fetched afresh for the upload instead of using chosen_. Success leads to
  // the combat scene; failure keeps the view open and enables the button again.
  mgr->CombatSetAtkArmy({teamInfoOf(getApp(), teamId)}, [onFail](bool ok) {
    if (ok)
      app::TransitionUtil::TransitionScene(kDoor, kCombatScene);
    else
      onFail();
  });
  mgr->CacheBattleTeam({teamInfoOf(getApp(), teamId)}, enemies_);
  // Blocks a second start while the upload is running; onFail is the way back.
  if (button) button->setEnabled(false);
}

// Gives up the prepared fight before the view goes away. The close button and the secondary view's
// own callback both come through here.
void UISinglePrepare::doClose() {
  giveUpCurrent(getApp());
  app::SecondaryView::CloseSecondaryView(parent_ ? parent_ : getParent(), this);
}

void UISinglePrepare::changeTeam() {
  std::vector<core::Value> candidates;
  for (const Record& t : teamsByPos(getApp())) {
    const double id = soldier::num(core::Value(t), "dataId");
    // Offers idle teams other than the selected one; with nothing selected, each idle team
    // qualifies.
    if ((!selectTeamId || id != *selectTeamId) && isIdle(core::Value(t))) candidates.push_back(core::Value(id));
  }
  if (candidates.empty()) return toast(kNoIdleTeam);
  core::Value pick(app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                                // The picker answers with a team id, and the normal
                                                // selection and redraw follow.
                                                selectTeam(core::arg(a, 0).numberOr(0));
                                                _update();
                                                return core::Value();
                                              }),
                                              true));
  const core::Value a[] = {core::Value(core::Ref<core::HostObject>(this)), listValue(candidates), pick};
  getApp().createView(kPickerView, core::Args(a, 3));
}

void UISinglePrepare::addSoldier() {
  if (!selectTeamId) return;
  const Record team = record(getApp(), "team", *selectTeamId);
  auto* teams = getApp().managerIfAny<team::TeamManager>().get();
  if (!team || !teams) return;
  // The callback handles just the animation; the new stacks are redrawn by the teamsoldier
  // listener set up in onCreate.
  core::Value done(app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args) {
                                                CheckSoldierAnimation();
                                                return core::Value();
                                              })));
  teams->DoTeamAutoAdd({team}, done);
}

void UISinglePrepare::contrast() {
  if (!chosen_.isTable() || !app::hasService<app::SceneViews>()) return;
  // The single own team is wrapped in a list, so both sides reach the view in the same form.
  const core::Value a[] = {listValue({chosen_}), listValue(enemies_)};
  app::sceneViews().open(kContrastView, core::Args(a, 2));
}

// Goes through the cells from slot 1 and stops at the first one that reports true, so later cells
// are not asked.
void UISinglePrepare::CheckSoldierAnimation() {
  engine::Node* own = teamNode(1);
  if (!own) return;
  for (int i = 1; i <= kMaxSlots; ++i)
    if (soldier::UITeamSoldier* cell = widgets_.made(bound(*own, "nodeSoldier", i));
        cell && cell->CheckNotFullAnimation())
      return;
}

void UISinglePrepare::StopSoldierAnimation() {
  engine::Node* own = teamNode(1);
  if (!own) return;
  // Does not stop early, because the animated cell can sit in any slot.
  for (int i = 1; i <= kMaxSlots; ++i)
    if (soldier::UITeamSoldier* cell = widgets_.made(bound(*own, "nodeSoldier", i))) cell->StopAnimation();
}

void registerUISinglePrepare() { app::registerView<UISinglePrepare>(UISinglePrepare::kViewName); }

}  // namespace combatprepare
