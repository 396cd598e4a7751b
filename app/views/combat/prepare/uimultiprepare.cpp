/*
 * Runs the dialog in which the player arranges teams in slots against the enemy's and enters the
 * battle. onCreate reads the arguments, fills the slots, measures their areas and draws the enemy
 * side; after that _update redraws the own side from m_tSelList on each edit and on changes of the
 * team records. Nodes, ids, homes and areas share an index counting from 1: a drag swaps nodes and
 * ids together, while homes_ and rects_ stay put. _update also decides whether entry is open, and
 * enter hands the teams to the caller's callback.
 */
#include "app/views/combat/prepare/uimultiprepare.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/prepare/prepareutil.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/action_interval.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatprepare {

namespace {

using app::nodebits::bound;
using app::nodebits::show;
using combat::records::field;
using combat::records::listOf;
using combat::records::number;

// Local z order of a slot while it is dragged over its neighbours; touchEnded sets it back to 0.
constexpr int kRaised = 10;

// The world box of a cell's touch area.
engine::Rect worldBoxOf(soldier::UITeamSoldier& cell) {
  engine::Node* area = cell.GetTouchNode();
  if (!area) area = &cell;
  const engine::Size s = area->getContentSize();
  // Opposite corners are sorted by min and abs, so the size stays positive even under a mirrored
  // parent: (300, 80) and (200, 20) give origin (200, 20) and size 100 by 60.
  const engine::Vec2 a = area->convertToWorldSpace({0, 0});
  const engine::Vec2 b = area->convertToWorldSpace({s.width, s.height});
  return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace

void UIMultiPrepare::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = core::arg(args, 0).isHost() ? dynamic_cast<engine::Node*>(&core::arg(args, 0).asHost()) : nullptr;
  enemies_ = listOf(core::arg(args, 2));
  costs_ = listOf(core::arg(args, 3));
  onEnter_ = core::arg(args, 4);
  war_ = core::arg(args, 6).truthy();
  root_ = bound(*this, "ndRoot");

  // A player has at most three teams; any more wait outside the slots.
  const std::vector<Record> teams = teamsByPos(getApp());
  // Slots count from 1 and teams from 0, hence at - 1. With two teams, slots 1 and 2 get ids; an
  // empty optional stands for a free slot throughout.
  for (int i = 1; i <= kSlots; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (at <= teams.size()) m_tSelList[at] = soldier::num(core::Value(teams[at - 1]), "dataId");
    slotNodes_[at] = bound(*this, "leftNode", i);
    if (engine::Node* slot = slotNodes_[at]) {
      homes_[at] = slot->getPosition();
      engine::Node* bg = bound(*slot, "slotBg");
      const engine::Size s = bg ? bg->getContentSize() : engine::Size{};
      const engine::Vec2 o = bg ? bg->getPosition() : engine::Vec2{};
      // In the space of ndRoot, where the touches are taken.
      engine::Node* space = slot->getParent();
      // The area is that of the background, shifted by its place in the slot: a home of (100, 50)
      // and a 200 by 300 background at (10, 0) give corners (110, 50) and (310, 350) before the
      // change of space.
      engine::Vec2 a = homes_[at] + o;
      engine::Vec2 b = a + engine::Vec2(s.width, s.height);
      if (root_ && space) {
        a = root_->convertToNodeSpace(space->convertToWorldSpace(a));
        b = root_->convertToNodeSpace(space->convertToWorldSpace(b));
      }
      rects_[at] = engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
      show(bound(*slot, "imgSel"), false);
    }
  }
  show(bound(*this, "lbClone"), war_);
  if (auto* help = dynamic_cast<engine::ui::Widget*>(bound(*this, "btHelp")))
    app::BaseUtil::SetHintString(help, std::string(kHelp1) + "\n" + kHelp2 + "\n" + kHelp3, help, app::HintBase::UP);

  double enemyTotal = 0;
  for (int i = 1; i <= kSlots; ++i)
    enemyTotal += UpdateTeamInfo(
        i, static_cast<std::size_t>(i) <= enemies_.size() ? enemies_[static_cast<std::size_t>(i - 1)] : core::Value());
  setPower(bound(*this, "lbFightPowerRight"), enemyTotal);

  app::nodebits::onClick(app::nodebits::boundButton(*this, "btClose"), [this] { close(); });
  if (engine::Node* holder = bound(*this, "nodeCost")) buildCostRow(getApp(), *holder, costs_);
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnCombat"), [this] { enter(); });
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnAddSoldier"), [this] { addSoldier(); });
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnContrast"), [this] {
    if (built_.empty() || enemies_.empty() || !app::hasService<app::SceneViews>()) return;
    const core::Value a[] = {listValue(built_), listValue(enemies_)};
    app::sceneViews().open(kContrastView, core::Args(a, 2));
  });
  if (auto* w = dynamic_cast<engine::ui::Widget*>(root_)) {
    // The root takes the touches for all slots, so a drag can leave the slot it began in. The
    // touch methods use root_ untested, since this listener exists only when it is set.
    w->setTouchEnabled(true);
    w->addTouchEventListener([this](engine::ui::Widget* sender, engine::ui::TouchEventType type) {
      using T = engine::ui::TouchEventType;
      auto local = [this](engine::Vec2 p) { return root_->convertToNodeSpace(p); };
      if (type == T::Began) touchBegan(local(sender->getTouchBeganPosition()));
      if (type == T::Moved) touchMoved(local(sender->getTouchMovePosition()));
      if (type == T::Ended) touchEnded(local(sender->getTouchEndPosition()));
      // A cancel takes the last move position.
      if (type == T::Canceled) touchEnded(lastPoint_);
    });
  }
  // The first fill needs slotNodes_ and enemies_ from above; later record changes redraw the whole
  // own side.
  _update();
  app::ViewUtil::ListenPlayerDataChange(this, {"teamsoldier", "team"},
                                        [this](const core::Value&, const core::Value&) { _update(); });
  if (parent_)
    app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this), app::SecondaryView::kDefaultOpacity,
                                          app::SecondaryView::kDefaultZOrder, [this] { close(); });
}

