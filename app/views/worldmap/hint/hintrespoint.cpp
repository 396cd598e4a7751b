/*
 * Fills the description block of a resource point's hint, in one form for a held point and another
 * for one not held. Both start from the point's template, found through the building template's
 * param, write the hourly yield and a gather amount, and end by fitting the holder to the visible
 * rows. The held form keeps its block in desc_, because the end of the cooldown count-down draws
 * it again through the same method.
 */
#include "app/views/worldmap/hint/hintrespoint.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/gathering.hpp"
#include "app/models/worldmap/logicglobaldef.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

using namespace hint;

namespace {

void currencyIcon(app::MyApp& app, engine::Node* node, int code) {
  if (node) app.manager<currency::CurrencyManager>()->SetCurrency(code, std::nullopt, node, nullptr, nullptr, false);
}

// Table values arrive as numbers; this turns one into the code the currency calls expect, with 0
// standing in for a value that is no number.
int currencyOf(const core::Value& v) { return currency::currencyCode(v.numberOr(0)); }

// The first drop entry's currency and amount, else the yield currency and 0.
std::pair<int, double> gatherRow(const core::Value& point) {
  const core::Value drops = fieldOf(point, "dropList");
  const core::Value first = drops.isTable() ? drops.asTable().get(core::Value(1)) : core::Value();
  if (first.isTable()) return {currencyOf(fieldOf(first, "param")), numberField(first, "amount")};
  return {currencyOf(fieldOf(point, "yieldType")), 0};
}

}  // namespace

double HintResPoint::CalculateComData(int currencyType) {
  // The sum comes without the workshop bonus; ShowDesc passes it through CaculateIncrease before
  // showing it.
  const IncomeRule rule{.span = LogicGlobalDef::BuildingCurrencyGatherTime, .heldOnly = true, .countOnce = false};
  return incomeEstimate(getApp(), currencyType, rule).total();
}

double HintResPoint::CaculateIncrease(int currencyType, double value) {
  return withWorkshopBonus(getApp(), currencyType, value);
}

// Callers must test the result with isTable and stop on nil, as both description methods do.
core::Value HintResPoint::pointTmpl() {
  const double id = numberField(buildingTmpl, "param");
  const core::Value point = getApp().manager<ResPoint>()->GetResPointTmpl(id);
  if (!point.isTable()) core::printError("can't find respoint template %s", core::formatNumber(id).c_str());
  return point;
}

void HintResPoint::fillYield(app::ViewBase& desc, const core::Value& point) {
  currencyIcon(getApp(), bound(desc, "ndIcon"), currencyOf(fieldOf(point, "yieldType")));
  // Rounded down, so a yield of 99.7 per hour reads 99.
  localText(bound(desc, "lbAmount"), {core::Value(std::floor(hourlyYield(point)))});
}

// Must run after the rows have been shown or hidden, since hidden ones are left out of the
// measure. Rows spanning -30 to 10 and 10 to 50 give low = -30 and high = 50: the block moves up
// to y = 30 and the holder becomes 80 high, its width unchanged.
void HintResPoint::fit(app::ViewBase& desc, const char* holder) {
  engine::Node* content = desc.getResourceNode();
  engine::Node* box = bound(*this, holder);
  if (!content || !box) return;
  float low = std::numeric_limits<float>::max(), high = 0;
  for (const auto& child : content->getChildren()) {
    if (!child->isVisible()) continue;
    const engine::Rect r = child->getBoundingBox();
    low = std::min(low, r.minY());
    high = std::max(high, r.minY() + r.size.height);
  }
  // With no visible child low is still the largest float; both are zeroed so that the holder gets
  // height 0 and the block a sane position.
  if (low > high) low = high = 0;
  desc.setPosition(desc.getPosition().x, -low);
  box->setContentSize({box->getContentSize().width, high - low});
}

void HintResPoint::ShowDescNotOccupy(app::ViewBase* desc) {
  if (!desc) return;
  const core::Value point = pointTmpl();
  if (!point.isTable()) return;
  fillYield(*desc, point);
  const auto [code, amount] = gatherRow(point);
  // The increase counts in thousandths and the bonus is rounded down: an amount of 333 with an
  // increase of 100 gives 33.3, so 33, and the label shows 366.
  const double bonus = std::floor(amount * getApp().manager<city::CityMgr>()->GetCurrencyIncrease(code) / 1000);
  currencyIcon(getApp(), bound(*desc, "ndGatherIcon"), code);
  localText(bound(*desc, "lbGatherAmount"), {core::Value(amount + bonus)});
  // Hidden before the fit, so the cooldown row takes no height here.
  show(bound(*desc, "ndGatherCd"), false);
  fit(*desc, "nodeDescNotOccupy");
}

// A null block means draw the kept one again, which the count-down's end relies on; null before a
// first block does nothing.
void HintResPoint::ShowDesc(app::ViewBase* desc) {
  if (desc) desc_ = core::Ref<app::ViewBase>(desc);
  if (!desc_) return;
  const core::Value point = pointTmpl();
  if (!point.isTable()) return;
  fillYield(*desc_, point);
  currencyIcon(getApp(), bound(*desc_, "ndGatherIcon"), gatherRow(point).first);
  const int code = currencyOf(fieldOf(point, "yieldType"));
  localText(bound(*desc_, "lbGatherAmount"), {core::Value(CaculateIncrease(code, CalculateComData(code)))});
  // The yield and the estimate are already written at this point; a missing record leaves out the
  // cooldown, the button title and the fit.
  if (!recordWhere(getApp(), "respoint", "buildId", buildId)) {
    core::printError("occupied respoint %s no data!!!", core::formatNumber(buildId).c_str());
    return;
  }
  const double cdEnd =
      numberField(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player"), "gatherCdTime");
  engine::Node* row = bound(*desc_, "ndGatherCd");
  engine::Node* clock = bound(*desc_, "lbCdTime");
  // cdEnd is a moment on the server's clock, not a duration: an end of 1000 at server time 940
  // leaves 60 to count.
  const bool cooling = cdEnd > serverNow();
  show(row, cooling);
  if (cooling && clock) {
    // When the end is reached, the redraw finds cooling false, hides the row and refits the
    // holder; the frame's size is updated after that because it depends on the new height.
    app::TimeUtil::SetTimeCountDown(*clock, {}, cdEnd, [this] {
      ShowDesc(nullptr);
      UpdateContentSize();
    });
  } else if (clock && app::TimeUtil::IsCountingDown(*clock)) {
    app::TimeUtil::StopTimeCountDown(*clock);
  }
  titleButton(bound(*this, "btnVisit"), kVisitTitle);
  fit(*desc_, "nodeDesc");
}

}  // namespace worldmap
