#pragma once
// The goods cell of the exchange lists ("barrack.nodeexchange", layout
// "ui/barrack/barrack_exchange_node"), 280 by 118. Every fill lets the
// cell's button pass touches on, so the list scrolls and gets the tap, and
// sets every node it uses (cells are reused).
//
// UpdateShopItem: a goods entry {dataId, shopid, id, buyAmount,
// shopitemTmpl}: the next unit's price from the first cost entry and the
// drop (amount only above 1, name in its quality's colour).
// UpdateShowShopDropItem: a show entry {tmplId, power}: the item, its
// grade ("低", "中", "高") and the cost hint of one unit; no price.
// Update: an academy item row {id, price}: the item and its price in
// currency 10.

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace shop {

class NodeExchange final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "barrack.nodeexchange";
  static constexpr int kSoldierium = 10;
  static inline const app::ViewClass<NodeExchange> kViewClass{
      {.RESOURCE_FILENAME = "ui/barrack/barrack_exchange_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "NodeExchange"; }

  void UpdateShopItem(const core::Value& entry);
  void UpdateShowShopDropItem(const core::Value& entry);
  void Update(const core::Value& barrackItem);
  // The shown price of a goods entry (nothing without a cost entry).
  static std::optional<double> nextPrice(const core::Value& entry);
  static const char* powerText(double power);
  CORE_BOUND_MEMBERS(NodeExchange, ViewBase)

 protected:
  void onCreate(core::Args) override;

 private:
  void prepare();
};

void registerNodeExchange();

}  // namespace shop
