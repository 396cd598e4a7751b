/*
 * Draws what a war city allows in orders and sends the mark or the assembly on a tap. onUpdate
 * takes a snapshot from nation::cityOrders at server time and keeps it in drawn_. The taps take a
 * snapshot of their own, since time and data may have moved on since the last draw. Replies only
 * show a toast; the view redraws through the data listener or when the count-down ends.
 */
#include "app/views/war/country/uicountryofficeorder.hpp"

#include <functional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/whole.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

using app::nodebits::bound;
using app::nodebits::show;

// The cost row as a price: nothing without a row.
std::optional<cost::Cost> priceOf(const core::Value& row) {
  // Without a price onUpdate shows neither the cost nor the free label, and tapAssemble sends
  // nothing.
  if (!row.isTable()) return std::nullopt;
  // A type that does not convert to an int leaves the row without a price, just like a missing
  // row.
  const std::optional<int> type = core::wholeIn<int>(app::numberField(row, "costtype"));
  if (!type) return std::nullopt;
  return cost::Cost{*type, app::numberField(row, "costparam"), app::numberField(row, "costvalue")};
}

}  // namespace

void UICountryOfficeOrder::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = war::parentArg(args, 0);
  // Every snapshot is taken for this city, so it is read before the first onUpdate.
  cityId_ = core::arg(args, 1).numberOr(0);
  app::nodebits::onTap(bound(*this, "btClose"), [this] { war::closePopup(*this); });
  app::nodebits::onTap(bound(*this, "btSign"), [this] { tapSign(); });
  app::nodebits::onTap(bound(*this, "btAssemble"), [this] { tapAssemble(); });
  onUpdate();
  app::ViewUtil::ListenPlayerDataChange(this,
                                        app::ViewUtil::PlayerDataTags{"warcountry", "warCountryServant", "warcity"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UICountryOfficeOrder::onUpdate() {
  const double now = war::serverNow();
  drawn_ = nation::cityOrders(getApp(), cityId_, now);
  const nation::CityOrders& c = drawn_;
  show(bound(*this, "ndAttack"), !c.own);
  show(bound(*this, "ndDefence"), c.own);
  // The caption names what a tap will do, so a marked city carries the unmark text.
  const core::Value caption(app::Localization::GetDescText(c.marked ? nation::kUnmarkCaption : nation::kMarkCaption));
  app::nodebits::setFormat(bound(*this, "lbSign"), core::Args(&caption, 1));

  // Grey is only the look here; tapAssemble checks assembleOpen again for itself.
  app::nodebits::grey(bound(*this, "btAssemble"), !c.assembleOpen);
  show(bound(*this, "lbAssembleWarn"), !c.own);
  engine::Node* left = bound(*this, "lbAssembleTime");
  const bool counting = c.own && c.assembling;
  show(left, counting);
  // When the count-down ends, onUpdate runs again and reads the orders anew. In the other case the
  // label may still be counting from an earlier draw, so it is stopped and not just hidden.
  if (left) {
    if (counting)
      app::TimeUtil::SetTimeCountDown(*left, {}, c.assembleEndTime,
                                      app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { onUpdate(); })));
    else
      app::TimeUtil::StopTimeCountDown(*left);
  }

  // Three cases: a value of 0 shows the free label alone, a value of 50 shows icon and number, and
  // no price hides all three. SetCostComp dereferences the price, so it runs in the second case
  // only.
  const std::optional<cost::Cost> price = priceOf(c.cost);
  const bool free = price && price->value == 0;
  show(bound(*this, "lbFree"), free);
  engine::Node* icon = bound(*this, "ndCost");
  engine::ui::Text* value = app::nodebits::boundText(*this, "lbCost");
  show(icon, price && !free);
  show(value, price && !free);
  if (price && !free) getApp().manager<cost::CostMgr>()->SetCostComp(icon, value, nullptr, nullptr, *price, true);
}

void UICountryOfficeOrder::tapSign() {
  // Orders are an officer's: nothing goes out for anyone else.
  if (!getApp().manager<campaignmap::OfficeMgr>()->getSelfOffice()) return;
  const nation::CityOrders c = nation::cityOrders(getApp(), cityId_, war::serverNow());
  // Both ids are copied, so a confirmation given later sends the pair that was valid at the tap,
  // even if the mark has changed in between.
  const double from = c.signCityId, to = c.markTo;
  if (!c.askFirst) {
    sendSign(from, to);
    return;
  }
  const std::function<void()> go =
      app::ViewUtil::SafeAckFunc(this, std::function<void()>([this, from, to] { sendSign(from, to); }));
  app::alerts().confirm(app::Localization::GetDescText(nation::kMarkOther), go);
}

void UICountryOfficeOrder::sendSign(double from, double to) {
  app::sendWaiting(*this, native::MSG_TAG::War_ServantSignCity, {core::Value(from), core::Value(to)},
                   [to](const std::string& error) {
                     // A target of 0 means the mark was taken away; the toast follows the target
                     // that was sent, not anything in the reply.
                     if (!error.empty())
                       app::toasts().show(error, false);
                     else
                       app::toasts().show(to == 0 ? nation::kUnmarked : nation::kMarked, true);
                   });
}

void UICountryOfficeOrder::tapAssemble() {
  if (!getApp().manager<campaignmap::OfficeMgr>()->getSelfOffice()) return;
  const nation::CityOrders c = nation::cityOrders(getApp(), cityId_, war::serverNow());
  // A tap on the grey button ends here, as does one made after another assembly has closed this
  // one.
  if (!c.assembleOpen) return;
  const std::optional<cost::Cost> price = priceOf(c.cost);
  if (!price) return;
  // A price of 0 skips the cost check. For a value of 50 CheckCost has to answer true in its first
  // part, or nothing is sent.
  if (price->value > 0 &&
      !getApp().manager<cost::CostMgr>()->CheckCost(price->type, price->param, price->value, true).first)
    return;
  app::sendWaiting(*this, native::MSG_TAG::War_ServantAssembleCity, {core::Value(cityId_)},
                   [](const std::string& error) {
                     if (!error.empty())
                       app::toasts().show(error, false);
                     else
                       app::toasts().show(nation::kAssembled, true);
                   });
}

void registerUICountryOfficeOrder() { app::registerView<UICountryOfficeOrder>(UICountryOfficeOrder::kViewName); }

}  // namespace war::country
