// What data may read and call on the purchase and item-use dialogs.

#include "app/views/base/purchasedialog.hpp"
#include "app/views/base/uialertitembuy.hpp"
#include "app/views/base/uiconfirmitem.hpp"
#include "core/callable.hpp"

namespace app {
namespace {

const core::MemberTable<PurchaseDialog>& dialogMembers() {
  static const auto table = [] {
    core::MemberTable<PurchaseDialog> t;
    t.field("isClosed", &PurchaseDialog::isClosed).method("doClose", &PurchaseDialog::doClose);
    return t;
  }();
  return table;
}

const core::MemberTable<UIAlertItemBuy>& itemBuyMembers() {
  static const auto table = [] {
    core::MemberTable<UIAlertItemBuy> t;
    t.method("onSure", &UIAlertItemBuy::onSure);
    return t;
  }();
  return table;
}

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

core::Value PurchaseDialog::member(std::string_view name) {
  return dialogMembers().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value PurchaseDialog::call(std::string_view method, core::Args args) {
  return dialogMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

core::Value UIAlertItemBuy::call(std::string_view method, core::Args args) {
  return itemBuyMembers().callOr(*this, method, args, [&] { return PurchaseDialog::call(method, args); });
}

core::Value UIAlertItemBuyBarrack::member(std::string_view name) {
  return barrackMembers().getOr(*this, name, [&] { return PurchaseDialog::member(name); });
}

core::Value UIAlertItemBuyBarrack::call(std::string_view method, core::Args args) {
  return barrackMembers().callOr(*this, method, args, [&] { return PurchaseDialog::call(method, args); });
}

core::Value UIConfirmItem::member(std::string_view name) {
  return confirmMembers().getOr(*this, name, [&] { return PurchaseDialog::member(name); });
}

core::Value UIConfirmItem::call(std::string_view method, core::Args args) {
  return confirmMembers().callOr(*this, method, args, [&] { return PurchaseDialog::call(method, args); });
}

}  // namespace app
