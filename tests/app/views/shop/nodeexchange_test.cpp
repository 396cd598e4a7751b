// The exchange goods cell: the next unit's price from the first cost entry,
// the drop with its amount only above 1, the show entries' grades, and the
// button that lets touches through to the list.

#include <gtest/gtest.h>

#include "app/views/shop/nodeexchange.hpp"
#include "app/views/shop/registration.hpp"
#include "engine/ui/widget.hpp"
#include "tests/app/views/equip/equip_fixture.hpp"

namespace {

using core::Value;
using shop::NodeExchange;

// Feeds one exchange cell with hand-made tables and checks the labels it shows or hides. rec
// builds any table from named fields, and goods nests a cost list and a template in it, as the
// cell expects. The same cell is filled again and again, so each fill must also undo what the one
// before it left visible.
Value rec(std::initializer_list<std::pair<const char*, Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return Value(t);
}

// The defaults give a price of 50 + 10 * bought; dropAmount decides whether the amount label is
// shown.
Value goods(double bought, double dropAmount, double base = 50, double grow = 10) {
  auto cost = core::Table::make();
  cost->push(rec({{"cyType", Value(1)}, {"cyValue", Value(base)}, {"valueGrow", Value(grow)}}));
  const Value tmpl = rec(
      {{"dropType", Value(4)}, {"dropParam", Value(101)}, {"dropAmount", Value(dropAmount)}, {"cost", Value(cost)}});
  return rec({{"dataId", Value(11)},
              {"shopid", Value(1)},
              {"id", Value(1001)},
              {"buyAmount", Value(bought)},
              {"shopitemTmpl", tmpl}});
}

// The cell gets its data directly, so no shop records or shop config are set up, just the
// registered views and the drop's icon.
class Exchange : public equiptest::EquipFixture {
 protected:
  void SetUp() override {
    EquipFixture::SetUp();
    shop::registerShopViews();
    writePng("icon/item/101.png");
  }
};

TEST_F(Exchange, TheNextUnitCostsTheBasePlusTheGrowthOfEachEarlierPurchase) {
  auto& cell = make<NodeExchange>(NodeExchange::kViewName);
  struct Case {
    double bought, dropAmount;
    const char* price;
    bool amountShown;
  };
  // Three bought gives 50 + 3 * 10 = 80. The second case refills the cell with a drop of 1, so the
  // amount shown before has to disappear.
  for (const Case c : {Case{3, 10, "80", true}, Case{0, 1, "50", false}}) {
    cell.UpdateShopItem(goods(c.bought, c.dropAmount));
    EXPECT_EQ(textOf(app::ViewUtil::BoundNode(cell, "labelPrice")), c.price) << c.bought;
    EXPECT_EQ(visible(app::ViewUtil::BoundNode(cell, "lbAmount")), c.amountShown) << c.bought;
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(cell, "button"))->isSwallowTouches());
  }
  // The price can be worked out without a cell: 100 + 2 * 20 = 140.
  EXPECT_EQ(NodeExchange::nextPrice(goods(2, 1, 100, 20)), 140);
}

TEST_F(Exchange, ShowEntriesReadTheirGradeAndShowNoPrice) {
  auto& cell = make<NodeExchange>(NodeExchange::kViewName);
  // Powers 1, 2 and 3 read as low, middle and high, and 9 shows that a value above 3 also reads as
  // high.
  for (const auto& [power, text] : {std::pair<double, const char*>{1, "低"}, {2, "中"}, {3, "高"}, {9, "高"}}) {
    cell.UpdateShowShopDropItem(rec({{"tmplId", Value(101)}, {"power", Value(power)}}));
    EXPECT_EQ(textOf(app::ViewUtil::BoundNode(cell, "showType")), text) << power;
    EXPECT_FALSE(visible(app::ViewUtil::BoundNode(cell, "labelPrice")));
    EXPECT_TRUE(visible(app::ViewUtil::BoundNode(cell, "showDesc")));
  }
  // A later goods fill puts the price back and hides the grade.
  cell.UpdateShopItem(goods(0, 1));
  // Both fills share the cell's labels, so a goods fill has to reverse the visibility set by the
  // show entry.
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(cell, "labelPrice")));
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(cell, "showType")));
}

}  // namespace
