// What data may read and call on the purchase and item-use dialogs.

#include "app/views/base/purchasedialog.hpp"
#include "app/views/base/uialertitembuy.hpp"
#include "app/views/base/uiconfirmitem.hpp"
#include "core/callable.hpp"

namespace app {
namespace {

// isClosed is a method registered as a field, so data reads it as a value, while doClose has to be
// called. These entries are the ones common to the dialogs.
const core::MemberTable<PurchaseDialog>& dialogMembers() {
  static const auto table = [] {
    core::MemberTable<PurchaseDialog> t;
    t.field("isClosed", &PurchaseDialog::isClosed).method("doClose", &PurchaseDialog::doClose);
    return t;
  }();
  return table;
}

// Like the other tables here, it is filled once by the lambda on first use and stays constant, so
// callers may keep the reference.
const core::MemberTable<UIAlertItemBuy>& itemBuyMembers() {
  static const auto table = [] {
    core::MemberTable<UIAlertItemBuy> t;
    t.method("onSure", &UIAlertItemBuy::onSure);
    return t;
  }();
  return table;
}

// The amounts are registered as fields and read by name; isMax and affordableMax are registered as
// methods, so data has to call them.
const core::MemberTable<UIAlertItemBuyBarrack>& barrackMembers() {
  static const auto table = [] {
    core::MemberTable<UIAlertItemBuyBarrack> t;
    t.field("buyAmount", &UIAlertItemBuyBarrack::buyAmount)
        .field("maxAmount", &UIAlertItemBuyBarrack::maxAmount)
        .method("isMax", &UIAlertItemBuyBarrack::isMax)
        .method("affordableMax", &UIAlertItemBuyBarrack::affordableMax)
        .method("onSure", &UIAlertItemBuyBarrack::onSure);
    return t;
  }();
  return table;
}

// The strings are the names data uses, so renaming one breaks its callers even though the C++
// still compiles.
const core::MemberTable<UIConfirmItem>& confirmMembers() {
  static const auto table = [] {
    core::MemberTable<UIConfirmItem> t;
    t.field("amount", &UIConfirmItem::amount)
        .field("maxAmount", &UIConfirmItem::maxAmount)
        .method("onOk", &UIConfirmItem::onOk);
    return t;
  }();
  return table;
}

}  // namespace

// Each class returns its own table; a member added to a dialog is visible to data only once it is
// registered in the matching table above.
const core::MemberTable<PurchaseDialog>& PurchaseDialog::memberTable() { return dialogMembers(); }
const core::MemberTable<UIAlertItemBuyBarrack>& UIAlertItemBuyBarrack::memberTable() { return barrackMembers(); }
const core::MemberTable<UIConfirmItem>& UIConfirmItem::memberTable() { return confirmMembers(); }
const core::MemberTable<UIAlertItemBuy>& UIAlertItemBuy::memberTable() { return itemBuyMembers(); }

}  // namespace app
