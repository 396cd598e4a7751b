// The UI facade's spending and item-use dialogs, and the registration of
// all six dialog views.

#include <vector>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/purchasedialog.hpp"
#include "app/views/base/uialertbuy.hpp"
#include "app/views/base/uialertitembuy.hpp"
#include "app/views/base/uialertlackofmoney.hpp"
#include "app/views/base/uiconfirmitem.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

namespace {

using app::nodebits::nodeValue;

// An empty function becomes nil, so the view can see that there is no callback. Wrapped as it is,
// it would look callable and throw when called.
core::Value okValue(std::function<void()> ok) {
  if (!ok) return {};
  return core::Value(core::function([ok](core::Args) { ok(); }));
}

// The Args point into argv, which has to stay alive until createView returns. A temporary list in
// the call does, as it lasts to the end of the full expression.
core::Ref<ViewBase> create(const char* name, const std::vector<core::Value>& argv) {
  if (!AppStatic) core::raise(std::string("BaseUtil: no app object to create ") + name + " with");
  return AppStatic->createView(name, core::Args(argv.data(), argv.size()));
}

}  // namespace

void BaseUtil::AlertBuy(engine::Node* parent, const std::string& text, int currencyType, double amount,
                        std::function<void()> ok) {
  // The view reads its arguments by position, so this order has to match what it expects. The
  // returned reference is dropped, and the dialog lives on only through a reference taken
  // elsewhere during creation.
  create(UIAlertBuy::kViewName,
         {nodeValue(parent), core::Value(text), core::Value(currencyType), core::Value(amount), okValue(ok)});
}

void BaseUtil::AlertDropBuy(engine::Node* parent, const core::Value& rewards, const core::Value& costs,
                            std::optional<double> timesBought, std::function<void()> ok) {
  // An unknown purchase count still fills its place with nil; leaving it out would move the
  // callback from fifth place to fourth.
  create(UIAlertCurrencyBuy::kViewName,
         {nodeValue(parent), rewards, costs, timesBought ? core::Value(*timesBought) : core::Value(), okValue(ok)});
}

core::Ref<ViewBase> BaseUtil::ConfirmItem(engine::Node* parent, double tmplId,
                                          std::function<std::optional<std::string>(int amount)> text,
                                          std::function<double()> max, AmountFn ok) {
  // Each of the three stays nil unless its function was given, so the view is not handed a
  // callable with nothing behind it.
  core::Value textFn, maxFn, okFn;
  if (text)
    textFn = core::Value(core::function([text](core::Args a) {
      // The view's amount is made an int before the call, so 3 asks for text(3). A missing text
      // goes back as nil, which is how the refusal of an amount reaches the view.
      const auto words = text(core::clampWhole<int>(core::arg(a, 0), 0));
      return words ? core::Value(*words) : core::Value();
    }));
  // The limit is asked for anew at each call of the view, not fixed when the dialog is created.
  if (max) maxFn = core::Value(core::function([max](core::Args) { return core::Value(max()); }));
  if (ok) okFn = core::Value(core::function([ok](core::Args a) { ok(core::clampWhole<int>(core::arg(a, 0), 0)); }));
  return create(UIConfirmItem::kViewName, {nodeValue(parent), core::Value(tmplId), textFn, maxFn, okFn});
}

void BaseUtil::addDialogEntries(ServiceModule& module) {
  // Data's own values go to the views as they are: the views read them.
  auto createFrom = [](const char* view, core::Args a) {
    core::Ref<ViewBase> v = create(view, std::vector<core::Value>(a.begin(), a.end()));
    // The view is handed out as a plain node reference, or nil when none was created.
    return v ? core::Value(core::Ref<engine::Node>(v.get())) : core::Value();
  };
  // The two buying entries give nothing back, while ConfirmItem returns its view, just as the
  // typed methods do.
  module.method("AlertBuy", core::function([createFrom](core::Args a) { createFrom(UIAlertBuy::kViewName, a); }))
      .method("AlertDropBuy",
              core::function([createFrom](core::Args a) { createFrom(UIAlertCurrencyBuy::kViewName, a); }))
      .method("ConfirmItem",
              core::function([createFrom](core::Args a) { return createFrom(UIConfirmItem::kViewName, a); }));
}

// The dialog entries create their views by these same names, so this has to run before the first
// of them is used.
void registerPurchaseDialogs() {
  registerView<UIAlertBuy>(UIAlertBuy::kViewName);
  registerView<UIAlertCurrencyBuy>(UIAlertCurrencyBuy::kViewName);
  registerView<UIAlertItemBuy>(UIAlertItemBuy::kViewName);
  registerView<UIAlertItemBuyBarrack>(UIAlertItemBuyBarrack::kViewName);
  registerView<UIAlertLackOfMoney>(UIAlertLackOfMoney::kViewName);
  registerView<UIConfirmItem>(UIConfirmItem::kViewName);
}

}  // namespace app
