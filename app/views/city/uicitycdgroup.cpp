/*
 * Shows the build and training queues as two tabs of numbered rows, and lets the player speed up,
 * ask help for, hire or start work in them. UICityCdGroup::onUpdate is the centre: it reads the
 * busy queues into homeWorkAry by slot and soldierWorkAry by end time, then hands each row its
 * record through _Update. A row stores no record; its button handlers fetch the present one
 * through current(), which looks in those two containers. Paid requests go out only after
 * CheckCost and a purchase dialog. A row needs Update before _Update, because drawing depends on
 * the panel, kind and index set there.
 */
#include "app/views/city/uicitycdgroup.hpp"

#include <algorithm>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/city/logicglobaldef.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "app/views/city/uihallbuilding.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setText;
using app::nodebits::show;

namespace {

constexpr int kHallDotBelow = 5;  // the rows' red dot while the hall is below this level
constexpr const char* kHelpSent = "已向国家其他成员发送协助请求";

// The cast gives null both for a missing node and for one that is no loading bar, so callers may
// pass whatever bound() returned.
void setBar(engine::Node* n, double percent) {
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(n)) bar->setPercent(static_cast<float>(percent));
}

// A number counts as on when it is not 0, without asking truthy(); other kinds of value go by
// truthy().
bool isOn(const core::Value& v) { return v.isNumber() ? v.asNumber() != 0 : v.truthy(); }

}  // namespace

// ---- a row ----

void UICityCdGroupNode::Update(UICityCdGroup& panel, int kind, int index) {
  // Binding comes first: the bound() lookups below and in the drawing methods find the layout's
  // nodes by name.
  app::ViewUtil::BindComponent(*this);
  panel_ = &panel;
  kind_ = kind;
  index_ = index;
  if (engine::Node* dot = bound(*this, "imgDot")) {
    CityMgr& city = *getApp().manager<city::CityMgr>();
    const core::Value hall = city.GetBuildingTmplOne("func", CityMgr::BuildingFunc_Hall);
    // The isTable() test stands first so that the id is read only from a hall template that was
    // found.
    show(dot, hall.isTable() && city.GetBuildingLevel(field(hall, "id")) < kHallDotBelow);
  }
  show(bound(*this, "bgimage2"), kind == kBuild);
  show(bound(*this, "bgimage1"), kind == kTrain);
  onClick(bound(*this, "btSpeed"), [this] { onSpeed(); });
  onClick(bound(*this, "btHelp"), [this] { onHelp(); });
  onClick(bound(*this, "btOpon"), [this] { onHire(); });
  onClick(bound(*this, "btAdd"), [this] { onAdd(); });
}

// Looks the record up again at the moment of the tap, by kind and index, so a button acts on what
// the slot holds now and not on what was last drawn. Null means an idle slot, or a panel that has
// not run its first onUpdate.
core::Ref<core::HostObject> UICityCdGroupNode::current() {
  if (!panel_ || !panel_->built()) return nullptr;
  return kind_ == kBuild ? panel_->buildAt(index_) : panel_->trainAt(index_);
}

bool UICityCdGroupNode::helpShown() const {
  // bound() is called with a non-const node here, hence the const_cast; nothing is changed through
  // it.
  engine::Node* n = bound(const_cast<UICityCdGroupNode&>(*this), "btHelp");
  return n && n->isVisible();
}

void UICityCdGroupNode::_Update(const core::Ref<core::HostObject>& record) {
  // All three groups are hidden first and the drawing then shows one at most. A row beyond the
  // hire row therefore ends up blank, with Look::None.
  for (const char* group : {"working", "unlock", "rest"}) show(bound(*this, group), false);
  // Only a paid build row sets the price again, so a value from an earlier drawing cannot linger
  // on a free, helped or idle row.
  price_.reset();
  look_ = Look::None;
  if (kind_ == kBuild)
    drawBuild(record);
  else
    drawTrain(record);
}

