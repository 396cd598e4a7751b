/*
 * Lets the player pick a flag, a colour and an emblem from three sideways strips. onCreate reads
 * the starting choice and builds the strips; after that onScroll is the one place that changes
 * choice_, once a strip has settled on a value, and it then redraws the preview. A tap only starts
 * a scroll and so reaches the choice by the same path. The arrays are indexed by Option.
 */
#include "app/views/alliance/uiflagedit.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

using app::nodebits::bound;

constexpr const char* kLists[3] = {"nodeFlagList", "nodeColorList", "nodeEmblemList"};
constexpr const char* kCellFlag = "cellFlag";

// Counting stops at the first gap: with files 1, 2 and 4 present the result is 2.
int countFiles(const std::string& prefix) {
  int n = 0;
  while (engine::FileUtils::instance().isFileExist(prefix + std::to_string(n + 1) + ".png")) ++n;
  return n;
}

}  // namespace

std::array<int, 3> UIFlagEdit::GetFlagMaxIndex() {
  return {countFiles(std::string("icon/") + UIFlag::kBackPrefix), static_cast<int>(UIFlag::FLAG_COLOR.size()),
          countFiles(std::string("icon/") + UIFlag::kEmblemPrefix)};
}

// Full size at the centre, shrinking evenly to 0.95 at half a cell (86) away and no further.
float UIFlagEdit::cellScale(float d) { return 1 - std::min(std::fabs(d), kCellWidth / 2) / kCellWidth * 0.1f; }

// With two empty cells in front, value v is row v + 1, whose centre lies at (v + 1) * 172 + 86.
// The strip's centre is 430, so value 1 needs offset 0 and value 3 needs -344.
float UIFlagEdit::offsetOf(int v) { return -static_cast<float>(v - 1) * kCellWidth; }

// Offset -300 gives lround(1.74) + 1 = 3. A count of 0 is raised to 1 so that the clamp's bounds
// stay in order.
int UIFlagEdit::valueAt(float offset, int count) {
  const int v = static_cast<int>(std::lround(-offset / kCellWidth)) + 1;
  return std::clamp(v, 1, std::max(count, 1));
}

