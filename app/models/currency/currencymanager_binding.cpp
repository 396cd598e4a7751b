// What data may reach of the currency manager by name: the two code tables
// and the questions on codes, balances and amounts.

#include "app/models/currency/currencymanager.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"

namespace currency {

namespace {

using CM = CurrencyManager;

// Counts up from 1 until currencyInfo returns null, so a row added to the currency table appears
// without a change here. Each call builds a new table, so a write to one result does not reach the
// next.
core::Value typeTable() {
  auto t = core::Table::make();
  for (int code = 1; const CurrencyInfo* c = currencyInfo(code); ++code) t->set(c->typeName, core::Value(code));
  return core::Value(t);
}

// Keyed by the code itself: 1 gives "gold", where typeTable gives 1 for "RMB".
core::Value nameTable() {
  auto t = core::Table::make();
  for (int code = 1; const CurrencyInfo* c = currencyInfo(code); ++code)
    t->set(core::Value(code), core::Value(c->field));
  return core::Value(t);
}

// A widget argument: nil, or a node of that kind (anything else counts as absent).
template <class T>
T* widgetArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  // asHost is reached only for a host value; the cast then gives null for a node of another kind.
  return v.isHost() ? dynamic_cast<T*>(&v.asHost()) : nullptr;
}

// Anything but a number becomes nullopt instead of an error, and the drawing methods show that as
// 0.
std::optional<double> amountArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
}

const core::MemberTable<CM>& members() {
  // Built on the first call and kept for the life of the program, which is what makes returning a
  // reference valid.
  static const auto table = [] {
    core::MemberTable<CM> t;
    t.field("CURRENCY_TYPE", [](CM&) { return typeTable(); })
        .field("CURRENCY_NAME", [](CM&) { return nameTable(); })
        .method("GetCurrency", &CM::GetCurrency)
        .method("CheckCurrency", &CM::CheckCurrency)
        .method("GetCurrencyName", &CM::GetCurrencyName)
        .method("GetCurrencyGotoDesc", &CM::GetCurrencyGotoDesc)
        .method("GetCurrencyTypeByName", &CM::GetCurrencyTypeByName)
        .method("GetCurrencyQuality", &CM::GetCurrencyQuality)
        .method("GetCurrencyString",
                [](CM&, core::Args a) {
                  return core::Value(CM::GetCurrencyString(core::argAs<double>(a, 0, "GetCurrencyString")));
                })
        .method("SetCurrency",
                [](CM& m, core::Args a) {
                  // The positions follow the C++ signature: code, amount, icon, amount label, name
                  // label, check. Only the code goes through argAs; a wrong amount or widget just
                  // counts as absent, and check is read by truthiness, so it need not be a
                  // boolean.
                  m.SetCurrency(core::argAs<int>(a, 0, "SetCurrency"), amountArg(a, 1), widgetArg<engine::Node>(a, 2),
                                widgetArg<engine::ui::Text>(a, 3), widgetArg<engine::ui::Text>(a, 4),
                                core::arg(a, 5).truthy());
                  return core::Value();
                })
        .method("SetSpeCurrency",
                [](CM& m, core::Args a) {
                  // There is no check argument: SetSpeCurrency compares with no balance, so the
                  // label keeps its colour.
                  m.SetSpeCurrency(core::argAs<int>(a, 0, "SetSpeCurrency"), amountArg(a, 1),
                                   widgetArg<engine::Node>(a, 2), widgetArg<engine::ui::Text>(a, 3),
                                   widgetArg<engine::ui::Text>(a, 4));
                  return core::Value();
                })
        .method("GetCurrencyTotleString", [](CM&, core::Args a) {
          return core::Value(CM::GetCurrencyTotleString(core::argAs<double>(a, 0, "GetCurrencyTotleString")));
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<CurrencyManager>& CurrencyManager::memberTable() { return members(); }

}  // namespace currency
