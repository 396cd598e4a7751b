// The upgrade window: state, costs, the taps and the one-second refresh.
// The info lines are in uihallbuilding.cpp.

#include "app/models/cost/costmgr.hpp"
#include "app/views/city/uihallbuilding.hpp"

#include <cmath>
#include <limits>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/city/logicglobaldef.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/city/buildingcard.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "app/views/city/uicity.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;
using app::nodebits::grey;
using app::nodebits::onClick;
using app::nodebits::setText;
using app::nodebits::show;

namespace {

// Runs the upgrade window from opening to closing. onCreate reads the level, the step to the next
// level and any running end time; chooseState turns these into one state, and fillCosts, fillInfo
// and refresh fill the labels from them. A tap on upgrade goes through onUpgrade, which either
// reports a shortfall, starts the step, or offers a way to free a place in the queue; the accepted
// purchases lead back into onUpgrade, so one tap can end in a started upgrade. Requests report
// through callbacks, and close may be reached from several of them.
constexpr int kHighestCurrencyDialog = 6;  // codes up to this one have a lack-of-money view

// Keeps the order of the data, which decides the shortfall that fillCosts reports. A step without
// a cost table gives an empty list, and entries that costOf cannot parse are dropped.
std::vector<cost::Cost> costsOf(const core::Value& step) {
  std::vector<cost::Cost> out;
  const core::Value list = fieldValue(step, "cost");
  if (!list.isTable()) return out;
  for (const core::Value& c : list.asTable().arrayPart())
    if (auto parsed = cost::costOf(c)) out.push_back(*parsed);
  return out;
}

// A number counts as on unless it is 0, so a flag written as 0 reads as off; other kinds go by
// their truthiness.
bool isOn(const core::Value& v) { return v.isNumber() ? v.asNumber() != 0 : v.truthy(); }

}  // namespace

// Slot 2 and level 5 give 2 * 65536 + 5 = 131077. The masks keep the two parts from running into
// each other: a slot above 255 or a level above 65535 loses its higher bits.
double UIHallBuilding::SlotAndLevel(double slot, double level) {
  // Read as 32-bit so the shift stays inside 64 bits.
  const std::int64_t s = core::clampWhole<std::int32_t>(slot, 0), l = core::clampWhole<std::int32_t>(level, 0);
  return static_cast<double>(((s << 16) & 0xff0000) + (l & 0xffff));
}

void UIHallBuilding::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  building_ = core::arg(args, 1);
  posId_ = core::arg(args, 2).numberOr(0);
  id_ = field(building_, "id");
  CityMgr& city = *getApp().manager<city::CityMgr>();
  level_ = city.GetBuildingLevel(id_);
  // The entry under the current level describes the step to the next one. When there is none,
  // step_ is not a table, and that is how the rest of the window recognises the highest level.
  step_ = entry(fieldValue(building_, "upgrade"), level_);
  auto record = buildingRecord(getApp(), id_);
  const double end = record ? record->member("upgradeTime").numberOr(0) : 0;
  // end_ stays empty for a missing record or an end time of 0, so having a value means that a step
  // is running.
  if (end > 0) end_ = end;

  setText(bound(*this, "lbBuildTitle"), core::toDisplayText(fieldValue(building_, "name")));
  onClick(bound(*this, "btClose"), [this] { close(); });
  engine::Node* mines = bound(*this, "btnShow");
  show(mines, field(building_, "func") == CityMgr::BuildingFunc_Hall);
  onClick(mines, [] {
    if (app::hasService<app::SceneViews>()) app::sceneViews().open(kMinesView);
  });

  if (engine::Node* photo = bound(*this, "buildPhotoNode", 1)) {
    PhotoInput in;
    in.level = level_;
    in.building = building_;
    UITinyHallBuildOld::doUpdate(*this, *photo, in, true);
  }
  const std::string desc = core::toDisplayText(fieldValue(building_, "desc"));
  if (auto* click = dynamic_cast<engine::ui::Widget*>(bound(*this, "buildPhotoClick")))
    app::BaseUtil::SetHintString(click, desc, click, app::HintBase::RIGHT);
  setText(bound(*this, "labelFunction"), desc);

  // Needs level_, step_ and end_ from above. In the Ready state it also settles shortfall_, which
  // onUpgrade relies on.
  chooseState();
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("upgradeWindow", [this](float dt) {
    sum_ += dt;
    if (sum_ <= 1) return;
    // Starts again from 0 and drops the remainder, so the gap between refreshes is a little over
    // one second. A sum of 0.99 and a frame of 0.02 give 1.01: refresh runs and counting restarts.
    sum_ = 0;
    refresh();
  });
  // Shows the count-down at once instead of leaving the layout's text until the first second has
  // passed.
  refresh();
  fillInfo();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  app::ViewUtil::ListenPlayerDataChange(this, "homebuilding",
                                        [this](const core::Value&, const core::Value&) { onLevelChange(); });
}