void UICityCdGroupNode::drawBuild(const core::Ref<core::HostObject>& record) {
  const double now = app::serverTime();
  const double queues = panel_ ? panel_->workers() : 0;
  // A record whose end time has been reached is drawn like no record at all, so a finished
  // building frees its row even while the record is still listed.
  if (!record || record->member("upgradeTime").numberOr(0) <= now) {
    // Rows count from 1. With two workers, idle rows 1 and 2 are free, row 3 is the hire row, and
    // row 4 matches neither case and stays blank.
    if (index_ <= queues) {
      look_ = Look::Free;
      show(bound(*this, "rest"), true);
      setText(bound(*this, "restDesc"), app::Localization::GetDescText("建筑工人空闲中"));
      iconNow(bound(*this, "restNodeIcon1"), "other/btn_build");
    } else if (index_ == queues + 1) {
      look_ = Look::Hire;
      show(bound(*this, "unlock"), true);
      setText(bound(*this, "unlockDesc"), app::Localization::GetDescText("雇佣一个新的建筑工"));
      iconNow(bound(*this, "unlockNodeIcon1"), "other/newhomework");
    }
    return;
  }
  look_ = Look::Busy;
  show(bound(*this, "working"), true);
  const core::Value building = getApp().manager<city::CityMgr>()->GetBuildingTmpl(record->member("tmplId").numberOr(0));
  // This is the level the building has now; the upgrade row read below is the one stored under it,
  // and onSpeed asks for this level plus 1.
  const double level = record->member("level").numberOr(0);
  setText(bound(*this, "workDesc"),
          app::Localization::GetDescText("{1}升级中", core::toDisplayText(fieldValue(building, "name"))));
  engine::Node* icon = bound(*this, "workNodeBuild");
  show(icon, true);
  // The building icon and the soldier portrait share the working group, so each drawing method
  // hides the other's node.
  show(bound(*this, "workNodeSoldier"), false);
  const core::Value icons = fieldValue(building, "icon");
  // Only the first entry of the icon list is used, whatever the level; an empty list leaves the
  // icon as it was.
  if (icons.isTable() && icons.asTable().length() > 0)
    iconNow(icon, "city/icon_" + core::toDisplayText(icons.asTable().arrayPart()[0]));
  setText(bound(*this, "soldierAmt"), app::Localization::GetDescText("lv{1}", level));
  const double remaining = std::max(0.0, record->member("upgradeTime").numberOr(0) - now);
  setText(bound(*this, "upgradeTime"), clock(remaining));
  // The bar fills as time passes: with a build time of 120 s and 30 s left it stands at 100 - 100
  // * 30 / 120 = 75.
  const core::Value step = entry(fieldValue(building, "upgrade"), level);
  // A step without a build time keeps the bar where it is.
  if (step.isTable() && field(step, "buildTime") > 0)
    setBar(bound(*this, "upgradeTimeBar"), 100 - 100 * remaining / field(step, "buildTime"));
  engine::Node* speed = bound(*this, "btSpeed");
  engine::Node* help = bound(*this, "btHelp");
  engine::Node* type = bound(*this, "optCostType");
  engine::Node* value = bound(*this, "optCostValue");
  engine::Node* free = bound(*this, "optCostFree");
  // The free mark is set before the branch, so it is also hidden again when a new, longer upgrade
  // takes over the row.
  show(free, remaining <= CityMgr::kFreeFinishSeconds);
  // Inside the free window the speed button stays, but without currency and price, and price_
  // stays empty. onSpeed tests the same limit and then sends the request without a dialog.
  if (remaining <= CityMgr::kFreeFinishSeconds) {
    show(speed, true);
    show(help, false);
    show(type, false);
    show(value, false);
    return;
  }
  // Help and paid speed-up exclude each other: while help can be asked for, the speed button and
  // its price are hidden. Once canAskCountryHelp says no, the next drawing brings them back.
  const bool asks = canAskCountryHelp(getApp(), record);
  show(help, asks);
  show(speed, !asks);
  show(type, !asks);
  show(value, !asks);
  if (asks) return;
  // Only the time beyond the free window is charged: with 100 s left above the limit, the price is
  // that of 100 s. onSpeed uses the same formula, so keep the two in step.
  price_ = CityMgr::GetFastBuildCostGold(remaining - CityMgr::kFreeFinishSeconds);
  getApp().manager<currency::CurrencyManager>()->SetCurrency(currency::CURRENCY_TYPE::RMB, *price_, type,
                                                             dynamic_cast<engine::ui::Text*>(value), nullptr, false);
}

