/*
 * Shows the player's academy items in two modes: browsing by page, where a tap opens a popup for
 * one item, and selecting, where taps and page tabs mark items to be decomposed together. fill
 * rebuilds rows_ from the player's data for the current mode, and the cells, the tap handler and
 * the tabs all work on that list. selection_ holds the marked records by template id, and from it
 * come the marks, the total and the request. The mode has to be set before fill is called, because
 * it decides both the filtering and how cells are drawn.
 */
#include "app/views/barrack/uibarrackdecompose.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/barrack/barrackmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace barrack {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::boundText;
using app::nodebits::show;

void UIBarrackDecompose::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  takeParent(args);
  engine::Node* area = bound(*this, "lyList");
  // Without a list panel in the layout, the table is four cells high and hangs on the popup
  // itself.
  const engine::Size size = area ? area->getContentSize() : engine::Size{kCellWidth, kCellHeight * 4};
  app::CellViewSource cells([this]() -> core::Ref<engine::Node> {
    const core::Value a[] = {core::Value(kCellLayout)};
    return getApp().createView("base.view.uiemptyview", core::Args(a, 1));
  });
  table_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, cells, kCellWidth, kCellHeight, {},
      [this](engine::Node& cell, const core::Value& record, int) { drawCell(cell, record); },
      [this](const core::Value&, int idx, engine::Node&) { tapRow(idx); }, kAppearDelay);
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  table_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  (area ? *area : static_cast<engine::Node&>(*this)).addChild(table_);

  engine::Node* browse = bound(*this, "ndStyle", 1);
  engine::Node* select = bound(*this, "ndStyle", 2);
  // As in the select panel below, numbering starts at 1 and ends at the first missing button; a
  // missing panel skips the loop.
  for (int k = 1; browse; ++k) {
    engine::Node* bt = bound(*browse, "btRace", k);
    if (!bt) break;
    app::nodebits::onClick(bt, [this, k] { tapFilter(k); });
  }
  for (int k = 1; select; ++k) {
    engine::Node* tab = bound(*select, "lyTab", k);
    if (!tab) break;
    app::nodebits::onClick(tab, [this, k] { tapTab(k); });
  }
  if (browse) app::nodebits::onClick(bound(*browse, "btShow"), [this] { showSelect(); });
  if (select) {
    app::nodebits::onClick(bound(*select, "btHide"), [this] { hideSelect(); });
    app::nodebits::onClick(bound(*select, "btDecompose"), [this] { pressDecompose(); });
  }
  app::nodebits::onClick(bound(*this, "btClose"), [this] { close(); });
  // Refills whenever the player's items change, in either mode.
  app::ViewUtil::ListenPlayerDataChange(this, {"item"}, [this](const core::Value&, const core::Value&) { fill(); });

  show(select, false);
  show(browse, true);
  // Marks the first filter button as active and also does the first fill, so the table has its
  // rows before the popup opens.
  tapFilter(1);
  openPopup(app::SecondaryView::kDefaultOpacity);
}

// Finds the academy row of a held item; it is nil for an item that has none, which is how fill
// recognises items to leave out.
core::Value UIBarrackDecompose::rowOf(const core::Value& record) const {
  return getApp().manager<BarrackMgr>()->itemRow(numberField(record, "tmplId"));
}

void UIBarrackDecompose::drawCell(engine::Node& cell, const core::Value& record) {
  app::MyApp& app = getApp();
  const double tmplId = numberField(record, "tmplId");
  engine::ui::Text* name = boundText(cell, "lbName");
  app.manager<item::ItemManager>()->SetItemInfo(tmplId, app::recordField(record, "stack"), bound(cell, "ndIcon"),
                                                boundText(cell, "lbAmt"), name, name);
  // The value shown is for the whole stack: a decompose value of 5 and a stack of 12 give 60.
  app.manager<currency::CurrencyManager>()->SetCurrency(
      currency::CURRENCY_TYPE::Soldierium, numberField(rowOf(record), "decompose") * numberField(record, "stack"),
      bound(cell, "ndCyType"), boundText(cell, "lbCyValue"), nullptr);
  // The cell's own panels stay out of the table's way.
  show(bound(cell, "button"), false);
  show(bound(cell, "nodeIcon"), false);
  show(bound(cell, "labelAmount"), false);
  engine::Node* sel = bound(cell, "btSel");
  show(sel, mode_ == SELECT);
  // The select button only displays state. With its touch off, the tap goes to the table and is
  // handled by tapRow.
  if (auto* w = dynamic_cast<engine::ui::Widget*>(sel)) w->setTouchEnabled(false);
  show(bound(cell, "imgSel"), mode_ == SELECT && selection_.count(tmplId) > 0);
}

