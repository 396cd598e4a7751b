/*
 * Gives rows and close buttons their behaviour when a binding tag names them. The two list
 * initialisers store an autoUpdate function on the row; calling it with records runs fillDrops or
 * fillCosts, which take cells from the row's own autoData table, make the ones that are lacking
 * and hide the surplus. The close initialiser wires a click to the popup stack. Functions kept on
 * nodes reach their row or popup through weakNode, so they do nothing once it is destroyed.
 */
#include "app/views/base/autoviewutil.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/bindstate.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace app::AutoViewUtil {
namespace {

using engine::Node;

core::Value nodeValue(Node* n) { return n ? core::Value(core::Ref<core::HostObject>(n)) : core::Value(); }
// Null both for a value that is no host object and for a host object that is not a node.
Node* asNode(const core::Value& v) { return v.isHost() ? dynamic_cast<Node*>(&v.asHost()) : nullptr; }

MyApp& theApp(const char* what) {
  if (!AppStatic) core::raise(std::string(what) + ": no app object");
  return *AppStatic;
}

// The row node as its own operations reach it: null once it is gone, so
// the operation it keeps never holds it.
std::shared_ptr<Node*> weakNode(Node& node) {
  auto alive = std::make_shared<Node*>(&node);
  ViewUtil::whenNodeDestroyed(node, [alive] { *alive = nullptr; });
  return alive;
}

// The table is created and bound on first use. The returned reference outlives the local value
// because the bound field holds the table.
core::Table& cellList(Node& row) {
  core::Value cells = ViewUtil::BoundField(row, "autoData");
  if (!cells.isTable()) {
    cells = core::Value(core::Table::make());
    ViewUtil::SetBoundField(row, "autoData", cells);
  }
  return cells.asTable();
}

// Cell i (from 1), shown; made by make and appended when the row has none.
template <class Make>
Node& takeCell(Node& row, core::Table& cells, std::size_t i, Make make) {
  // A new cell is pushed at the end, so i may be at most one past the present count. Both fills
  // count up from 1 and so keep cell i at index i.
  if (Node* cell = asNode(cells.get(static_cast<double>(i)))) {
    cell->setVisible(true);
    return *cell;
  }
  core::Ref<Node> made = make();
  row.addChild(made);
  cells.push(core::Value(core::Ref<core::HostObject>(made)));
  return *made;
}

void hideFrom(core::Table& cells, std::size_t first) {
  for (std::size_t i = first; i <= cells.arrayPart().size(); ++i)
    if (Node* cell = asNode(cells.get(static_cast<double>(i)))) cell->setVisible(false);
}

void fillDrops(Node& row, const core::Value& records) {
  const std::vector<core::Value> rows = listRows(records);
  core::Table& cells = cellList(row);
  const int n = static_cast<int>(rows.size());
  core::Ref<drop::DropManager> drops;
  for (int i = 1; i <= n; ++i) {
    Node& cell = takeCell(row, cells, static_cast<std::size_t>(i), [] {
      const core::Value argv[] = {core::Value(kDropCellLayout)};
      return core::Ref<Node>(theApp("dropListH").createView(UIEmptyView::kViewName, core::Args(argv, 1)));
    });
    // Fetched inside the loop, so an empty list needs neither the app object nor the manager.
    if (!drops) drops = theApp("dropListH").manager<drop::DropManager>();
    auto* label = dynamic_cast<engine::ui::Text*>(ViewUtil::BoundNode(cell, "lbName"));
    Node* quality = ViewUtil::BoundNode(cell, "imgQuality");
    drops->SetDrop(drop::dropOf(rows[static_cast<std::size_t>(i) - 1]), ViewUtil::BoundNode(cell, "ndIcon"),
                   dynamic_cast<engine::ui::Text*>(ViewUtil::BoundNode(cell, "lbAmt")), label, quality);
    // The name takes the colour of the quality frame.
    if (label && quality) {
      // Starts from the label's own colour and replaces only red, green and blue, which keeps its
      // alpha.
      engine::ui::Color4B c = label->getTextColor();
      const engine::Color3B q = quality->getColor();
      c.r = q.r;
      c.g = q.g;
      c.b = q.b;
      label->setTextColor(c);
    }
    // Reused cells are placed again too, since x depends on the number of records; y stays as it
    // was.
    cell.setPosition(DropCellX(i, n), cell.getPosition().y);
  }
  // With five cells from an earlier fill and three records, cells 4 and 5 are hidden and wait for
  // a longer list.
  hideFrom(cells, static_cast<std::size_t>(n) + 1);
}

void fillCosts(Node& row, const core::Value& records) {
  const std::vector<core::Value> rows = listRows(records);
  core::Table& cells = cellList(row);
  core::Ref<cost::CostMgr> costs;
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    Node& cell = takeCell(row, cells, i, [] { return Node::create(); });
    if (!costs) costs = theApp("costListH").manager<cost::CostMgr>();
    const std::optional<cost::Cost> price = cost::costOf(rows[i - 1]);
    // A record that cannot be read as a cost ends the fill with a script error.
    if (!price) core::raise("bad argument #2 to 'SetCost' (cost expected)");
    costs->SetCost(cell, *price, true);
  }
  hideFrom(cells, rows.size() + 1);
  // Centring comes after the loop, because a new cell is an empty node until SetCost has filled
  // it.
  std::vector<Node*> laid;
  for (const core::Value& c : cells.arrayPart()) laid.push_back(asNode(c));
  ViewUtil::CenterWithParent(laid);
}

