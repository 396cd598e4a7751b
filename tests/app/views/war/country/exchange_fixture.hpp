#pragma once
// The ranking, country shop and war exchange tabs' app: the offices
// fixture's nation views with the shop tables, the player's balances in one
// line, the cells of a list and a deleted record as the server sends them.

#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/models/shop/registration.hpp"
#include "engine/ui/table_view.hpp"
#include "tests/app/views/war/country/offices_fixture.hpp"

namespace countryviewtest {

class ExchangeViews : public OfficeViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    OfficeViews::registerMore(s);
    shop::registerShopModels();
  }
  // The lord's gold, honour and silver.
  void balance(double gold, double honor = 0, double silver = 0) {
    push("player", {{kPlayer,
                     {{"playerId", Value(kPlayer)},
                      {"warGuide", Value(3)},
                      {"gold", Value(gold)},
                      {"honor", Value(honor)},
                      {"silver", Value(silver)}}}});
  }
  // The cell view at position i (from 0) of a list, while in sight.
  template <class Cell>
  static Cell* cellAt(engine::ui::TableView* list, std::size_t i) {
    engine::ui::TableViewCell* cell = list ? list->cellAtIndex(i) : nullptr;
    if (!cell) return nullptr;
    for (const auto& child : cell->getChildren())
      if (auto* c = dynamic_cast<Cell*>(child.get())) return c;
    return nullptr;
  }
  static engine::Color3B colour(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    if (!t) return {};
    const auto c = t->getTextColor();
    return {c.r, c.g, c.b};
  }
  // Moves the device and server clocks on.
  void later(double seconds) {
    now += static_cast<std::int64_t>(seconds);
    wire.serverClockAt(now);
    frames(1);
  }
};

}  // namespace countryviewtest