// The order of the tests is the priority. A running step wins over everything, even a missing next
// step, and an unmet building condition hides an unmet lord level, so the player sees one obstacle
// at a time. Both comparisons are strict: with level 5 required, 4 blocks and 5 passes. A
// condition that is absent or of another type does not block.
void UIHallBuilding::chooseState() {
  engine::Node* speed = bound(*this, "nodeSpeedUp");
  engine::Node* normal = bound(*this, "nodeNormal");
  engine::Node* cond = bound(*this, "nodeCondition");
  const core::Value condition = fieldValue(step_, "condition");
  const core::Value build = fieldValue(condition, "build");
  const core::Value lord = fieldValue(condition, "playerLv");
  if (end_) {
    state_ = State::Running;
  } else if (!step_.isTable()) {
    state_ = State::Highest;
  } else if (build.isTable() &&
             getApp().manager<city::CityMgr>()->GetBuildingLevel(field(build, "build")) < field(build, "level")) {
    state_ = State::BlockedByBuilding;
  } else if (lord.isNumber() && playerField(getApp(), "level") < lord.asNumber()) {
    state_ = State::BlockedByLord;
  } else {
    state_ = State::Ready;
  }
  show(speed, state_ == State::Running);
  show(normal, state_ == State::Ready);
  show(cond, state_ == State::BlockedByBuilding || state_ == State::BlockedByLord);
  switch (state_) {
    case State::Running: onClick(bound(*this, "btSpeedUp"), [this] { onSpeedUp(); }); break;
    case State::BlockedByBuilding: {
      const double need = field(build, "build");
      const core::Value named = getApp().manager<city::CityMgr>()->GetBuildingTmpl(need);
      if (auto* label = dynamic_cast<engine::ui::Text*>(bound(*this, "upgradeCondition")))
        label->setString(app::Localization::GetDescText(kNeedBuilding, core::toDisplayText(fieldValue(named, "name")),
                                                        field(build, "level")));
      engine::Node* go = bound(*this, "btnGo");
      show(go, true);
      // need is captured by value because the tap comes after this function has returned. The
      // window closes whether or not the city scene is found to move to the building.
      onClick(go, [this, need] {
        if (auto found = app::ViewUtil::FindSceneView(CityScene::kViewName))
          if (auto* scene = dynamic_cast<CityScene*>(found->view)) scene->FocusToBuilding(need, true);
        close();
      });
      break;
    }
    case State::BlockedByLord:
      setText(bound(*this, "upgradeCondition"), app::Localization::GetDescText(kNeedLord, lord.asNumber()));
      show(bound(*this, "btnGo"), false);
      break;
    case State::Ready:
      fillCosts();
      onClick(bound(*this, "btUpgrade"), [this] { onUpgrade(); });
      break;
    case State::Highest: break;
  }
}