double UIMultiPrepare::UpdateTeam(int slot, const std::optional<double>& teamId) {
  engine::Node* slotNode = slotNodes_[static_cast<std::size_t>(slot)];
  engine::Node* team = slotNode ? bound(*slotNode, "teamNode", 1) : nullptr;
  if (!team) return 0;
  // Hidden first, so that stacks of the team shown before do not linger when the new team has
  // fewer or the slot is free.
  for (int j = 1; j <= kStackSlots; ++j) show(bound(*team, "nodeSoldier", j), false);
  const Record rec = teamId ? record(getApp(), "team", *teamId) : nullptr;
  if (!rec) {
    widgets_.head(bound(*team, "heroHead"), core::Value(), true);
    return 0;
  }
  const Record hero = heroOfTeam(getApp(), core::Value(rec));
  const core::Value heroValue = hero ? core::Value(hero) : core::Value();
  widgets_.head(bound(*team, "heroHead"), heroValue);
  const double cap = heroCommand(getApp(), heroValue);
  // The manager needs no null test here: record found the team through it above.
  for (const Record& stack :
       soldier::sortedRecords(*getApp().manager<playerdata::PlayerDataMgr>(), "teamsoldier", "teamId", *teamId)) {
    const core::Value s(stack);
    // Own stacks sit by their pos, not by list order: a team whose only stack has pos 2 leaves
    // holder 1 hidden.
    engine::Node* holder = bound(*team, "nodeSoldier", soldier::num(s, "pos"));
    soldier::UITeamSoldier* cell = widgets_.cell(holder);
    if (!cell) continue;
    show(holder, true);
    const Record mine = ownSoldier(getApp(), soldier::num(s, "tmplId"));
    cell->Update(s, cap, true, core::Value(mine ? soldier::num(core::Value(mine), "star") : 0), heroValue);
    // The slot's touch handler opens the tooltip.
    if (auto* area = dynamic_cast<engine::ui::Widget*>(cell->GetTouchNode())) area->setTouchEnabled(false);
  }
  return teamFightPower(getApp(), *teamId);
}

