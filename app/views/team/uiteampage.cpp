/*
 * Draws one team's page from two sources: the team record, hero and status come from the player
 * data mirror, while the stacks and the reserve come from a working copy. ResetTempData rebuilds
 * that copy before each redraw unless edits are outstanding. UpdateTeam draws the hero, slots,
 * locks, power and status, and onUpdate sorts the reserve and cuts it into pages. Both create
 * their child views on first use, so onCreate has to run them before it hooks up touches. Later
 * changes of the player data arrive through the listeners and run the same two redraws.
 */
#include "app/views/team/uiteampage.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/swapdata.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/teammgr.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

using app::nodebits::bound;
using app::nodebits::show;
using soldier::num;

namespace {

// Builds the table form that UITeamSoldier::Update takes; onSlotTouch reads the same four field
// names back when a stack is dragged off the team.
core::Value stackValue(const StackEntry& e) {
  return core::Value(core::Table::map({{core::Value("pos"), core::Value(e.pos)},
                                       {core::Value("tmplId"), core::Value(e.tmplId)},
                                       {core::Value("level"), core::Value(e.level)},
                                       {core::Value("amount"), core::Value(e.amount)}}));
}

core::Value reserveValue(const ReserveEntry& e) {
  return core::Value(core::Table::map({{core::Value("tmplId"), core::Value(e.tmplId)},
                                       {core::Value("level"), core::Value(e.level)},
                                       {core::Value("amount"), core::Value(e.amount)}}));
}

// A question of the city model, 0 without that model.
template <class Ask>
double cityNumber(app::MyApp& app, Ask ask) {
  core::Ref<city::CityMgr> city = app.managerIfAny<city::CityMgr>();
  return city ? static_cast<double>(ask(*city)) : 0;
}

}  // namespace

// One key serves both sides: the reserve map is filled under it, and a team stack finds its
// matching reserve through it. Since the level is part of the key, two levels of one template are
// separate entries.
std::string reserveKey(double tmplId, double level) {
  return core::formatNumber(tmplId) + "_" + core::formatNumber(level);
}

UITeamPage::~UITeamPage() = default;

// Slots count from 1 while the array counts from 0. The result is null for a slot out of range,
// such as the 0 that means "no slot" in the drag code, and for a slot whose widget has not been
// created, so callers test it.
UITeamSoldier* UITeamPage::slotWidget(int slot) const {
  return slot >= 1 && slot <= kSlots ? slots_[static_cast<std::size_t>(slot - 1)].get() : nullptr;
}

// The order matters: UpdateTeam creates the slot widgets and onUpdate the reserve list, and
// registerTouch attaches listeners to just the widgets that exist when it runs.
void UITeamPage::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  for (int i = 1; i <= kSlots; ++i) {
    engine::Node* hl = bound(*this, "imageHighlight", i);
    if (!hl) continue;
    // The pulse repeats without end, a cycle of 0.5 + 0.2 + 0.5 + 0.2 = 1.4 seconds, so the drag
    // code has nothing to start or stop and just switches visibility.
    hl->setVisible(false);
    using namespace engine;
    hl->runAction(RepeatForever::create(Sequence::create(
        {FadeTo::create(0.5f, 128), DelayTime::create(0.2f), FadeTo::create(0.5f, 255), DelayTime::create(0.2f)})));
  }
  m_nTeamIdx = core::wholeOr<int>(core::arg(args, 0), 1);
  // A change of "teamsoldier" is in both lists and so runs both redraws, whereas "homesoldier"
  // alone redraws the reserve and leaves the slots as they are.
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"teamsoldier", "homesoldier"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"team", "teamsoldier", "wararmy"},
                                        [this](const core::Value&, const core::Value&) { UpdateTeam(); });
  UpdateTeam();
  onUpdate();
  registerTouch();
}

// Looks the team up by its position, not its id, on each call. The result is nil while no team
// stands at that position, and the callers handle that case.
core::Value UITeamPage::team() {
  auto filter = core::Table::make();
  filter->set("pos", core::Value(static_cast<double>(m_nTeamIdx)));
  return core::Value(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("team", filter.get()));
}