// Adds up the stack values of the marked items, by the same product as in the cells. Stacks of 12
// at 5 and 3 at 10 give 60 + 30 = 90; an empty selection gives 0.
double UIBarrackDecompose::total() const {
  double sum = 0;
  for (const auto& [id, record] : selection_)
    sum += numberField(rowOf(record), "decompose") * numberField(record, "stack");
  return sum;
}

void UIBarrackDecompose::drawTotal() {
  const core::Value fill[] = {core::Value(total())};
  if (engine::Node* select = bound(*this, "ndStyle", 2)) app::nodebits::setFormat(bound(*select, "lbTotal"), fill);
}

void UIBarrackDecompose::fill() {
  app::MyApp& app = getApp();
  // Browse: the first button means every page, button k page k - 2.
  const bool filtered = mode_ == BROWSE && filterButton_ > 1;
  // Button 2 stands for page 0 and button 3 for page 1. Button 1 would give -1, but it never
  // filters.
  const double page = filterButton_ - 2;
  BarrackMgr& academy = *app.manager<BarrackMgr>();
  item::ItemManager& items = *app.manager<item::ItemManager>();
  struct Listed {
    double sortid, tmplId, dataId;
    core::Value record;
  };
  std::vector<Listed> listed;
  // One walk over the player's items, each looked up in the academy index.
  if (core::Ref<core::Table> all = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("item"))
    all->forEach([&](const core::Value&, const core::Value& record) {
      const double tmplId = numberField(record, "tmplId");
      const core::Value row = academy.itemRow(tmplId);
      // In select mode filtered is false, so rows_ holds items of every page; tapTab relies on
      // that to reach the page it marks.
      if (row.isNil() || (filtered && numberField(row, "page") != page)) return;
      listed.push_back(
          {numberField(items.GetItemTemplate(tmplId), "sortid"), tmplId, numberField(record, "dataId"), record});
    });
  // Equal sortids keep template and record order, so the list repeats.
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    if (a.sortid != b.sortid) return a.sortid < b.sortid;
    return a.tmplId != b.tmplId ? a.tmplId < b.tmplId : a.dataId < b.dataId;
  });
  rows_.clear();
  for (Listed& l : listed) rows_.push_back(std::move(l.record));
  // The scroll place is read before the update so that it can be put back afterwards, and a change
  // of items or a tab tap does not throw the player back to the top.
  const engine::Vec2 offset = table_->getContentOffset();
  app::TableViewUtil::UpdateData(*table_, rows_);
  // Too short now for the old place: the top.
  if (offset.y < table_->minContainerOffset().y || offset.y > table_->maxContainerOffset().y)
    table_->setContentOffset(table_->minContainerOffset());
  else
    table_->setContentOffset(offset);
  drawTotal();
}

// Disables the chosen button and enables the others, then refills for the new page.
void UIBarrackDecompose::tapFilter(int button) {
  filterButton_ = button;
  if (engine::Node* browse = bound(*this, "ndStyle", 1))
    for (int k = 1;; ++k) {
      engine::Node* bt = bound(*browse, "btRace", k);
      if (!bt) break;
      if (auto* b = dynamic_cast<engine::ui::Button*>(bt)) {
        b->setEnabled(k != button);
        b->setBright(k != button);
      }
    }
  fill();
}

