#pragma once
// What the purchase and item-use dialogs share: the popup they open as and
// close through (a button first starts the close, then calls the caller
// back), records read field by field whether they come as tables or as
// player-data rows, and the price rule of shop items: the k-th purchase from now of an item bought `amount`
// times costs cyValue + valueGrow x (amount + k - 1) in each price entry.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace app {

// One price entry of a shop item template.
struct PriceEntry {
  int cyType = 0;
  double cyValue = 0;
  double valueGrow = 0;

  // Purchases 1 to n from now of an item bought `bought` times.
  double sum(double bought, int n) const;
};
// The template's `cost` list, in order; entries without a currency (a whole
// number) are skipped.
std::vector<PriceEntry> priceEntries(const core::Value& shopTmpl);

class PurchaseDialog : public ViewBase {
 public:
  using ViewBase::ViewBase;

  // Starts closing through the popup stack; a dialog that was never opened
  // leaves its parent.
  void doClose();
  // Whether a close has been started (the popup is closing or gone).
  bool isClosed() const { return closed_; }
  // doClose() and isClosed (purchasedialog_binding.cpp, as for each
  // dialog's own members), then the view's own members.
  CORE_BOUND_MEMBERS(PurchaseDialog, ViewBase)

 protected:
  // Binds the layout and keeps the parent of the first argument.
  void bind(core::Args args);
  // Opens over the parent kept by bind (an error line without one).
  void open();
  // Closes, then calls fn (guarded: a failing callback is reported).
  void closeThen(const std::function<void()>& fn);
  // A button's click handler (none when the layout has no such button).
  void onClick(std::string_view button, std::function<void()> fn);
  engine::Node* node(std::string_view name);
  engine::ui::Text* text(std::string_view name);

  engine::Node* parent_ = nullptr;

 private:
  bool closed_ = false;
};

// Registers the six dialogs under their view names.
void registerPurchaseDialogs();

}  // namespace app