void UICityCdGroupNode::drawTrain(const core::Ref<core::HostObject>& record) {
  const double queues = panel_ ? panel_->trainers() : 0;
  // Unlike a build record, a training record keeps its row busy for as long as it is listed, even
  // when its end time has passed.
  if (!record) {
    // The same split as for builders: up to the number of trainers a row is free, the next one
    // offers the hire, later ones stay blank.
    if (index_ <= queues) {
      look_ = Look::Free;
      show(bound(*this, "rest"), true);
      setText(bound(*this, "restDesc"), app::Localization::GetDescText("训练场地空闲中"));
      iconNow(bound(*this, "restNodeIcon1"), "other/btn_train");
    } else if (index_ == queues + 1) {
      look_ = Look::Hire;
      show(bound(*this, "unlock"), true);
      setText(bound(*this, "unlockDesc"), app::Localization::GetDescText("雇佣一个新的训练工"));
      iconNow(bound(*this, "unlockNodeIcon1"), "other/newhomework");
    }
    return;
  }
  look_ = Look::Busy;
  show(bound(*this, "working"), true);
  // Training has no help request, so the speed button is shown whatever the time left; onHelp
  // likewise turns away any row that is not a build row.
  show(bound(*this, "btHelp"), false);
  show(bound(*this, "btSpeed"), true);
  core::Ref<soldier::SoldierManager> soldiers = getApp().managerIfAny<soldier::SoldierManager>();
  const core::Value tmpl =
      soldiers ? soldiers->GetSoldierTemplate(record->member("tmplId").numberOr(0)) : core::Value();
  setText(bound(*this, "workDesc"),
          app::Localization::GetDescText("{1}训练中", core::toDisplayText(fieldValue(tmpl, "name"))));
  engine::Node* head = bound(*this, "workNodeSoldier");
  show(head, true);
  show(bound(*this, "workNodeBuild"), false);
  iconNow(head, "head/" + core::toDisplayText(fieldValue(tmpl, "resid")));
  const double amount = record->member("amount").numberOr(0);
  setText(bound(*this, "soldierAmt"), core::formatNumber(amount));
  // An overdue record gives a negative difference; the clamp shows it as 0 until the record leaves
  // the list.
  const double remaining = std::max(0.0, record->member("endTime").numberOr(0) - app::serverTime());
  setText(bound(*this, "upgradeTime"), clock(remaining));
  // The build time is that of one soldier at the record's level, so it has to be multiplied by the
  // amount still to train.
  const double one = entry(fieldValue(tmpl, "buildTime"), record->member("level").numberOr(0)).numberOr(0);
  // This bar shows the share still to go: 10 soldiers at 6 s each with 30 s left give 100 * 30 /
  // 60 = 50. The test avoids a division by zero when amount or time is missing, and the bar then
  // keeps its place.
  if (amount * one > 0) setBar(bound(*this, "upgradeTimeBar"), 100 * remaining / (amount * one));
}

