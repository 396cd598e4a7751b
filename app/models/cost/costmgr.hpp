#pragma once
// The cost module ("cost.costmgr"): whether the player can pay a price
// {type, param, value}, what the player holds of it and how many times it
// can be paid. A currency with a pool (action points, tokens, crystal) is
// measured by its refilled pool value, which the action-point manager
// works out; any other currency by its stored balance, an item by the stack
// of its one "item" record. Types other than currencies and items never
// pass. With the hint flag a failed test tells the player: the toast
// "{1}不足", or for currencies 1 to 6 the lack-of-money popup. The server
// charges and refuses on its own; this only decides whether a request goes.
//
// It keeps no state. The action-point, item, hero and drop managers are
// asked by key, so either side may be built first.

#include <optional>
#include <string_view>
#include <utility>

#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace cost {

// The drop type codes a cost can have.
struct CostType {
  enum Value : int {
    Currency = 1,
    Hero = 2,
    Item = 4,
    HeroSoul = 23,
  };
};

class CostMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "cost.costmgr";
  static constexpr const char* kActPointKey = "actpoint.actpointmgr";
  static constexpr const char* kItemKey = "item.itemmanager";
  static constexpr const char* kLackOfMoneyView = "base.view.uialertlackofmoney";

  using ManagerBase::ManagerBase;

  // Whether the player can pay, and the amount held (pool value, balance or
  // stack; 0 for other types).
  std::pair<bool, double> CheckCost(int type, double param, double value, bool floatHint = false);
  // How many times the cost can be paid: 0 or more.
  double GetCanCostAmount(int type, double param, double value);

  std::string_view typeName() const override { return "CostMgr"; }
  // The members data may use: costmgr_binding.cpp.
  core::Value member(std::string_view name) override;
  core::Value call(std::string_view method, core::Args args) override;

 private:
  // The pool value of a currency with a pool, else its stored balance.
  double currencyHeld(int code);
  // The stack of the "item" record of that template, if there is one.
  std::optional<double> itemStack(double tmplId) const;
  void hintCurrency(int code);
  void hintItem(double tmplId);
};

// The one line that makes getManager("cost.costmgr") find it.
void registerCostMgr();

}  // namespace cost