// Works in two passes over the same list: the first looks for a cost the player cannot pay, the
// second lays out the entries.
void UIHallBuilding::fillCosts() {
  auto& costs = *getApp().manager<cost::CostMgr>();
  const std::vector<cost::Cost> list = costsOf(step_);
  for (const cost::Cost& c : list) {
    if (costs.CheckCost(c.type, c.param, c.value, false).first) continue;
    // The search stops at the first lack, so with two unpaid costs the earlier one in the data is
    // named. Items take their name from the item template, with a fixed text when there is none;
    // other types are named as currencies.
    shortfall_ = c;
    std::string name;
    if (c.type == drop::DROP_TYPE::Item) {
      core::Ref<item::ItemManager> items = getApp().managerIfAny<item::ItemManager>();
      const core::Value tmpl = items ? items->GetItemTemplate(c.param) : core::Value();
      name = tmpl.isTable() ? core::toDisplayText(fieldValue(tmpl, "name")) : std::string(kUnknownItem);
    } else {
      name = getApp().manager<currency::CurrencyManager>()->GetCurrencyName(core::wholeOr(c.param, 0));
    }
    shortfallText_ = app::Localization::GetDescText(kShort, name);
    break;
  }
  engine::Node* holder = bound(*this, "upgradeCost");
  const int rows = static_cast<int>((list.size() + 1) / 2);
  // Two entries share a row, and the rows are centred on the holder's origin. Three positive costs
  // make 2 rows and top = 1 * 35 / 2 = 17.5: the entries stand at (0, 17.5), (130, 17.5) and (0,
  // -17.5).
  const float top = static_cast<float>(rows - 1) * kCostRow / 2;
  if (holder) {
    int k = 0;
    for (const cost::Cost& c : list) {
      // Costs of 0 get no entry. k counts the entries placed, not the list index, so a skipped
      // cost leaves no hole in the grid.
      if (!(c.value > 0)) continue;
      auto n = engine::Node::create();
      n->setName("costEntry");
      n->setPosition({static_cast<float>(k % 2) * kCostColumn, top - static_cast<float>(k / 2) * kCostRow});
      holder->addChild(n);
      costs.SetCost(*n, c);
      ++k;
    }
  }
  if (engine::Node* name = bound(*this, "upgradeCostName"))
    name->setPosition({name->getPosition().x, (holder ? holder->getPosition().y : 0) + top});
  iconNow(bound(*this, "upgradeCostType"), kSandglass);
  setText(bound(*this, "upgradeCostValue"), clock(field(step_, "buildTime")));
  engine::Node* exp = bound(*this, "ndPlayerExp");
  // A step that brings no lord experience hides the whole block instead of showing a 0.
  const double xp = field(step_, "playerExp");
  show(exp, xp > 0);
  if (exp && xp > 0)
    getApp().manager<drop::DropManager>()->SetNodeDropAry(
        {drop::Drop{static_cast<double>(drop::DROP_TYPE::PlayerXP), 0, xp}}, *exp, true);
  grey(bound(*this, "btUpgrade"), shortfall_.has_value());
}

void UIHallBuilding::fillInfo() {
  const bool highest = !step_.isTable();
  // The highest level is tested before level 0, so a building without any next step gets the
  // highest-level title even at level 0. The choice of info text below follows the same order.
  const char* title = highest ? kMaxTitle : level_ == 0 ? kZeroTitle : kUpgradeTitle;
  setText(bound(*this, "labelEffectName"), app::Localization::GetDescText(title));
  // The layout decides how many lines there are.
  for (int n = 1;; ++n) {
    engine::Node* label = bound(*this, "upgradeEffect", n);
    // The first missing label ends the loop, so the layout has to number its labels from 1 without
    // a gap.
    if (!label) break;
    setText(label, highest       ? GetMaxInfo(building_, level_, n)
                   : level_ == 0 ? GetZeroInfo(building_, level_, n)
                                 : GetUpgradeInfo(building_, level_, n));
  }
  // A running step can meet a missing next step. The speed-up block then stays visible, and the
  // highest-level note is held back until no step is running.
  if (highest) {
    show(bound(*this, "nodeSpeedUp"), state_ == State::Running);
    show(bound(*this, "nodeNormal"), false);
    show(bound(*this, "nodeCondition"), false);
  }
  engine::Node* maxLv = bound(*this, "nodeMaxLv");
  show(maxLv, highest && state_ != State::Running);
  if (highest) setText(bound(*this, "labelMaxLv"), core::toDisplayText(fieldValue(building_, "maxLvHint")));
}

void UIHallBuilding::refresh() {
  if (!end_) return;
  const double remaining = *end_ - app::serverTime();
  // Once the end has passed, the labels keep their last values; the window closes when the new
  // level arrives through onLevelChange.
  if (!(remaining > 0)) return;
  setText(bound(*this, "buildTime"), clock(remaining));
  const double total = field(step_, "buildTime");
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "buildTimeBar"))) {
    bar->setScale9Enabled(true);
    // A step without a build time shows no progress rather than a division by 0.
    if (step_.isTable() && total > 0) bar->setPercent(static_cast<float>(100 - 100 * remaining / total));
  }
  showSpeedUpPrice(getApp(), *this, remaining);
}