void UIBarrackDecompose::tapTab(int tab) {
  // insert reports whether the tab was newly added: the first tap switches it on, and a second
  // finds it there and takes it out again.
  const bool on = tabsOn_.insert(tab).second;
  if (!on) tabsOn_.erase(tab);
  if (engine::Node* select = bound(*this, "ndStyle", 2))
    if (engine::Node* t = bound(*select, "lyTab", tab)) show(bound(*t, "imgSel"), on);
  for (const core::Value& record : rows_) {
    // Tab k covers page k - 1, so tab 1 marks or unmarks the rows of page 0. Rows of other pages
    // keep their marks.
    if (numberField(rowOf(record), "page") != tab - 1) continue;
    const double tmplId = numberField(record, "tmplId");
    if (on)
      selection_[tmplId] = record;
    else
      selection_.erase(tmplId);
  }
  fill();
}

void UIBarrackDecompose::tapRow(int idx) {
  // The index counts from 1, so row 1 is rows_[0]; anything outside the list is ignored.
  if (idx < 1 || static_cast<std::size_t>(idx) > rows_.size()) return;
  const core::Value record = rows_[static_cast<std::size_t>(idx) - 1];
  if (mode_ == BROWSE) {
    app::sceneViews().open(kOnePopup, core::Args(&record, 1));
    return;
  }
  const double tmplId = numberField(record, "tmplId");
  // erase returns 0 when the item was not marked, and only then is it added, so each tap flips the
  // mark.
  if (!selection_.erase(tmplId)) selection_[tmplId] = record;
  // The rows themselves are unchanged, so redrawing the cells and the total is enough and no
  // refill is needed.
  table_->reloadData();
  drawTotal();
}

// Empties the selection and the tab states together with the tab marks on screen. It does not
// redraw the cells or the total, so callers follow it with fill.
void UIBarrackDecompose::clearSelection() {
  selection_.clear();
  tabsOn_.clear();
  if (engine::Node* select = bound(*this, "ndStyle", 2))
    for (int k = 1;; ++k) {
      engine::Node* t = bound(*select, "lyTab", k);
      if (!t) break;
      show(bound(*t, "imgSel"), false);
    }
}

void UIBarrackDecompose::showSelect() {
  // Selecting starts with nothing marked, whatever was left from an earlier time in this mode.
  mode_ = SELECT;
  show(bound(*this, "ndStyle", 1), false);
  show(bound(*this, "ndStyle", 2), true);
  clearSelection();
  fill();
}

void UIBarrackDecompose::hideSelect() {
  // The selection is not emptied here: browse mode draws no marks, and showSelect clears it on the
  // way back.
  mode_ = BROWSE;
  show(bound(*this, "ndStyle", 2), false);
  show(bound(*this, "ndStyle", 1), true);
  fill();
}

void UIBarrackDecompose::pressDecompose() {
  // The message starts with the number of items, followed by a template id and stack for each. One
  // marked item 101 with a stack of 5 gives 1, 101, 5.
  std::vector<core::Value> fields{core::Value(static_cast<double>(selection_.size()))};
  for (const auto& [tmplId, record] : selection_) {
    fields.emplace_back(tmplId);
    fields.emplace_back(numberField(record, "stack"));
  }
  // The reply may arrive after the popup is gone. The weak pointer tells the callback so, and it
  // returns before touching any member.
  std::weak_ptr<bool> alive = alive_;
  app::sendWaiting(*this, native::MSG_TAG::Home_BarrackDecompose, std::move(fields),
                   [this, alive](const std::string& error) {
                     if (alive.expired()) return;
                     // On an error the text is shown and the selection stays as it was; only a
                     // successful reply clears it and refills the list.
                     if (!error.empty()) {
                       app::toasts().show(app::Localization::GetDescText(error), false);
                       return;
                     }
                     clearSelection();
                     fill();
                   });
}

void registerUIBarrackDecompose() { app::registerView<UIBarrackDecompose>(UIBarrackDecompose::kViewName); }

}  // namespace barrack