double UIMultiPrepare::UpdateTeamInfo(int slot, const core::Value& enemy) {
  engine::Node* side = bound(*this, "rightNode", slot);
  if (!side) return 0;
  for (int j = 1; j <= kStackSlots; ++j) show(bound(*side, "nodeSoldier", j), false);
  engine::Node* headHolder = bound(*side, "heroHead");
  show(headHolder, enemy.isTable());
  if (!enemy.isTable()) return 0;
  const core::Value heroShown = heroDisplay(enemy);
  widgets_.head(headHolder, heroShown);
  // Only an enemy with a numeric playerId gets a cap from its hero. Otherwise it stays 0 and each
  // stack is measured against its own amount: 500 soldiers get a cap of 500, where a hero's 800
  // would give 800.
  double cap = 0;
  if (field(enemy, "playerId").isNumber()) {
    const core::Value h = field(enemy, "heroInfo");
    if (core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>())
      cap =
          number(core::Value(heroes->GetHeroAttrs(std::nullopt, templateId(h), number(h, "star"), number(h, "level"))),
                 "soldiers");
  }
  const std::vector<core::Value> stacks = listOf(field(enemy, "soldiers"));
  for (std::size_t i = 0; i < stacks.size() && i < static_cast<std::size_t>(kStackSlots); ++i) {
    engine::Node* holder = bound(*side, "nodeSoldier", static_cast<double>(i + 1));
    soldier::UITeamSoldier* cell = widgets_.cell(holder);
    if (!cell) continue;
    show(holder, true);
    const core::Value s = stackOf(stacks[i]);
    cell->Update(s, cap > 0 ? cap : number(s, "amount"), true, core::Value(number(s, "star")), core::Value());
    const Record mine = ownSoldier(getApp(), number(s, "tmplId"));
    // True only if the player owns this kind of soldier at a higher level than the enemy's stack;
    // passed on to the tooltip.
    const bool all = mine && soldier::num(core::Value(mine), "level") > number(s, "level");
    if (auto* area = dynamic_cast<engine::ui::Widget*>(cell->GetTouchNode())) {
      area->setTouchEnabled(true);
      area->addClickEventListener([cell, s, all, heroShown](engine::ui::Widget*) {
        const core::Value a[] = {s, core::Value(false), core::Value(true), core::Value(all), heroShown};
        TeamWidgets::hintRight(*cell, core::Args(a, 5));
      });
    }
  }
  core::Ref<soldier::SoldierManager> sm = getApp().managerIfAny<soldier::SoldierManager>();
  return sm ? sm->GetTeamInfoFightPower(enemy) : 0;
}