// The remaining time is read again at the tap, because the price falls as time passes. Time within
// the free part skips the cost check and goes straight to the request.
void UIHallBuilding::onSpeedUp() {
  if (!end_) return;
  const double remaining = *end_ - app::serverTime();
  if (remaining > CityMgr::kFreeFinishSeconds) {
    // The price covers what lies beyond the free part: with 300 s free, 1000 s left are priced as
    // 700 s.
    const double price = CityMgr::GetFastBuildCostGold(remaining - CityMgr::kFreeFinishSeconds);
    auto& costs = *getApp().manager<cost::CostMgr>();
    if (!costs.CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price, true).first) return;
  }
  // The second field tells the server what is wanted: 1 finishes a running step, while start()
  // sends 0 to begin one. The window stays open on an error, so the player can tap again.
  app::sendWaiting(*this, native::MSG_TAG::Home_BuildingUpgrade,
                   {core::Value(id_), core::Value(1), core::Value(SlotAndLevel(posId_, level_ + 1))},
                   [this](const std::string& error) {
                     if (error.empty()) close();
                   });
}

bool UIHallBuilding::haveMonthlyCard() { return app::haveMonthlyCard(); }

// The number of steps that may run at once: the player's own workers, plus Vip_WorkerAmt while the
// monthly card is held. It is computed at each call, so a queue or card bought meanwhile counts on
// the next pass through onUpgrade.
double UIHallBuilding::queueLimit() {
  return playerField(getApp(), "worker") + (haveMonthlyCard() ? LogicGlobalDef::Vip_WorkerAmt : 0);
}

// Also runs again from the callbacks of the dialogs and requests below, possibly after the window
// was closed, hence the first test. Each pass checks the shortfall, then the queue, and then picks
// one offer: the monthly card, a new queue, or finishing the step that ends first.
void UIHallBuilding::onUpgrade() {
  if (closed_) return;
  if (shortfall_) {
    // Currencies with a code up to 6 open the lack-of-money view for that code; items and higher
    // codes get a short message instead.
    if (shortfall_->type == cost::CostType::Currency && shortfall_->param <= kHighestCurrencyDialog) {
      if (app::hasService<app::SceneViews>()) {
        const core::Value code(shortfall_->param);
        app::sceneViews().open(kLackView, core::Args(&code, 1));
      }
    } else if (app::hasService<app::Toasts>()) {
      app::toasts().show(shortfallText_, false);
    }
    return;
  }
  CityMgr& city = *getApp().manager<city::CityMgr>();
  // With 2 workers and no card, one running step leaves room (1 < 2) and the upgrade starts; with
  // two running, the offers below follow.
  if (city.GetWorkingAmount() < queueLimit()) {
    start();
    return;
  }
  const core::Value row = city.GetBuyWorkerTmpl();
  if (!row.isNil() && !skipBuy_) {
    // A row marked vip can be bought by card holders, so a player without the card is offered the
    // card first.
    if (isOn(fieldValue(row, "vip")) && !haveMonthlyCard()) {
      app::alerts().confirm(
          app::Localization::GetDescText(kCardOffer),
          [] {
            if (app::hasService<app::SceneViews>()) {
              const core::Value page("card");
              app::sceneViews().open(kActivityView, core::Args(&page, 1));
            }
          },
          app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] {
                                       // Declining the card sets skipBuy_ for the rest of this
                                       // window's life. The repeated call then passes over the
                                       // purchase offers and, if the queue is still full, reaches
                                       // finishSoonest. Without the flag the same question would
                                       // come up again.
                                       skipBuy_ = true;
                                       onUpgrade();
                                     })),
          std::string("购买"), std::string("放弃"));
      return;
    }
    buyQueue(row);
    return;
  }
  finishSoonest();
}

void UIHallBuilding::buyQueue(const core::Value& row) {
  std::vector<cost::Cost> price;
  if (row.isTable())
    for (const core::Value& c : row.asTable().arrayPart())
      if (auto parsed = cost::costOf(c)) price.push_back(*parsed);
  // The dialog shows the first cost, while the confirmation checks the whole list. An empty list
  // falls back to a default cost, so front() is not called on it.
  const cost::Cost head = price.empty() ? cost::Cost{} : price.front();
  app::BaseUtil::AlertBuy(this, app::Localization::GetDescText(kQueueOffer, playerField(getApp(), "worker")),
                          core::wholeOr(head.param, 0), head.value,
                          app::ViewUtil::SafeAckFunc(this, std::function<void()>([this, price] {
                                                       // price is captured by value, since the local list
                                                       // is gone by the time the player confirms. One cost
                                                       // that cannot be paid stops the purchase before the
                                                       // request is sent.
                                                       auto& costs = *getApp().manager<cost::CostMgr>();
                                                       for (const cost::Cost& c : price)
                                                         if (!costs.CheckCost(c.type, c.param, c.value, true).first)
                                                           return;
                                                       app::sendWaiting(*this, native::MSG_TAG::Home_BuyWorker, {},
                                                                        [this](const std::string& error) {
                                                                          // Goes back through the queue test, so the upgrade
                                                                          // the player first asked for starts without a second
                                                                          // tap once the limit has risen.
                                                                          if (error.empty()) onUpgrade();
                                                                        });
                                                     })));
}