core::Value UITeamPage::heroOf(const core::Value& t) {
  if (t.isNil()) return {};
  return core::Value(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", num(t, "heroId")));
}

// The number of soldiers one slot can hold, taken from the hero's attributes at its present star
// and level. It is 0 without a team, a hero or the hero model.
double UITeamPage::soldierCap(const core::Value& t) {
  const core::Value hero = heroOf(t);
  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  if (hero.isNil() || !heroes) return 0;
  return num(core::Value(heroes->GetHeroAttrs(num(hero, "dataId"), num(hero, "tmplId"), num(hero, "star"),
                                              num(hero, "level"), true)),
             "soldiers");
}

int UITeamPage::rootStatus() {
  const core::Value t = team();
  // A status that is not a whole int is no known state, and not idle.
  return t.isNil() ? 0 : LogicGlobalDef::RootStatus(num(t, "status")).value_or(LogicGlobalDef::kRootMask);
}

// The pulse stops first because the slot widgets are reused for the next team. The copy holds all
// teams, so the new one can be drawn even while edits of the previous one await their replies.
void UITeamPage::SetTeamIndex(int idx) {
  StopSoldierAnimation();
  m_nTeamIdx = idx;
  UpdateTeam();
  onUpdate();
}

void UITeamPage::ResetTempData() {
  // The mirror may not yet contain the outstanding edits, so a rebuild now would make them vanish
  // from the screen until their replies come.
  if (LockData > 0) {
    core::printInfo("team page: %d edits outstanding, the working copy stays", LockData);
    return;
  }
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  tempTeamSoldiers_.clear();
  for (const auto& t : soldier::sortedRecords(data, "team")) {
    // Stacks are filed under the team's position, which is what m_nTeamIdx holds, though the
    // records link to the team by its dataId. A team without soldiers still gets an empty map, so
    // a lookup finds it.
    auto& slots = tempTeamSoldiers_[core::wholeOr<int>(t->member("pos"), 0)];
    slots.clear();
    for (const auto& s : soldier::sortedRecords(data, "teamsoldier", "teamId", t->member("dataId").numberOr(0))) {
      const core::Value r(s);
      slots[core::wholeOr(num(r, "pos"), 0)] = {num(r, "pos"), num(r, "tmplId"), num(r, "level"), num(r, "amount")};
    }
  }
  tempHomeSoldiers_.clear();
  for (const auto& h : soldier::sortedRecords(data, "homesoldier")) {
    const core::Value r(h);
    tempHomeSoldiers_[reserveKey(num(r, "tmplId"), num(r, "level"))] = {num(r, "tmplId"), num(r, "level"),
                                                                        num(r, "amount")};
  }
}

// Redraws what belongs to the current team. It can run at any time: views are created once and
// then updated, and parts the layout lacks are skipped.
void UITeamPage::UpdateTeam() {
  ResetTempData();
  const core::Value t = team();
  const core::Value hero = heroOf(t);
  if (!nodeTeamHero_)
    if (engine::Node* holder = bound(*this, "nodeHero")) {
      nodeTeamHero_ = getApp().createView("hero.uiherohead");
      holder->addChild(nodeTeamHero_);
    }
  // A nil hero is passed on too, together with the hero.isNil() flag, so the head is also redrawn
  // when the team has no hero. The tap leads to SwitchHero in either case.
  if (nodeTeamHero_) {
    core::Value tap(core::function([this](core::Args) {
      SwitchHero();
      return core::Value();
    }));
    nodeTeamHero_->invoke("Update", hero, tap, false, true, hero.isNil(), false, false);
  }
  const double cap = soldierCap(t);
  const auto copy = tempTeamSoldiers_.find(m_nTeamIdx);
  int n = 0;
  for (int i = 1; i <= kSlots; ++i) {
    auto& w = slots_[static_cast<std::size_t>(i - 1)];
    if (!w)
      if (engine::Node* holder = bound(*this, "nodeSoldier", i)) {
        w = core::Ref<UITeamSoldier>(dynamic_cast<UITeamSoldier*>(getApp().createView(UITeamSoldier::kViewName).get()));
        holder->addChild(w);
      }
    if (!w) continue;
    const StackEntry* e = nullptr;
    if (copy != tempTeamSoldiers_.end())
      if (auto it = copy->second.find(i); it != copy->second.end()) e = &it->second;
    // A slot without a stack keeps its widget and merely hides it. The lock loop below reads this
    // visibility to tell filled slots from empty ones, so it must run after this loop.
    w->setVisible(e != nullptr);
    if (e) {
      w->Update(stackValue(*e), cap, false, hero);
      ++n;
    }
  }
  core::Ref<soldier::SoldierManager> sm = getApp().managerIfAny<soldier::SoldierManager>();
  const double power = t.isNil() || !sm ? 0 : sm->GetTeamFightPower(num(t, "dataId"));

  // The first empty slots up to the slot limit are open; later ones show
  // the troops level at which the team could hold that many kinds.
  const int open = core::clampWhole(cityNumber(getApp(), [](city::CityMgr& c) { return c.GetTeamSoldierTmplLimit(); }),
                                    0, {0, kSlots}) -
                   n;
  int k = 0;
  for (int i = 1; i <= kSlots; ++i) {
    engine::Node* lock = bound(*this, "imgLock", i);
    if (!lock) continue;
    const bool filled = slotWidget(i) && slotWidget(i)->isVisible();
    if (filled) {
      lock->setVisible(false);
      continue;
    }
    ++k;
    // k numbers the empty slots from left to right. With a limit of 4 and stacks in slots 1 and 2,
    // n is 2 and open is 2: slots 3 and 4 (k = 1, 2) are open, and slot 5 (k = 3) is locked and
    // asks for the level that allows n + k = 5 kinds.
    lock->setVisible(k > open);
    if (k > open) {
      const core::Value lv[] = {
          core::Value(cityNumber(getApp(), [&](city::CityMgr& c) { return c.GetTeamSoldierTmplLimitLv(n + k); }))};
      app::ViewUtil::SetLocalString(app::ViewUtil::BoundNode(*lock, "lbLock"), core::Args(lv, 1));
    }
  }

  // At a power of 0 the second argument becomes the bracketed "no soldiers" text; otherwise it is
  // empty.
  const core::Value powerArgs[] = {
      core::Value(power), core::Value(power > 0 ? std::string() : "(" + app::Localization::GetDescText(kNoPower) + ")"),
      core::Value(std::string())};
  engine::Node* powerLabel = bound(*this, "lbTeamFightPower");
  if (powerLabel) app::ViewUtil::SetLocalString(powerLabel, core::Args(powerArgs, 3));
  const core::Value noName[] = {core::Value(std::string())};
  if (engine::Node* name = bound(*this, "lbTeamPlayerName")) app::ViewUtil::SetLocalString(name, core::Args(noName, 1));
  // Runs after the labels have their new text, since that changes their width. Hidden children are
  // left out so that they take no room in the centred row.
  if (powerLabel && powerLabel->getParent()) {
    std::vector<engine::Node*> row;
    for (const auto& c : powerLabel->getParent()->getChildren())
      if (c->isVisible()) row.push_back(c.get());
    app::ViewUtil::CenterWithParent(row);
  }
  drawStatus(t, hero);
  // During onCreate the list does not exist at this point; the page callback set in onUpdate then
  // tells it the team.
  if (viewHomeSoldier_) viewHomeSoldier_->SwitchTeam(t);
}

// Redraws the reserve list from the working copy, staying on the page the player had open where
// that page still exists.
void UITeamPage::onUpdate() {
  ResetTempData();
  const core::Value t = team();
  std::vector<ReserveEntry> entries;
  for (const auto& [key, e] : tempHomeSoldiers_) entries.push_back(e);
  // The map is ordered by its text keys, where "10_1" comes before "2_1", so the entries are
  // sorted by number here: higher levels first, then lower templates.
  std::sort(entries.begin(), entries.end(), [](const ReserveEntry& a, const ReserveEntry& b) {
    if (a.level != b.level) return a.level > b.level;
    return a.tmplId < b.tmplId;
  });
  std::vector<core::Value> pages;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // Places within a page count from 1. The entry with index kPerPage opens the second page at
    // place 1.
    if (k % UIHomeSoldierList::kPerPage == 0) pages.emplace_back(core::Table::make());
    pages.back().asTable().set(static_cast<double>(k % UIHomeSoldierList::kPerPage + 1), reserveValue(entries[k]));
  }
  // An empty reserve still yields one blank page, because pages.front() and the page swap below
  // need one.
  if (pages.empty()) pages.emplace_back(core::Table::make());
  const int count = static_cast<int>(pages.size());
  // 0 means that no page has been shown yet. When the reserve shrinks, the page number follows it:
  // from page 3 with 2 pages left, page 2 is shown.
  const int show = homeSoldierPage_ == 0 ? 1 : std::min(homeSoldierPage_, count);
  if (!viewHomeSoldier_) {
    const core::Value first[] = {pages.front()};
    viewHomeSoldier_ = core::Ref<UIHomeSoldierList>(dynamic_cast<UIHomeSoldierList*>(
        getApp().createView(UIHomeSoldierList::kViewName, core::Args(first, 1)).get()));
    if (engine::Node* holder = bound(*this, "nodeSelectList")) holder->addChild(viewHomeSoldier_);
  }
  // The callback stores the page index for the next redraw. It asks for the team again instead of
  // keeping t, because it can run after the team was switched.
  app::ViewUtil::SetSwapDataAction(
      *viewHomeSoldier_, pages, show,
      [this](const core::Value& page, int idx) {
        homeSoldierPage_ = idx;
        const core::Value cur = team();
        viewHomeSoldier_->Update(page, heroOf(cur));
        viewHomeSoldier_->SwitchTeam(cur);
      },
      true);
}

// Opens the team creation view for the current position. Without a team it passes nil and the
// position, so an empty position can be given a hero; a team whose status is not 0 is refused with
// a message.
void UITeamPage::SwitchHero() {
  const core::Value t = team();
  if (!t.isNil() && num(t, "status") != 0) {
    app::toasts().show(app::Localization::GetDescText(kBusy), false);
    return;
  }
  const core::Value args[] = {t, core::Value(static_cast<double>(m_nTeamIdx))};
  if (app::hasService<app::SceneViews>()) app::sceneViews().open("team.uiteamcreate", core::Args(args, 2));
}

void registerUITeamPage() { app::registerView<UITeamPage>(UITeamPage::kViewName); }

}  // namespace team