void UIMultiPrepare::_update() {
  double total = 0;
  int bar = 0;
  int usable = 0;
  // Refilled below in slot order, so the order of the slots becomes the order of the teams in the
  // comparison and in the manager's cache.
  built_.clear();
  for (int i = 1; i <= kSlots; ++i) {
    const auto at = static_cast<std::size_t>(i);
    engine::Node* slot = slotNodes_[at];
    if (!slot) continue;
    slot->setTag(i);
    const std::optional<double>& id = m_tSelList[at];
    const core::Value info = id ? teamInfoOf(getApp(), *id) : core::Value();
    total += UpdateTeam(i, id);
    if (info.isTable()) built_.push_back(info);
    show(bound(*slot, "ndHaveTeam", 1), !id);
    show(bound(*slot, "ndHaveTeam", 2), id.has_value());
    engine::Node* disable = bound(*slot, "ndDisable");
    show(disable, id.has_value());
    if (id) {
      show(bound(*slot, "lyDisableReason", 1), false);
      show(bound(*slot, "lyDisableReason", 2), false);
      const Record rec = record(getApp(), "team", *id);
      // bar holds the gravest finding over the slots: 1 for a team without battle info, such as
      // one with no soldiers, 2 for a busy one. max keeps a later 1 from replacing a 2. In war
      // mode a busy team counts as usable.
      if (!info.isTable()) {
        show(bound(*slot, "lyDisableReason", 1), true);
        bar = std::max(bar, 1);
      } else if (rec && !isIdle(core::Value(rec)) && !war_) {
        show(bound(*slot, "lyDisableReason", 2), true);
        bar = 2;
      } else {
        ++usable;
      }
    }
    engine::Node* filled = bound(*slot, "ndHaveTeam", 2);
    // The listener keeps the node and looks its number up at the click, since a drag moves nodes
    // between numbers.
    app::nodebits::onClick(filled ? app::nodebits::boundButton(*filled, "btDel") : nullptr, [this, slot] {
      for (int j = 1; j <= kSlots; ++j)
        if (slotNodes_[static_cast<std::size_t>(j)] == slot) removeFromSlot(j);
    });
  }
  setPower(bound(*this, "lbFightPowerLeft"), total);
  for (int i = 1; i <= kSlots; ++i) show(bound(*this, "lbGray", i), false);
  // A busy team (2) goes before one without soldiers (1), then comes 3 for fewer than two usable
  // teams; 0 opens the entry. Two usable teams and a free slot give 0, one usable team alone gives
  // 3, and two usable teams beside a busy one still give 2, so a single barred team blocks the
  // entry.
  reason_ = bar == 2 ? 2 : bar == 1 ? 1 : usable < 2 ? 3 : 0;
  if (reason_) show(bound(*this, "lbGray", reason_), true);
  if (engine::ui::Button* combat = app::nodebits::boundButton(*this, "btnCombat")) {
    app::ColorUtil::GrayNode(*combat, reason_ != 0);
    combat->setEnabled(reason_ == 0);
  }
  show(bound(*this, "nodeCost"), reason_ == 0 && !war_);
  const bool compare = !built_.empty() && !enemies_.empty();
  if (engine::ui::Button* contrast = app::nodebits::boundButton(*this, "btnContrast")) {
    contrast->setBright(compare);
    contrast->setEnabled(compare);
  }
  if (compare)
    if (combat::CombatManager* mgr = getApp().manager<combat::CombatManager>().get())
      mgr->CacheBattleTeam(built_, enemies_);
}

void UIMultiPrepare::removeFromSlot(int slot) {
  m_tSelList[static_cast<std::size_t>(slot)].reset();
  _update();
}

void UIMultiPrepare::enter() {
  // Costs come first, and a refusal shows its own hint. The team infos are then read afresh, not
  // taken from built_.
  if (!checkCosts(getApp(), costs_)) return;
  std::vector<core::Value> teamArray;
  for (int i = 1; i <= kSlots; ++i)
    if (const std::optional<double>& id = m_tSelList[static_cast<std::size_t>(i)])
      if (core::Value info = teamInfoOf(getApp(), *id); info.isTable()) teamArray.push_back(info);
  if (teamArray.empty()) return toast(kNoTeamChosen);
  if (!onEnter_.isCallable()) return;
  // The caller holds the button while the teams upload, and gives it back
  // on a refusal: one setter for the view's life, called any number of times.
  if (setEnterEnabled_.isNil()) {
    core::Ref<core::Callable> set = core::function([this](core::Args a) {
      if (engine::ui::Button* b = app::nodebits::boundButton(*this, "btnCombat"))
        b->setEnabled(core::arg(a, 0).truthy());
      return core::Value();
    });
    setEnterEnabled_ = core::Value(app::ViewUtil::SafeAckFunc(this, std::move(set), true));
  }
  // enter itself neither starts the battle nor closes the dialog; that is left to the callback.
  onEnter_.asCallable().invoke(listValue(teamArray), setEnterEnabled_);
}

void UIMultiPrepare::close() {
  // The result is ignored, as the dialog closes with or without a current battle to give up.
  giveUpCurrent(getApp());
  app::SecondaryView::CloseSecondaryView(parent_ ? parent_ : getParent(), this);
}

