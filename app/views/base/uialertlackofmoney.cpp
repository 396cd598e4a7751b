/*
 * Fills the shortage dialog in a single pass of onCreate: the currency type is checked, picks a
 * table row, and the row and the currency manager supply the icon and texts. open() comes last, so
 * a refused type never shows a dialog.
 */
#include "app/views/base/uialertlackofmoney.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "core/log.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

namespace {

// The position in kRows is the key: type 3 reads kRows[2], "iconwood". A new row must keep this
// order.
struct Row {
  const char* icon;
  const char* button;
};
// By currency type 1 to 6.
constexpr Row kRows[] = {
    {"icongold", "立即获取钻石"},  {"iconcoin", "立即获取铜钱"}, {"iconwood", "立即获取木材"},
    {"iconstone", "立即获取石料"}, {"iconiron", "立即获取铁矿"}, {"iconcrystal", "立即获取水晶"},
};

}  // namespace

void UIAlertLackOfMoney::onCreate(core::Args args) {
  bind(args);
  type_ = currency::currencyCode(core::arg(args, 1).numberOr(0));
  // This check has to come before the kRows lookup, which does no range test of its own.
  if (!currency::hasLackOfMoneyPopup(type_)) {
    core::printError("UIAlertLackOfMoney: currency %d has no shortage dialog", type_);
    return;
  }
  const Row& row = kRows[type_ - 1];
  // Rows are compared by address, so exactly one icon stays visible whatever the layout showed
  // before.
  for (const Row& r : kRows)
    if (engine::Node* icon = node(r.icon)) icon->setVisible(&r == &row);
  if (engine::ui::Text* t = text("textBtn")) t->setString(Localization::GetDescText(row.button));
  auto currencies = getApp().manager<currency::CurrencyManager>();
  const std::string name = Localization::GetDescText(currencies->GetCurrencyName(type_));
  if (engine::ui::Text* t = text("textTitle")) t->setString(Localization::GetDescText("{1}不足", name));
  const bool diamonds = type_ == currency::CURRENCY_TYPE::RMB;
  if (engine::Node* go = node("textGo")) go->setVisible(!diamonds);
  if (diamonds) {
    // The store opens over the running scene; this dialog stays under it.
    onClick("btnGo", [] {
      if (!sceneViews().open(kStoreView)) core::printInfo("UIAlertLackOfMoney: %s not shown", kStoreView);
    });
  } else {
    // The hidden button gets no click handler here; textGo takes its place.
    if (engine::Node* b = node("textBtn")) b->setVisible(false);
    if (engine::Node* b = node("btnGo")) b->setVisible(false);
  }
  if (engine::ui::Text* t = text("textGo")) t->setString(currencies->GetCurrencyGotoDesc(type_));
  onClick("btClose", [this] { doClose(); });
  open();
}

}  // namespace app
