/*
 * Puts a grey panel with a scrolling list on a modal layer and makes two choosers out of it. build
 * lays out the panel, creates the table and sets what a tap outside does; each constructor fills
 * its own lists first, then passes build one lambda that paints a row and one that takes a tap.
 * The table's rows carry bare numbers, so both lambdas reach the data by row index, which counts
 * from 0 when painting and from 1 when tapped.
 */
#include "app/views/editor/popupselect.hpp"

#include "app/models/editor/propvalue.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "core/log.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"

namespace editor {
namespace {

constexpr float kRemoveDelay = 1.0f / 60;

// The rows' node: a centred label (its tag the row's text colour).
core::Ref<engine::Node> rowCell() {
  auto cell = engine::Node::create();
  auto l = label("", ViewConfig::FontSize);
  l->setName("text");
  l->setAnchorPoint({0.5f, 0.5f});
  l->setPosition(ListPopup::kWidth / 2, ViewConfig::PropHeight / 2);
  cell->addChild(l);
  return cell;
}

// Null when the cell has no label child of that name, so callers test it before painting.
engine::text::Label* cellText(engine::Node& cell) {
  return dynamic_cast<engine::text::Label*>(cell.getChildByName("text"));
}

}  // namespace

engine::Vec2 ListPopup::centre() const {
  const engine::Size s = engine::Director::instance().getVisibleSize();
  return {s.width / 2, s.height / 2};
}

// Both offsets are added to the screen centre, so a negative one lies below it. With -200, 360 and
// -160 the panel runs from 200 below to 160 above, the 320-high list from 160 below to 160 above,
// and a 40-high strip stays free at the bottom.
void ListPopup::build(float panelBottom, float panelHeight, float listBottom, std::size_t count,
                      app::ListUpdateFn update, app::ListTouchFn touch) {
  setLayer({0, 0, 0, 0.5f});
  const engine::Vec2 c = centre();
  const engine::Rect panel{c.x - kWidth / 2, c.y + panelBottom, kWidth, panelHeight};
  addChild(rectangle(panel.origin, {panel.maxX(), panel.maxY()}, kPanel));
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < count; ++i) rows.push_back(core::Value(static_cast<double>(i)));
  auto table =
      app::TableViewUtil::CreateTableView(kWidth, kHeight, {std::function<core::Ref<engine::Node>()>(rowCell)}, kWidth,
                                          ViewConfig::PropHeight, rows, std::move(update), std::move(touch));
  table->setDirection(engine::ui::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  table->setPosition(c.x - kWidth / 2, c.y + listBottom);
  table->reloadData();
  table_ = table.get();
  addChild(table);
  // The rectangle is captured by value, as the test runs after build has returned.
  inside = [panel](engine::Vec2 p) { return panel.contains(p); };
  onOutside = [this] {
    core::printInfo("layer touch exit");
    close();
  };
}

SelectPopup::SelectPopup(const std::vector<core::Value>& list, const std::vector<core::Value>& showList,
                         std::function<void(const core::Value&)> callback)
    : list_(list), texts_(shownTexts(list, showList)) {
  build(
      -kHeight / 2, kHeight, -kHeight / 2, list_.size(),
      [this](engine::Node& cell, const core::Value&, int idx) {
        // texts_ needs an entry for each one of list_: the row index goes into it unchecked.
        if (auto* t = cellText(cell)) t->setString(texts_[static_cast<std::size_t>(idx)]);
      },
      [this, cb = std::move(callback)](const core::Value&, int idx, engine::Node&) {
        // One choice a popup: a second tap before it goes changes nothing.
        if (chosen_) return;
        // Set before the callback, so a tap that arrives while it runs is ignored too.
        chosen_ = true;
        core::printInfo("cell touched at index: %d", idx - 1);
        if (cb) cb(list_[static_cast<std::size_t>(idx - 1)]);
        // The queued action holds its own reference, so the popup still exists when close is
        // called on it.
        core::Ref<SelectPopup> self(this);
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kRemoveDelay), engine::CallFunc::create([self] { self->close(); })}));
      });
}

// chosen_ is built from the member list_, because the parameter has been moved from by then; this
// relies on list_ being declared before chosen_.
MultiSelectPopup::MultiSelectPopup(std::vector<core::Value> list, const std::vector<core::Value>& chosen,
                                   std::function<void(const std::vector<core::Value>&)> callback)
    : list_(std::move(list)), chosen_(knownChoices(chosen, list_)) {
  build(
      -200, 360, -160, list_.size(),
      [this](engine::Node& cell, const core::Value&, int idx) {
        const core::Value& v = list_[static_cast<std::size_t>(idx)];
        if (auto* t = cellText(cell)) {
          t->setString(valueText(v));
          // White is set explicitly, or a row that was toggled off would keep the chosen colour.
          t->setTextColor(contains(chosen_, v) ? kChosen : engine::Color3B{255, 255, 255});
        }
      },
      [this](const core::Value&, int idx, engine::Node&) {
        core::printInfo("cell touched at index: %d", idx - 1);
        toggleChoice(chosen_, list_[static_cast<std::size_t>(idx - 1)]);
        // The same rows redrawn where the list was scrolled to.
        table_->reloadDataInPlace();
      });
  auto ok = textButton("confirm", [this, cb = std::move(callback)] {
    // Holds the popup through the callback, so close has a live object even if the callback
    // removed it.
    core::Ref<MultiSelectPopup> self(this);
    if (cb) cb(chosen_);
    close();
  });
  const engine::Vec2 c = centre();
  ok->setAnchorPoint({0.5f, 0.5f});
  // 180 below the centre is the middle of the strip between the list's bottom at 160 and the
  // panel's at 200.
  ok->setPosition(c.x, c.y - 180);
  confirm_ = ok.get();
  addChild(ok);
}

}  // namespace editor