void UIMultiPrepare::addSoldier() {
  std::vector<Record> teams;
  for (int i = 1; i <= kSlots; ++i)
    if (const std::optional<double>& id = m_tSelList[static_cast<std::size_t>(i)])
      if (Record rec = record(getApp(), "team", *id)) teams.push_back(rec);
  auto* mgr = getApp().managerIfAny<team::TeamManager>().get();
  if (teams.empty() || !mgr) return;
  // Nothing is redrawn here: the record listener from onCreate runs _update when the soldiers
  // change.
  mgr->DoTeamAutoAdd(teams);
}

void UIMultiPrepare::_addTeam(int slot) {
  std::vector<core::Value> candidates;
  for (const Record& t : teamsByPos(getApp())) {
    const double id = soldier::num(core::Value(t), "dataId");
    // A free slot hides no team, because an empty optional equals no number.
    const bool placed = std::any_of(m_tSelList.begin(), m_tSelList.end(), [id](const auto& s) { return s == id; });
    if (!placed && isIdle(core::Value(t))) candidates.push_back(core::Value(id));
  }
  if (candidates.empty()) return toast(kNoIdleTeam);
  core::Value pick(app::ViewUtil::SafeAckFunc(this, core::function([this, slot](core::Args a) {
                                                m_tSelList[static_cast<std::size_t>(slot)] =
                                                    core::arg(a, 0).numberOr(0);
                                                _update();
                                                return core::Value();
                                              }),
                                              true));
  const core::Value a[] = {core::Value(core::Ref<core::HostObject>(this)), listValue(candidates), pick};
  getApp().createView(kPickerView, core::Args(a, 3));
}

engine::Node* UIMultiPrepare::holderAt(int slot, engine::Vec2 p) {
  engine::Node* slotNode = slotNodes_[static_cast<std::size_t>(slot)];
  engine::Node* team = slotNode ? bound(*slotNode, "teamNode", 1) : nullptr;
  if (!team) return nullptr;
  // Moved to world space to match worldBoxOf. Hidden holders are skipped below because they may
  // still have a cell from an earlier team.
  const engine::Vec2 world = root_->convertToWorldSpace(p);
  for (int j = 1; j <= kStackSlots; ++j) {
    engine::Node* holder = bound(*team, "nodeSoldier", j);
    soldier::UITeamSoldier* cell = widgets_.made(holder);
    if (holder && holder->isVisible() && cell && worldBoxOf(*cell).contains(world)) return holder;
  }
  return nullptr;
}

// Marks the slots whose fixed area contains the point, unmarks the others and returns the number,
// or 0 outside them all. Where areas overlap, the highest number wins.
int UIMultiPrepare::_checkPosIndexSel(engine::Vec2 p) {
  int last = 0;
  for (int i = 1; i <= kSlots; ++i) {
    const bool in = rects_[static_cast<std::size_t>(i)].contains(p);
    if (in) last = i;
    if (engine::Node* slot = slotNodes_[static_cast<std::size_t>(i)]) show(bound(*slot, "imgSel"), in);
  }
  return last;
}

void UIMultiPrepare::touchBegan(engine::Vec2 p) {
  pressPoint_ = lastPoint_ = p;
  for (int i = 1; i <= kSlots; ++i) {
    if (!rects_[static_cast<std::size_t>(i)].contains(p)) continue;
    // A press either drags a filled slot or taps a free one, so it sets only one of dragged_ and
    // pressEmpty_. The soldier under the finger is noted now, because the node may have moved by
    // the release.
    if (m_tSelList[static_cast<std::size_t>(i)]) {
      dragged_ = i;
      pressHolder_ = holderAt(i, p);
      slotNodes_[static_cast<std::size_t>(i)]->setLocalZOrder(kRaised);
      _checkPosIndexSel(p);
    } else {
      pressEmpty_ = i;
    }
    return;
  }
}