void UICityCdGroupNode::onSpeed() {
  core::Ref<core::HostObject> record = current();
  // The queue may have emptied since the row was drawn; there is nothing to speed up then.
  if (!record) return;
  auto& costs = *getApp().manager<cost::CostMgr>();
  if (kind_ == kBuild) {
    const double remaining = record->member("upgradeTime").numberOr(0) - app::serverTime();
    const double id = record->member("tmplId").numberOr(0);
    const double next = record->member("level").numberOr(0) + 1;
    const int slot = index_;
    // The id, target level and slot are copied at the tap, because the send may run much later,
    // when the dialog is confirmed and the row may hold another record.
    auto send = [this, id, next, slot] {
      app::sendWaiting(*this, native::MSG_TAG::Home_BuildingUpgrade,
                       {core::Value(id), core::Value(1), core::Value(UIHallBuilding::SlotAndLevel(slot, next))},
                       [](const std::string&) {});
    };
    // The time left is worked out anew here, so a row drawn with a price can already be free when
    // it is tapped.
    if (remaining <= CityMgr::kFreeFinishSeconds) {
      send();
      return;
    }
    const double price = CityMgr::GetFastBuildCostGold(remaining - CityMgr::kFreeFinishSeconds);
    // The balance is checked before the dialog opens, so a player who cannot pay is not asked to
    // confirm. The training branch below checks after the confirmation instead.
    if (!costs.CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price, true).first) return;
    app::BaseUtil::AlertBuy(panel_->parentNode(),
                            app::Localization::GetDescText("是否要花费{2}{1}增加一个完成建造？",
                                                           app::Localization::GetDescText("gold"), price),
                            currency::CURRENCY_TYPE::RMB, price,
                            app::ViewUtil::SafeAckFunc(this, std::function<void()>(send)));
    return;
  }
  core::Ref<soldier::SoldierManager> soldiers = getApp().managerIfAny<soldier::SoldierManager>();
  if (!soldiers) return;
  const core::Value tmpl = soldiers->GetSoldierTemplate(record->member("tmplId").numberOr(0));
  const double one = entry(fieldValue(tmpl, "buildTime"), record->member("level").numberOr(0)).numberOr(0);
  // The whole time of the soldiers still to train, however much has passed.
  const double price = soldier::SoldierManager::GetFastTrainCostGold(one * record->member("amount").numberOr(0));
  // The message names the training order by its dataId, since the row's index can shift when the
  // list is sorted again.
  const double order = record->member("dataId").numberOr(0);
  const std::string gold = getApp().manager<currency::CurrencyManager>()->GetCurrencyName(currency::CURRENCY_TYPE::RMB);
  app::BaseUtil::AlertBuy(
      panel_->parentNode(), app::Localization::GetDescText("是否要花费{1}{2}立即完成训练", price, gold),
      currency::CURRENCY_TYPE::RMB, price,
      app::ViewUtil::SafeAckFunc(
          this, std::function<void()>([this, price, order] {
            auto& cm = *getApp().manager<cost::CostMgr>();
            if (!cm.CheckCost(cost::CostType::Currency, currency::CURRENCY_TYPE::RMB, price, true).first) return;
            app::sendWaiting(*this, native::MSG_TAG::Soldier_InstantBuild, {core::Value(order), core::Value(1)},
                             [](const std::string&) {});
          })));
}

void UICityCdGroupNode::onHelp() {
  // The record is taken once and kept by the reply below, so the answer redraws the row with the
  // one the request was made for.
  core::Ref<core::HostObject> record = current();
  if (!record || kind_ != kBuild) return;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  app::sendWaiting(*this, native::MSG_TAG::Country_HelpCreate, {data.m_nPlayerID, record->member("dataId")},
                   [this, record](const std::string& error) {
                     // An empty error text means success: it selects the sent notice and also the
                     // toast's second argument.
                     if (app::hasService<app::Toasts>())
                       app::toasts().show(error.empty() ? kHelpSent : error, error.empty());
                     // Redrawing asks canAskCountryHelp again, which decides whether the help
                     // button gives way to the paid speed-up.
                     _Update(record);
                   });
}

void UICityCdGroupNode::onHire() {
  CityMgr& city = *getApp().manager<city::CityMgr>();
  const bool build = kind_ == kBuild;
  const core::Value row = build ? city.GetBuyWorkerTmpl() : city.GetBuyTrainerTmpl();
  // Without a template for a further worker or trainer there is nothing to sell, and the tap does
  // nothing.
  if (row.isNil()) return;
  // A row marked vip is not sold for currency: without the monthly card the player is asked to buy
  // the card, and this path ends there.
  if (isOn(fieldValue(row, "vip")) && !(panel_ && panel_->haveMonthlyCard())) {
    app::alerts().confirm(
        app::Localization::GetDescText(build ? "购买月卡可以额外获得建造队列，你是否需要购买月卡？"
                                             : "购买月卡可以额外获得训练队列，你是否需要购买月卡？"),
        [] {
          if (!app::hasService<app::SceneViews>()) return;
          const core::Value page("card");
          app::sceneViews().open(UIHallBuilding::kActivityView, core::Args(&page, 1));
        },
        {}, std::string("购买"), std::string("放弃"));
    return;
  }
  const std::vector<cost::Cost> price = priceOf(row);
  // The dialog can name one currency and one amount, so it takes the first cost; the confirmation
  // below checks the whole list.
  const cost::Cost head = price.empty() ? cost::Cost{} : price.front();
  const std::string name = app::Localization::GetDescText(currency::CURRENCY_NAME(core::wholeOr(head.param, 0)));
  const int number = build ? native::MSG_TAG::Home_BuyWorker : native::MSG_TAG::Home_BuyTrainer;
  app::BaseUtil::AlertBuy(panel_ ? panel_->parentNode() : nullptr,
                          app::Localization::GetDescText(build ? "是否要花费{2}{1}增加一个永久建造队列？"
                                                               : "是否要花费{2}{1}增加一个永久训练队列？",
                                                         name, head.value),
                          core::wholeOr(head.param, 0), head.value,
                          app::ViewUtil::SafeAckFunc(this, std::function<void()>([this, price, number] {
                                                       auto& cm = *getApp().manager<cost::CostMgr>();
                                                       // Each cost has to pass before the request goes out;
                                                       // the first one that fails ends the purchase with
                                                       // nothing sent.
                                                       for (const cost::Cost& c : price)
                                                         if (!cm.CheckCost(c.type, c.param, c.value, true).first)
                                                           return;
                                                       app::sendWaiting(*this, number, {}, [](const std::string&) {});
                                                     })));
}