// autoUpdate on the row: (list of records) -> fill(row, records).
void putAutoUpdate(Node& row, void (*fill)(Node&, const core::Value&)) {
  // Creates autoData right away, so the field is there before the first fill.
  cellList(row);
  ViewUtil::SetBoundField(row, "autoUpdate", core::Value(core::function([alive = weakNode(row), fill](core::Args a) {
                            if (Node* r = *alive) fill(*r, core::arg(a, 0));
                          })));
}

}  // namespace

// Cells spread evenly around x = 0. For n = 3 the centre index is 2, giving -118, 0 and 118; for n
// = 2 it is 1.5, giving -59 and 59. Dividing by 2.0 keeps that half.
float DropCellX(int i, int n) {
  return static_cast<float>((i - (n + 1) / 2.0) * static_cast<double>(kDropCellWidth + kDropCellGap));
}

core::Value DropListH(Node&, Node& node, const std::string&) {
  putAutoUpdate(node, fillDrops);
  return nodeValue(&node);
}

core::Value CostListH(Node&, Node& node, const std::string&) {
  putAutoUpdate(node, fillCosts);
  return nodeValue(&node);
}

// Any widget will do as the button; another kind of node raises a script error that names the tag
// and the node's type.
core::Value BtCloseSecond(Node& target, Node& node, const std::string& tag) {
  auto* button = dynamic_cast<engine::ui::Widget*>(&node);
  if (!button) core::raise("special init \"" + tag + "\" needs a button, got " + std::string(node.typeName()));
  // The target holds the button: it is reached weakly.
  button->addClickEventListener([popup = weakNode(target)](engine::ui::Widget*) {
    // The parent is looked up at the click, not at binding time, when the popup need not have been
    // opened yet.
    if (Node* view = *popup) SecondaryView::CloseSecondaryView(view->getParent(), view);
  });
  return nodeValue(&node);
}

void RegisterInits() {
  ViewUtil::RegisterSpecialInit("dropListH", DropListH);
  ViewUtil::RegisterSpecialInit("costListH", CostListH);
  ViewUtil::RegisterSpecialInit("btCloseSecond", BtCloseSecond);
}

// Only the loader is handed over here. The tags are registered when the catalog runs it, so
// layouts that use them must be bound after that.
void registerAutoViewUtil() {
  ServiceCatalog::instance().provide("component", "autoViewUtil", [] {
    RegisterInits();
    return core::Value(core::Ref<core::HostObject>(ServiceModule::create("autoViewUtil")));
  });
}

}  // namespace app::AutoViewUtil