void UIFlagEdit::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
  const core::Value given = core::arg(args, 1);
  onSave_ = core::arg(args, 2);
  counts_ = GetFlagMaxIndex();
  for (int o = 0; o < 3; ++o) {
    const core::Value v = given.isTable() ? given.asTable().get(static_cast<double>(o + 1)) : core::Value();
    choice_[static_cast<std::size_t>(o)] = core::wholeOr<int>(v, 1, {.lo = 1});
  }
  if (engine::Node* at = bound(*this, "nodeFlag")) {
    core::Ref<app::ViewBase> flag = getApp().createView(UIFlag::kViewName);
    preview_ = dynamic_cast<UIFlag*>(flag.get());
    at->addChild(flag);
  }
  drawPreview();
  for (int o = 0; o < 3; ++o) build(static_cast<Option>(o));
  app::nodebits::onTap(bound(*this, "btClose"), [this] { close(); });
  app::nodebits::onTap(bound(*this, "btSave"), [this] { save(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIFlagEdit::drawPreview() {
  if (preview_)
    preview_->onUpdate({0, 0}, core::Value(choice_[kFlag]), core::Value(choice_[kColour]),
                       core::Value(choice_[kEmblem]));
}

void UIFlagEdit::build(Option o) {
  const std::size_t i = o;
  engine::Node* holder = bound(*this, kLists[i]);
  if (lists_[i]) lists_[i]->removeFromParent();
  ++rebuilds_[i];
  std::vector<core::Value> rows;
  // The empty cells at both ends let the first and last values reach the centre; their 0 keeps
  // them hidden and makes a tap on them do nothing.
  for (int k = 0; k < kEmptyCells; ++k) rows.emplace_back(0);
  for (int v = 1; v <= counts_[i]; ++v) rows.emplace_back(v);
  for (int k = 0; k < kEmptyCells; ++k) rows.emplace_back(0);
  auto make = [this]() -> core::Ref<engine::Node> {
    auto cell = engine::Node::create();
    core::Ref<app::ViewBase> flag = getApp().createView(UIFlag::kViewName);
    flag->setName(kCellFlag);
    cell->addChild(flag);
    return cell;
  };
  auto update = [this, o](engine::Node& cell, const core::Value& row, int) {
    auto* flag = dynamic_cast<UIFlag*>(cell.getChildByName(kCellFlag));
    if (!flag) return;
    const int v = core::wholeOr<int>(row, 0);
    flag->setVisible(v > 0);
    const engine::Size size{kCellWidth, kCellHeight};
    if (v > 0) {
      if (o == kFlag) flag->onUpdate(size, core::Value(v), {}, {});
      // Each colour cell is drawn in the chosen flag's shape, which is why a new flag must rebuild
      // this list.
      if (o == kColour) flag->onUpdate(size, core::Value(choice_[kFlag]), core::Value(v), {});
      if (o == kEmblem) flag->onUpdate(size, {}, {}, core::Value(v));
    }
    scaleCells(o);
  };
  auto touch = [this, o](const core::Value& row, int, engine::Node&) {
    const int v = core::wholeOr<int>(row, 0);
    if (v > 0) tapValue(o, v);
  };
  lists_[i] = app::TableViewUtil::CreateTableView(kCellWidth * kVisibleCells, kCellHeight, app::CellViewSource(make),
                                                  kCellWidth, kCellHeight, rows, update, touch);
  lists_[i]->setDirection(engine::ui::ScrollView::Direction::Horizontal);
  lists_[i]->setPosition({-kCellWidth * kVisibleCells / 2, -kCellHeight / 2});
  (holder ? holder : static_cast<engine::Node*>(this))->addChild(lists_[i]);
  lists_[i]->setInnerContainerPosition({offsetOf(choice_[i]), 0});
  scaleCells(o);
  // Added last, so that placing the strip above doesn't run onScroll and touch the choice.
  lists_[i]->addEventListener([this, o](engine::ui::ScrollView*, engine::ui::ScrollView::EventType) { onScroll(o); });
}

void UIFlagEdit::scaleCells(Option o) {
  app::UtilTableView* list = lists_[o].get();
  if (!list) return;
  const float x = list->getInnerContainerPosition().x;
  const float centre = kCellWidth * kVisibleCells / 2;
  for (const auto& cell : list->getCellsInSight()) {
    const float mid = static_cast<float>(cell->getIdx()) * kCellWidth + kCellWidth / 2 + x;
    for (const auto& c : cell->getChildren()) c->setScale(cellScale(mid - centre));
  }
}

void UIFlagEdit::tapValue(Option o, int v) {
  app::UtilTableView* list = lists_[o].get();
  if (!list) return;
  // Marks the scroll as already aimed, so that onScroll doesn't start a snap of its own on the
  // way. The choice changes only when onScroll finds the strip within 1 of a resting place.
  automatic_[o] = true;
  list->scrollToOffset({offsetOf(v), 0}, kScrollTime);
}

void UIFlagEdit::onScroll(Option o) {
  app::UtilTableView* list = lists_[o].get();
  if (!list) return;
  scaleCells(o);
  if (list->isDragging()) {
    automatic_[o] = false;
    return;
  }
  const float x = list->getInnerContainerPosition().x;
  const float rest = std::fmod(std::fabs(x), kCellWidth);
  // Distance to the closer resting place: at x = -300 the rest is 128 and off is 44, so the strip
  // is sent on to value 3 at -344.
  const float off = std::min(rest, kCellWidth - rest);
  const int nearest = valueAt(x, counts_[o]);
  if (off > 1) {
    if (!automatic_[o]) {
      automatic_[o] = true;
      list->scrollToOffset({offsetOf(nearest), 0}, kScrollTime);
    }
    return;
  }
  // Compared before choice_ is overwritten. Only the colour list is rebuilt, so the flag list
  // stays in place while its own listener runs.
  const bool newFlag = o == kFlag && choice_[kFlag] != nearest;
  choice_[o] = nearest;
  automatic_[o] = false;
  if (newFlag) build(kColour);
  drawPreview();
}

void UIFlagEdit::save() {
  // The callback and the choice are copied to locals first, so nothing of this view is needed
  // after close().
  const core::Value callback = onSave_;
  auto chosen = core::Table::make();
  for (int v : choice_) chosen->push(core::Value(v));
  close();
  if (callback.isCallable()) {
    const core::Value arg(chosen);
    callback.asCallable().call(core::Args(&arg, 1));
  }
}

void UIFlagEdit::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

void registerUIFlagEdit() { app::registerView<UIFlagEdit>(UIFlagEdit::kViewName); }

}  // namespace alliance