void UICityCdGroupNode::onAdd() {
  // The slot number travels to the hall list as its argument. The queue panel is not closed here,
  // while the training branch closes it after changing the scene.
  if (kind_ == kBuild) {
    if (!app::hasService<app::SceneViews>()) return;
    const core::Value slot(index_);
    app::sceneViews().open("city.uihall", core::Args(&slot, 1));
    return;
  }
  // Only an idle training row of a panel that has been filled leads on; current() returning a
  // record means the slot is taken.
  if (!panel_ || !panel_->built() || current()) return;
  if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("soldier.uisoldierlist");
  panel_->close();
}

// ---- the panel ----

void UICityCdGroup::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  // Anything but 2, a missing argument included, opens the build tab.
  const int start = core::arg(args, 1).numberOr(1) == 2 ? 2 : 1;
  onClick(bound(*this, "btClose"), [this] { close(); });
  // The layout decides the number of rows: holders are looked up as 1, 2, 3 and so on until one is
  // missing, so a gap in the numbering would end the search early.
  auto addRows = [this](const char* holders, int kind, std::vector<UICityCdGroupNode*>& rows) {
    for (int i = 1;; ++i) {
      engine::Node* holder = bound(*this, holders, i);
      if (!holder) break;
      auto made = getApp().createView(UICityCdGroupNode::kViewName);
      auto* row = dynamic_cast<UICityCdGroupNode*>(made.get());
      if (!row) break;
      // The holder keeps the row alive from here on; the vector has only a plain pointer to it.
      holder->addChild(made);
      // Kind and index are set before the row enters the list, so onUpdate never draws a row that
      // does not know its place.
      row->Update(*this, kind, i);
      rows.push_back(row);
    }
  };
  addRows("soldierWork", UICityCdGroupNode::kTrain, trainRows_);
  addRows("homeWork", UICityCdGroupNode::kBuild, buildRows_);
  core::printInfo("soliderwork size == %zu", trainRows_.size());
  core::printInfo("homework size == %zu", buildRows_.size());
  startQueuePanel(
      *this, "queuePanel", [this](int t) { selectTab(t); }, [this] { onUpdate(); });
  // This also makes the first onUpdate, so the rows are filled before the panel is opened as a
  // secondary view.
  selectTab(start);
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Shows the holders of one tab, hides those of the other, and then redraws. Tab 1 holds the build
// rows and tab 2 the training rows.
void UICityCdGroup::selectTab(int tab) {
  tab_ = tab;
  for (int i = 1;; ++i) {
    engine::Node* h = bound(*this, "homeWork", i);
    if (!h) break;
    show(h, tab == 1);
  }
  for (int i = 1;; ++i) {
    engine::Node* h = bound(*this, "soldierWork", i);
    if (!h) break;
    show(h, tab == 2);
  }
  // The chosen tab's content sits 10 units to the left and the other goes back to 0; the height is
  // kept as the layout gave it.
  for (int t = 1; t <= 2; ++t)
    if (engine::Node* bt = bound(*this, "btTab", t))
      if (engine::Node* content = bound(*bt, "nodeContent"))
        content->setPosition(t == tab ? -10.0f : 0.0f, content->getPosition().y);
  onUpdate();
}

