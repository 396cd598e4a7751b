/*
 * Fills two confirmation dialogs from their call arguments and wires the sure button to close the
 * dialog and hand on the OK callback. Both bind their arguments first, since the node lookups and
 * the callback follow from there, and open themselves last, once the content is in place.
 */
#include "app/views/base/uialertbuy.hpp"

#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

namespace {

constexpr const char* kFormatField = "buyTimeFormat";

// Anything that is not callable gives an empty function, which is passed to closeThen as it is.
// The lambda holds its own reference to the callable.
std::function<void()> callbackOf(const core::Value& v) {
  if (!v.isCallable()) return {};
  return [f = v.callableRef()] { f->call({}); };
}

}  // namespace

void UIAlertBuy::onCreate(core::Args args) {
  bind(args);
  if (engine::ui::Text* desc = text("alertDesc")) desc->setString(core::toDisplayText(core::arg(args, 1)));
  auto currencies = getApp().manager<currency::CurrencyManager>();
  // A missing or non-numeric type or amount is read as 0.
  const int type = currency::currencyCode(core::arg(args, 2).numberOr(0));
  currencies->SetCurrency(type, core::arg(args, 3).numberOr(0), node("costType"), text("costValue"), nullptr, false);
  onOk_ = callbackOf(core::arg(args, 4));
  onClick("btCancel", [this] { doClose(); });
  onClick("btSure", [this] { closeThen(onOk_); });
  open();
}

// A layout without the row is accepted, but a row without a callable autoUpdate raises an error,
// as the list could not be shown.
void UIAlertCurrencyBuy::fillRow(std::string_view name, const core::Value& list) {
  engine::Node* row = node(name);
  if (!row) return;
  const core::Value update = ViewUtil::BoundField(*row, "autoUpdate");
  if (!update.isCallable()) core::raise("UIAlertCurrencyBuy: " + std::string(name) + " is not a filled row");
  update.asCallable().call(core::Args(&list, 1));
}

void UIAlertCurrencyBuy::showBuyTime(double times) {
  auto* rich = dynamic_cast<RichText*>(node("lbBuyTime"));
  if (!rich) return;
  // The layout's text is the format; it is kept on the node at the first
  // fill, as a text label keeps its template.
  core::Value format = ViewUtil::BoundField(*rich, kFormatField);
  // Without the stored format a second call would take the already filled text as its format, and
  // the new number would have no place to go.
  if (!format.isText()) {
    format = core::Value(rich->getString());
    ViewUtil::SetBoundField(*rich, kFormatField, format);
  }
  const core::Value n(times);
  rich->setString(core::toDisplayText(Localization::GetDesc(format.asText(), core::Args(&n, 1))));
  rich->formatText();
  if (auto box = rich->getBoundingBox()) rich->setMaxWidth(box->size.width);
}

void UIAlertCurrencyBuy::onCreate(core::Args args) {
  bind(args);
  fillRow("ndDrop", core::arg(args, 1));
  const core::Value& times = core::arg(args, 3);
  if (times.isNumber()) showBuyTime(times.asNumber());
  // Without a number the line is hidden, so the unfilled format does not show.
  if (engine::Node* line = node("lbBuyTime")) line->setVisible(times.isNumber());
  fillRow("ndCost", core::arg(args, 2));
  onOk_ = callbackOf(core::arg(args, 4));
  onClick("btSure", [this] { closeThen(onOk_); });
  open();
}

}  // namespace app
