/*
 * Implements the shared life of the purchase dialogs and their price sums. A dialog calls bind
 * first, which finds the parent, then open, and later closes through doClose or closeThen; closed_
 * makes every close after the first do nothing.
 */
#include "app/views/base/purchasedialog.hpp"

#include <optional>
#include <utility>

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

// With cyValue 100, valueGrow 10, bought 2 and n 3 the sum is 120 + 130 + 140 = 390. An n of 0 or
// less gives 0.
double PriceEntry::sum(double bought, int n) const {
  double total = 0;
  // k is wide: n may be INT_MAX.
  for (long long k = 1; k <= n; ++k) total += cyValue + valueGrow * (bought + k - 1);
  return total;
}

std::vector<PriceEntry> priceEntries(const core::Value& shopTmpl) {
  std::vector<PriceEntry> out;
  const core::Value list = recordField(shopTmpl, "cost");
  if (!list.isTable()) return out;
  const std::size_t n = list.asTable().length();
  // Script lists count from 1. A template without a cost table has already returned an empty list.
  for (std::size_t i = 1; i <= n; ++i) {
    const core::Value e = list.asTable().get(static_cast<double>(i));
    const std::optional<int> type = core::wholeIn<int>(recordField(e, "cyType"));
    if (!type) continue;
    out.push_back({*type, numberField(e, "cyValue"), numberField(e, "valueGrow")});
  }
  return out;
}

void PurchaseDialog::bind(core::Args args) {
  ViewUtil::BindComponent(*this);
  const core::Value& p = core::arg(args, 0);
  // A plain pointer that does not keep the parent alive, so the parent must still exist when
  // open() runs.
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
}

void PurchaseDialog::open() {
  if (!parent_) {
    core::printError("%.*s: no parent node to open on", static_cast<int>(getName().size()), getName().data());
    return;
  }
  SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void PurchaseDialog::doClose() {
  if (closed_) return;
  // Set before the popup starts closing, so a repeated call on the way returns at once.
  closed_ = true;
  if (getParent()) SecondaryView::CloseSecondaryView(getParent(), this);
}

void PurchaseDialog::closeThen(const std::function<void()>& fn) {
  // Held: the close may be the last hold on the dialog, and fn may read it.
  core::Ref<engine::Node> self(this);
  doClose();
  if (fn) core::guarded(fn);
}

// The buttons are the dialog's own nodes: they never outlive it.
void PurchaseDialog::onClick(std::string_view button, std::function<void()> fn) {
  nodebits::onClick(node(button), std::move(fn));
}

engine::Node* PurchaseDialog::node(std::string_view name) { return nodebits::bound(*this, name); }

engine::ui::Text* PurchaseDialog::text(std::string_view name) { return nodebits::boundText(*this, name); }

}  // namespace app