void UIMultiPrepare::touchMoved(engine::Vec2 p) {
  lastPoint_ = p;
  if (!dragged_) return;
  const auto at = static_cast<std::size_t>(dragged_);
  // Only y follows the finger. The offset is taken from the press point and the home, so
  // successive events do not add up: home 200, press at 150 and finger at 90 give 200 + (90 - 150)
  // = 140.
  slotNodes_[at]->setPosition({slotNodes_[at]->getPosition().x, homes_[at].y + (p.y - pressPoint_.y)});
  _checkPosIndexSel(p);
}

void UIMultiPrepare::touchEnded(engine::Vec2 p) {
  if (dragged_) {
    const int target = _checkPosIndexSel(p);
    const auto from = static_cast<std::size_t>(dragged_);
    // Fetched before the swap: afterwards slotNodes_[from] is the other node, and the z order of
    // the wrong one would be reset.
    engine::Node* moved = slotNodes_[from];
    if (target && target != dragged_) {
      const auto to = static_cast<std::size_t>(target);
      // Node and id swap together, so a team stays on the node that shows it and only the places
      // change. Dropping slot 1 on slot 3 puts the node of 3 under number 1, and the loop below
      // slides both to their new homes.
      std::swap(slotNodes_[from], slotNodes_[to]);
      std::swap(m_tSelList[from], m_tSelList[to]);
    } else if (pressHolder_) {
      // A release in the same slot or outside all slots counts as a tap if the press was on a
      // soldier.
      openSoldierHint(pressHolder_);
    }
    for (int i = 1; i <= kSlots; ++i) {
      const auto at = static_cast<std::size_t>(i);
      engine::Node* slot = slotNodes_[at];
      if (!slot || slot->getPosition() == homes_[at]) continue;
      // A slide from an earlier drag may still be running and would pull the node elsewhere.
      slot->stopAllActions();
      slot->runAction(engine::MoveTo::create(kHomeTime, homes_[at]));
    }
    for (int i = 1; i <= kSlots; ++i)
      if (engine::Node* slot = slotNodes_[static_cast<std::size_t>(i)]) show(bound(*slot, "imgSel"), false);
    if (moved) moved->setLocalZOrder(0);
    dragged_ = 0;
    pressHolder_ = nullptr;
    _update();
    return;
  }
  if (pressEmpty_) {
    // Cleared whether or not the release is still inside, so a press is used up once.
    const int slot = std::exchange(pressEmpty_, 0);
    if (rects_[static_cast<std::size_t>(slot)].contains(p)) _addTeam(slot);
  }
}

void UIMultiPrepare::openSoldierHint(engine::Node* holder) {
  soldier::UITeamSoldier* cell = widgets_.made(holder);
  if (!cell || !app::hasService<app::SceneViews>()) return;
  const core::Value stack = cell->soldierInfo();
  // The hero of the team whose slot holds the cell.
  core::Value hero;
  // Climbs from the holder to the slot node above it and takes the hero of that slot's team; if
  // none is found, hero stays nil. touchEnded calls this only when nothing was swapped, so node
  // and id still match.
  for (int i = 1; i <= kSlots; ++i) {
    engine::Node* slot = slotNodes_[static_cast<std::size_t>(i)];
    for (engine::Node* n = holder; n; n = n->getParent())
      if (n == slot && m_tSelList[static_cast<std::size_t>(i)])
        if (Record team = record(getApp(), "team", *m_tSelList[static_cast<std::size_t>(i)]))
          if (Record h = heroOfTeam(getApp(), core::Value(team))) hero = core::Value(h);
  }
  const engine::Rect box = worldBoxOf(*cell);
  const core::Value a[] = {stack, core::Value(false), core::Value(true), core::Value(false), hero};
  app::sceneViews().showHint(kHintSoldier, core::Args(a, 5), box.minX() + box.size.width / 2,
                             box.minY() + box.size.height / 2, std::nullopt, box.size);
}

void registerUIMultiPrepare() { app::registerView<UIMultiPrepare>(UIMultiPrepare::kViewName); }

}  // namespace combatprepare
