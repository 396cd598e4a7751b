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
  l->setPosition(SelectPopup::kWidth / 2, ViewConfig::PropHeight / 2);
  cell->addChild(l);
  return cell;
}

engine::text::Label* cellText(engine::Node& cell) {
  return dynamic_cast<engine::text::Label*>(cell.getChildByName("text"));
}

engine::Rect box(engine::Vec2 centre, float left, float bottom, float width, float height) {
  return {centre.x + left, centre.y + bottom, width, height};
}

}  // namespace

SelectPopup::SelectPopup(const std::vector<core::Value>& list, const std::vector<core::Value>& showList,
                         std::function<void(const core::Value&)> callback)
    : list_(list), texts_(shownTexts(list, showList)) {
  setLayer({0, 0, 0, 0.5f});
  const engine::Size s = engine::Director::instance().getVisibleSize();
  const engine::Vec2 c{s.width / 2, s.height / 2};
  const engine::Rect panel = box(c, -kWidth / 2, -kHeight / 2, kWidth, kHeight);
  addChild(rectangle(panel.origin, {panel.maxX(), panel.maxY()}, kPanel));
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < list_.size(); ++i) rows.push_back(core::Value(static_cast<double>(i)));
  auto table = app::TableViewUtil::CreateTableView(
      kWidth, kHeight, {std::function<core::Ref<engine::Node>()>(rowCell)}, kWidth, ViewConfig::PropHeight, rows,
      [this](engine::Node& cell, const core::Value&, int idx) {
        if (auto* t = cellText(cell)) t->setString(texts_[static_cast<std::size_t>(idx)]);
      },
      [this, cb = std::move(callback)](const core::Value&, int idx, engine::Node&) {
        // One choice a popup: a second tap before it goes changes nothing.
        if (chosen_) return;
        chosen_ = true;
        core::printInfo("cell touched at index: %d", idx - 1);
        if (cb) cb(list_[static_cast<std::size_t>(idx - 1)]);
        core::Ref<SelectPopup> self(this);
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kRemoveDelay), engine::CallFunc::create([self] { self->close(); })}));
      });
  table->setDirection(engine::ui::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  table->setPosition(panel.origin);
  table->reloadData();
  table_ = table.get();
  addChild(table);
  inside = [panel](engine::Vec2 p) { return panel.contains(p); };
  onOutside = [this] {
    core::printInfo("layer touch exit");
    close();
  };
}

MultiSelectPopup::MultiSelectPopup(std::vector<core::Value> list, const std::vector<core::Value>& chosen,
                                   std::function<void(const std::vector<core::Value>&)> callback)
    : list_(std::move(list)), chosen_(knownChoices(chosen, list_)) {
  setLayer({0, 0, 0, 0.5f});
  const engine::Size s = engine::Director::instance().getVisibleSize();
  const engine::Vec2 c{s.width / 2, s.height / 2};
  const engine::Rect panel = box(c, -kWidth / 2, -200, kWidth, 360);
  addChild(rectangle(panel.origin, {panel.maxX(), panel.maxY()}, kPanel));
  std::vector<core::Value> rows;
  for (std::size_t i = 0; i < list_.size(); ++i) rows.push_back(core::Value(static_cast<double>(i)));
  auto table = app::TableViewUtil::CreateTableView(
      kWidth, kHeight, {std::function<core::Ref<engine::Node>()>(rowCell)}, kWidth, ViewConfig::PropHeight, rows,
      [this](engine::Node& cell, const core::Value&, int idx) {
        const core::Value& v = list_[static_cast<std::size_t>(idx)];
        if (auto* t = cellText(cell)) {
          t->setString(valueText(v));
          t->setTextColor(contains(chosen_, v) ? kChosen : engine::Color3B{255, 255, 255});
        }
      },
      [this](const core::Value&, int idx, engine::Node&) {
        core::printInfo("cell touched at index: %d", idx - 1);
        toggleChoice(chosen_, list_[static_cast<std::size_t>(idx - 1)]);
        redraw();
      });
  table->setDirection(engine::ui::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  table->setPosition(c.x - kWidth / 2, c.y - 160);
  table->reloadData();
  table_ = table.get();
  addChild(table);
  auto ok = textButton("confirm", [this, cb = std::move(callback)] {
    core::Ref<MultiSelectPopup> self(this);
    if (cb) cb(chosen_);
    close();
  });
  ok->setAnchorPoint({0.5f, 0.5f});
  ok->setPosition(c.x, c.y - 180);
  confirm_ = ok.get();
  addChild(ok);
  inside = [panel](engine::Vec2 p) { return panel.contains(p); };
  onOutside = [this] {
    core::printInfo("layer touch exit");
    close();
  };
}

void MultiSelectPopup::redraw() {
  // The same rows, redrawn: the table keeps its scroll position.
  table_->reloadData();
}

}  // namespace editor
