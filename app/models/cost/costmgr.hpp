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
// It keeps no state. The action points and hero templates come through
// their typed services; the item manager is called through its header.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/managerbase.hpp"

namespace engine {
class Node;
}
namespace engine::ui {
class Text;
}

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

// A price: a drop type, its param (currency code, item or hero template)
// and the amount to pay.
struct Cost {
  int type = 0;
  double param = 0;
  double value = 0;
};
// {type, param, value} of a record, or of a reward's {type, param, amount};
// none when type is not a whole number.
std::optional<Cost> costOf(const core::Value& record);

// Two widgets a screen already has, drawn into in place of a container's
// own (no touch area is added).
struct CostWidgets {
  engine::Node* costIcon = nullptr;
  engine::ui::Text* costVal = nullptr;
};

class CostMgr : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "cost.costmgr";
  static constexpr const char* kLackOfMoneyView = "base.view.uialertlackofmoney";
  static constexpr const char* kHintView = "hint.hintcost";
  // The widget's named children, made on the first call and reused.
  static constexpr const char* kIconSlot = "costIcon";
  static constexpr const char* kValueSlot = "costVal";
  static constexpr const char* kHeldSlot = "costCurVal";
  static constexpr const char* kTouchSlot = "costTouchNode";

  using ManagerBase::ManagerBase;

  // Whether the player can pay, and the amount held (pool value, balance or
  // stack; 0 for other types). Virtual: a test of the hero model gives its
  // own holdings.
  virtual std::pair<bool, double> CheckCost(int type, double param, double value, bool floatHint = false);
  // How many times the cost can be paid: 0 or more.
  double GetCanCostAmount(int type, double param, double value);

  // Draws a price into the container's slots: icon and amount (red unless
  // checkHave is false or the price is affordable; none counts as asking),
  // for items with showCurValue the amount held, and unless skipHint the
  // touch area of the cost hint. The size is the amount's width + 42 by 42;
  // none for a type it cannot draw (logged; the colour is applied).
  std::optional<engine::Size> SetCost(engine::Node& container, const Cost& cost, std::optional<bool> checkHave = {},
                                      bool skipHint = false, bool showCurValue = false);
  std::optional<engine::Size> SetCost(const CostWidgets& widgets, const Cost& cost, std::optional<bool> checkHave = {});
  // A price into widgets of a layout; name and quality serve item prices.
  void SetCostComp(engine::Node* icon, engine::ui::Text* amount, engine::ui::Text* name, engine::Node* quality,
                   const Cost& cost, std::optional<bool> checkHave = {});
  // The touch area that opens the cost hint, for a plain node (or a view)
  // only; one per container, sized and bound by the latest call. The hint
  // points up from (hintX, the area's top), or with autoDirection takes its
  // own side of the area, from (hintX, the area's middle).
  void AddHint(engine::Node& container, const Cost& cost, engine::Size size, float hintX, bool autoDirection = false);

  std::string_view typeName() const override { return "CostMgr"; }
  // The members data may use: costmgr_binding.cpp.
  CORE_BOUND_MEMBERS(CostMgr, ManagerBase)

 private:
  // The pool value of a currency with a pool, else its stored balance.
  double currencyHeld(int code);
  // The stack of the "item" record of that template, if there is one.
  std::optional<double> itemStack(double tmplId) const;
  void hintCurrency(int code);
  void hintItem(double tmplId);
  void colourAmount(engine::ui::Text& amount, const Cost& cost, std::optional<bool> checkHave);
  // Steps 4 and 5 of drawing; container holds the held-amount slot (none
  // for a pair of widgets).
  std::optional<engine::Size> drawCost(engine::Node* icon, engine::ui::Text& amount, engine::Node* container,
                                       const Cost& cost, bool showCurValue);
  void drawItem(double tmplId, const std::string& amountText, engine::Node* icon, engine::ui::Text* amount,
                engine::ui::Text* name = nullptr, engine::Node* quality = nullptr);
};

// The one line that makes getManager("cost.costmgr") find it.
void registerCostMgr();

}  // namespace cost
