/*
 * Fills the window once in build, after which showStock decides what the player sees: with stock
 * left it sets up the amount picker, without stock it runs the count-down instead. Each "bootcamp"
 * change runs showStock again, so a restock swaps the count-down back for the picker. The picker
 * reports its amount to showPrice, and recruit reads that amount when the button is tapped.
 * Suggestion, price display and payment check share the entries from priceRow. build must have set
 * buildId_, camp_, record_ and period_ before the first showStock, which reads them through these
 * helpers.
 */
#include "app/views/worldmap/panel/uibootcamp.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/panel/panelparts.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setFormat;
using app::nodebits::show;

namespace {

constexpr const char* kFormat = "%.2hh:%.2mm:%.2ss";

int wholeAmount(double n) { return core::clampWhole<int>(n, 0); }

}  // namespace

void UIBootCamp::onCreate(core::Args args) {
  if (!build(args)) stopPanelUnseen(*this);
}

bool UIBootCamp::build(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  buildId_ = core::arg(args, 1).numberOr(0);
  auto& camps = *getApp().manager<BootCampManager>();
  // Runs ahead of the template checks, so the refresh is called even when the window then stops
  // unseen.
  camps.RefreshSoldier();
  onClick(bound(*this, "btnClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });

  const core::Value tmpl = panelBuildingTemplate(getApp(), buildId_, "bootcamp");
  if (!tmpl.isTable()) return false;
  const double campId = numberField(tmpl, "param");
  camp_ = camps.GetBootCampTmpl(campId);
  if (!camp_.isTable()) {
    core::printError("can't find bootcamp template %s", core::formatNumber(campId).c_str());
    return false;
  }
  // May come back empty; countDown tests for that before it works out a remaining time.
  record_ = recordWhere(getApp(), "bootcamp", "buildId", buildId_);
  // A camp template without its own "time" gets the manager's default period.
  period_ = numberField(camp_, "time", BootCampManager::kDefaultRefill);

  const double soldierId = numberField(camp_, "soldierTmplId");
  auto& soldiers = *getApp().manager<soldier::SoldierManager>();
  const core::Value kind = soldiers.GetSoldierTemplate(soldierId);
  soldierName_ = core::toDisplayText(app::recordField(kind, "name"));
  app::PortraitUtil::SetSoldierModel(bound(*this, "nodeIcon"), core::toDisplayText(app::recordField(kind, "resid")),
                                     dynamic_cast<engine::ui::Widget*>(bound(*this, "nodeHead")));
  app::nodebits::setText(bound(*this, "soldierName"), soldierName_);
  const core::Ref<core::HostObject> mine = recordWhere(getApp(), "soldier", "tmplId", soldierId);
  soldiers.SetSoldierLevelTag(soldierId, numberField(mine, "level"), bound(*this, "labelLevel"), nullptr, nullptr);
  const core::Value star(numberField(mine, "star"));
  setFormat(bound(*this, "labelStar"), core::Args(&star, 1));

  onClick(bound(*this, "btnTrain"), [this] { recruit(); });
  // The picker first exists once stock has been seen, so a window opened while sold out has none
  // to set yet.
  onClick(bound(*this, "btnMax"), [this] {
    if (picker_) picker_->setCurAmount(suggestedAmount());
  });
  // Draws the first state directly; the listener below covers later changes. Both come after the
  // camp's fields are set, because showStock depends on them.
  showStock();
  app::ViewUtil::ListenPlayerDataChange(this, {"bootcamp"},
                                        [this](const core::Value&, const core::Value&) { showStock(); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  // Reached only when every check above passed; opened() stays false for a window that was
  // stopped.
  opened_ = true;
  return true;
}

// Looks up the "price" table by the camp's "level" and copies that list, which counts from 1, into
// a vector counting from 0. A missing table or level gives an empty row. The callers then treat
// recruiting as free: nothing lowers the suggestion, no price is drawn and no payment check can
// stop the purchase.
std::vector<core::Value> UIBootCamp::priceRow() const {
  std::vector<core::Value> row;
  const core::Value prices = app::recordField(camp_, "price");
  if (!prices.isTable()) return row;
  const core::Value list = prices.asTable().get(app::recordField(camp_, "level"));
  if (!list.isTable()) return row;
  for (std::size_t i = 1; i <= list.asTable().length(); ++i) row.push_back(list.asTable().get(static_cast<double>(i)));
  return row;
}

// Starts from the record's amount and lowers it entry by entry to what the player can pay. With an
// amount of 20, one entry affordable 12 times and another 7 times, the result is 7. If an entry
// cannot be paid even once the result is still 1, so the price of one soldier is shown; recruit
// checks the payment itself.
int UIBootCamp::suggestedAmount() {
  double a = numberField(record_, "amount");
  auto& costs = *getApp().manager<cost::CostMgr>();
  for (const core::Value& entry : priceRow())
    if (const std::optional<cost::Cost> c = cost::costOf(entry))
      a = std::min(a, costs.GetCanCostAmount(c->type, c->param, c->value));
  return std::max(wholeAmount(std::floor(a)), 1);
}

// Safe to call repeatedly: the picker is created once and startCountDown ignores a second start.
// Each call with stock left also sets the amount back to the suggestion, so a "bootcamp" change
// replaces what the player had picked.
void UIBootCamp::showStock() {
  const double stock = getApp().manager<BootCampManager>()->GetMaxAmount(buildId_);
  auto* train = dynamic_cast<engine::ui::Button*>(bound(*this, "btnTrain"));
  // Written as a negated comparison so that a value that is not a number counts as sold out too.
  soldOut_ = !(stock > 0);
  show(bound(*this, "nodeTrain"), !soldOut_);
  show(bound(*this, "nodeEmpty"), soldOut_);
  if (train) {
    app::nodebits::setGrey(train, soldOut_);
    train->setVisible(!soldOut_);
  }
  // Leaves before the picker is touched, so an existing picker keeps its old maximum until stock
  // returns.
  if (soldOut_) {
    startCountDown();
    return;
  }
  // Without this a count-down left from the sold-out state would go on ticking, and asking for a
  // refresh, behind the picker.
  stopCountDown();
  const int max = wholeAmount(stock);
  if (!picker_) {
    picker_ = app::UISliderBar::create(*this, dynamic_cast<engine::ui::Widget*>(bound(*this, "btnMinus")),
                                       dynamic_cast<engine::ui::Widget*>(bound(*this, "btnPlus")),
                                       dynamic_cast<engine::ui::Slider*>(bound(*this, "sliderBuy")),
                                       bound(*this, "labelAmount"), max, [this](int n) { showPrice(n); });
  } else {
    picker_->setMaxAmount(max);
  }
  picker_->setCurAmount(suggestedAmount());
}

// Draws one cell per price entry, left to right, and reuses the nodes of earlier calls because
// this runs on amount changes. Each cell starts where the previous one ended plus kCostGap: with a
// first cell 80 wide, the second stands at 0 + 80 + 15 = 95.
void UIBootCamp::showPrice(int amount) {
  engine::Node* holder = bound(*this, "costNode");
  if (!holder) return;
  auto& costs = *getApp().manager<cost::CostMgr>();
  const std::vector<core::Value> row = priceRow();
  float x = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i >= priceNodes_.size()) {
      priceNodes_.push_back(engine::Node::create());
      holder->addChild(priceNodes_.back());
    }
    engine::Node& cell = *priceNodes_[i];
    cell.setPosition(x, 0);
    std::optional<cost::Cost> c = cost::costOf(row[i]);
    // An entry that is no cost keeps its node, so that node and row indexes stay in step, but
    // takes up no width.
    if (!c) continue;
    // Scales the local cost for the whole purchase: a value of 50 with an amount of 3 shows 150.
    c->value *= amount;
    const std::optional<engine::Size> size = costs.SetCost(cell, *c, true);
    x += (size ? size->width : 0) + kCostGap;
  }
  // Nodes beyond the row's length leave both the holder and the vector, which holds a reference of
  // its own.
  while (priceNodes_.size() > row.size()) {
    priceNodes_.back()->removeFromParent();
    priceNodes_.pop_back();
  }
}

// Checks in the order picked amount, stock, payment, and sends the request only when all pass.
// Nothing is deducted here.
void UIBootCamp::recruit() {
  if (!picker_ || picker_->curAmount <= 0) return;
  const int amount = picker_->curAmount;
  // The stock is asked for again at the tap instead of relying on soldOut_, which dates from the
  // last redraw.
  if (!(getApp().manager<BootCampManager>()->GetMaxAmount(buildId_) > 0)) {
    app::toasts().show(app::Localization::GetDescText(kSoldOutText), false);
    return;
  }
  auto& costs = *getApp().manager<cost::CostMgr>();
  // Each entry must cover the full amount; the first that does not ends the request before
  // anything is sent.
  for (const core::Value& entry : priceRow()) {
    const std::optional<cost::Cost> c = cost::costOf(entry);
    if (c && !costs.CheckCost(c->type, c->param, c->value * amount, true).first) return;
  }
  // The toast holds its own copies: it shows also after the panel closed.
  const std::string name = soldierName_;
  core::Ref<core::Callable> bought = core::function([name, amount](core::Args) {
    if (app::hasService<app::Toasts>())
      app::toasts().show(app::Localization::GetDescText(kBoughtText, name, static_cast<double>(amount)), true);
    return core::Value();
  });
  const core::Value fields[] = {core::Value(buildId_), core::Value(amount)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_BootCampBuy, fields, true, core::Value(bought));
}

// Hangs the timer on a child node of its own, so that it can be stopped by removing that node.
// While ticker_ is set a further call changes nothing and the running second is not restarted.
void UIBootCamp::startCountDown() {
  if (ticker_) return;
  ticker_ = engine::Node::create();
  addChild(ticker_);
  // The first tick on the next frame, then one a second.
  auto elapsed = std::make_shared<double>(-1);
  // A plain pointer, because the window holds the ticker and a counted reference in the ticker's
  // callback would close a cycle.
  UIBootCamp* self = this;
  ticker_->scheduleUpdate([self, elapsed](float dt) {
    // The start value of -1 skips both tests, so the first frame ticks at once and sets 0. After
    // that, frames of 0.4 s add up to 0.4, 0.8 and 1.2; the third one ticks and the count starts
    // again from 0.
    if (*elapsed >= 0) *elapsed += dt;
    if (*elapsed >= 0 && *elapsed < 1) return;
    *elapsed = 0;
    self->countDown();
  });
}

// Clearing ticker_ lets the next sold-out state start a new count-down.
void UIBootCamp::stopCountDown() {
  if (!ticker_) return;
  ticker_->removeFromParent();
  ticker_ = nullptr;
}

void UIBootCamp::countDown() {
  // Without its record the camp shows nothing due and asks for nothing.
  if (!record_) {
    app::nodebits::setText(bound(*this, "labelRemainTime"), app::TimeUtil::FormatTime(kFormat, 0));
    return;
  }
  // Seconds until the restock, by server time. With a period of 3600 and a freshTime 3000 s ago,
  // 600 are left; 4000 s ago gives -400, raised to 0.
  const double left = std::max(period_ - (serverNow() - numberField(record_, "freshTime")), 0.0);
  app::nodebits::setText(bound(*this, "labelRemainTime"), app::TimeUtil::FormatTime(kFormat, left));
  // The exact comparison works because the line above yields 0.0 itself once time is up. The
  // request repeats on every tick until the record's freshTime moves on or the stock returns and
  // stops the ticker.
  if (left == 0) getApp().manager<BootCampManager>()->RefreshSoldier();
}

void registerUIBootCamp() { app::registerView<UIBootCamp>(UIBootCamp::kViewName); }

}  // namespace worldmap
