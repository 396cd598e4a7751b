/*
 * Makes the wrapped text rows that the console and version lists share, and swaps a list's rows in
 * place.
 */
#include "app/debug/debuglists.hpp"

#include "app/debug/appdebugview.hpp"

namespace appdebug {
namespace {

constexpr const char* kLineName = "line";

}  // namespace

// Used both for the cells and for measuring text ahead of drawing, so that row heights agree with
// the wrapped labels.
engine::text::TextStyle lineStyle() {
  engine::text::TextStyle s;
  s.font = kDebugFont;
  s.size = kLineFontSize;
  s.breakAnywhere = true;
  return s;
}

core::Ref<engine::Node> lineCell(float width) {
  core::Ref<engine::Node> cell = engine::Node::create();
  core::Ref<engine::text::Label> label = engine::text::Label::createWithTTF("", kDebugFont, kLineFontSize);
  label->setStyle(lineStyle());
  // Height 0 leaves the label free to grow with its wrapped lines.
  label->setDimensions(width, 0);
  label->setAnchorPoint({0, 0});
  label->setName(kLineName);
  cell->addChild(label);
  return cell;
}

engine::text::Label* lineLabel(engine::Node& cell) {
  return dynamic_cast<engine::text::Label*>(cell.getChildByName(kLineName));
}

std::vector<core::Value> rowNumbers(std::size_t n, std::size_t first) {
  std::vector<core::Value> rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) rows.emplace_back(static_cast<double>(first + i));
  return rows;
}

void reloadRows(app::UtilTableView& list, std::vector<core::Value> rows) {
  // The reload reads this array, so it is replaced first.
  list.cellDataAry = std::move(rows);
  list.reloadDataInPlace();
}

}  // namespace appdebug