bool UICityCdGroup::haveMonthlyCard() { return app::haveMonthlyCard(); }

// The stored number of workers plus the monthly card's extra ones. It is asked for at each
// drawing, so a card that starts or ends changes which rows are free or for hire.
double UICityCdGroup::workers() {
  return playerField(getApp(), "worker") + (haveMonthlyCard() ? LogicGlobalDef::Vip_WorkerAmt : 0);
}
double UICityCdGroup::trainers() {
  return playerField(getApp(), "trainer") + (haveMonthlyCard() ? LogicGlobalDef::Vip_TrainerAmt : 0);
}

// Reads the number back from the label, so it reports what is on screen. The label must hold a
// whole number, since std::stoi throws on other text.
std::optional<int> UICityCdGroup::badge(int tab) {
  engine::Node* bt = bound(*this, "btTab", tab);
  engine::Node* bg = bt ? bound(*bt, "emptyAmtBg") : nullptr;
  if (!bg || !bg->isVisible()) return std::nullopt;
  auto* t = dynamic_cast<engine::ui::Text*>(bound(*bt, "emptyAmt"));
  return t ? std::optional<int>(std::stoi(t->getString())) : std::nullopt;
}

UICityCdGroupNode* UICityCdGroup::row(int kind, int index) const {
  const auto& rows = kind == UICityCdGroupNode::kBuild ? buildRows_ : trainRows_;
  // The index counts from 1 and the vector from 0; 0, negative numbers and numbers past the end
  // give null.
  return index >= 1 && static_cast<std::size_t>(index) <= rows.size() ? rows[static_cast<std::size_t>(index - 1)]
                                                                      : nullptr;
}

// Slots are keys and need not be contiguous, so an idle slot between two busy ones is simply not
// found.
core::Ref<core::HostObject> UICityCdGroup::buildAt(int slot) const {
  auto it = homeWorkAry.find(slot);
  return it == homeWorkAry.end() ? nullptr : it->second;
}

core::Ref<core::HostObject> UICityCdGroup::trainAt(int index) const {
  return index >= 1 && static_cast<std::size_t>(index) <= soldierWorkAry.size()
             ? soldierWorkAry[static_cast<std::size_t>(index - 1)]
             : nullptr;
}

void UICityCdGroup::onUpdate() {
  if (closed_) return;
  BusyQueues queues = busyQueues(getApp());
  homeWorkAry.clear();
  // The map is rebuilt from scratch, as a finished slot would otherwise stay. If two records name
  // the same slot the later one wins; a position that falls back to 0 matches no row.
  for (const auto& r : queues.building) homeWorkAry[core::wholeOr(r->member("posId"), 0)] = r;
  soldierWorkAry = std::move(queues.training);
  // The training that ends first comes to the top, and records with equal end times keep their
  // order, so rows do not swap between two updates.
  std::stable_sort(soldierWorkAry.begin(), soldierWorkAry.end(), [](const auto& a, const auto& b) {
    return a->member("endTime").numberOr(0) < b->member("endTime").numberOr(0);
  });
  // From now on current() may answer; before this an empty list could not be told from one not yet
  // read.
  built_ = true;
  // The badge is the number of idle queues: three workers and two busy builds make 1.
  setQueueBadge(*this, 1, workers() - static_cast<double>(queues.building.size()));
  setQueueBadge(*this, 2, trainers() - static_cast<double>(soldierWorkAry.size()));
  // The rows are at position j in the vector but numbered j + 1, as trainAt and buildAt expect.
  for (std::size_t j = 0; j < trainRows_.size(); ++j) trainRows_[j]->_Update(trainAt(static_cast<int>(j + 1)));
  for (std::size_t i = 0; i < buildRows_.size(); ++i) buildRows_[i]->_Update(buildAt(static_cast<int>(i + 1)));
}

void UICityCdGroup::close() {
  if (closed_) return;
  // Set before the popup is closed, so a second close() or a late onUpdate returns at once.
  closed_ = true;
  closePopup(parent_, *this);
}

// Both names are needed: the panel creates its rows through createView by the row's name.
void registerQueuePanel() {
  app::registerView<UICityCdGroup>(UICityCdGroup::kViewName);
  app::registerView<UICityCdGroupNode>(UICityCdGroupNode::kViewName);
}

}  // namespace city