// Finds the running step with the earliest end among the player's buildings, offers to finish it,
// and on success returns to onUpgrade for this window's own building.
void UIHallBuilding::finishSoonest() {
  core::Ref<core::HostObject> soonest;
  // Starting from infinity, the first running step found is taken; for equal ends the strict
  // comparison keeps the one met first. Records with an end time of 0 are not running and are
  // passed over.
  double first = std::numeric_limits<double>::infinity();
  getApp()
      .manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("homebuilding")
      ->forEach([&](const core::Value&, const core::Value& r) {
        const double end = fieldValue(r, "upgradeTime").numberOr(0);
        if (end > 0 && end < first && r.isHost()) {
          first = end;
          // Holds a reference to the record, because it is read after the loop has ended.
          soonest = core::Ref<core::HostObject>(&r.asHost());
        }
      });
  if (!soonest) return;
  const double tmplId = soonest->member("tmplId").numberOr(0);
  // The request names the level being reached by the other building, not by the one in this
  // window: a record at level 4 sends 5.
  const double next = soonest->member("level").numberOr(0) + 1;
  const core::Value other = getApp().manager<city::CityMgr>()->GetBuildingTmpl(tmplId);
  // The last 300 s are free and a step already over costs nothing: the
  // offer and the tap price what is left beyond the free part.
  const double shown = CityMgr::GetFinishBuildCostGold(first - app::serverTime());
  app::BaseUtil::AlertBuy(
      this, app::Localization::GetDescText(kFinishOffer, core::toDisplayText(fieldValue(other, "name"))),
      currency::CURRENCY_TYPE::RMB, shown,
      app::ViewUtil::SafeAckFunc(
          this, std::function<void()>([this, tmplId, next, first] {
            // Priced afresh, because time went by while the dialog was open: the amount may be
            // lower than the one shown. At 0 the cost check is skipped.
            const double price = CityMgr::GetFinishBuildCostGold(first - app::serverTime());
            auto& costs = *getApp().manager<cost::CostMgr>();
            if (price > 0 &&
                !costs.CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price, true).first)
              return;
            app::sendWaiting(*this, native::MSG_TAG::Home_BuildingUpgrade,
                             {core::Value(tmplId), core::Value(1), core::Value(SlotAndLevel(posId_, next))},
                             [this](const std::string& error) {
                               if (!error.empty()) return;
                               // From here on the upgrade asks for any free slot instead of the
                               // one the window was opened with.
                               posId_ = 0;
                               onUpgrade();
                             });
          })));
}

// Sends the request to begin the step. The experience is read beforehand and captured by value for
// the effect that plays on success; on an error the window stays as it is.
void UIHallBuilding::start() {
  const double xp = field(step_, "playerExp");
  app::sendWaiting(*this, native::MSG_TAG::Home_BuildingUpgrade,
                   {core::Value(id_), core::Value(0), core::Value(SlotAndLevel(posId_, level_ + 1))},
                   [this, xp](const std::string& error) {
                     if (!error.empty()) return;
                     if (xp > 0) {
                       engine::Node* exp = bound(*this, "ndPlayerExp");
                       std::optional<engine::Vec2> from;
                       // The world position is taken before close(), while the node is still in
                       // place. Without the node, from stays empty and the effect is called
                       // without a start point.
                       if (exp) from = exp->convertToWorldSpace({0, 0});
                       app::AnimationUtil::PlayerXPGet(xp, from);
                     }
                     close();
                   });
}

// Runs on any change of the building data, so it compares the level first: a change to another
// building leaves the window open. When this building's level differs, the state, step and costs
// read at opening no longer apply, and the window closes instead of rebuilding them.
void UIHallBuilding::onLevelChange() {
  if (closed_) return;
  if (getApp().manager<city::CityMgr>()->GetBuildingLevel(id_) != level_) close();
}

// Several paths can end here for the same event, such as a finished request and the level change
// it brings. The flag is set before closePopup, so a second or nested call does nothing, and
// onUpgrade and onLevelChange stop early too.
void UIHallBuilding::close() {
  if (closed_) return;
  closed_ = true;
  closePopup(parent_, *this);
}

void registerUIHallBuilding() { app::registerView<UIHallBuilding>(UIHallBuilding::kViewName); }

}  // namespace city
