/*
 * Lists academy items by type and page, and runs the popup that buys one of them.
 * BarrackList::fill walks the academy's item table, keeps the rows that suit the list type and
 * filter, sorts them into entries_ and hands them to the table view, whose draw and tap callbacks
 * look entries up by index. A tap opens the popup for the chosen entry through the scene's views.
 * In BarrackExchange the slider bar reports an amount, the amount sets the cost shown, and
 * pressBuy works out the same total again before it sends the request.
 */
#include "app/views/barrack/barracklist.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/barrack/barrackmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/shop/nodeexchange.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace barrack {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::boundText;

namespace {

constexpr int kSoldierium = currency::CURRENCY_TYPE::Soldierium;

// Looks the item up in the player's data by template id. The result is nil when the player has no
// such record, which fill uses to drop the entry and the exchange popup shows as 0.
core::Value itemRecord(app::MyApp& app, double tmplId) {
  auto f = core::Table::map({{core::Value("tmplId"), core::Value(tmplId)}});
  core::Ref<core::HostObject> r = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("item", f.get());
  return r ? core::Value(r) : core::Value();
}

// The cast also takes care of a null node or one that is not a button: both are left alone.
void setBright(engine::Node* node, bool on) {
  if (auto* bt = dynamic_cast<engine::ui::Button*>(node)) {
    bt->setEnabled(on);
    bt->setBright(on);
  }
}

}  // namespace

// ---- an item cell ----

void NodeDecompose::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void NodeDecompose::Update(const core::Value& record) {
  // The button lets touches through to the table beneath it, so a drag or tap that starts on the
  // icon still reaches the list.
  if (auto* w = dynamic_cast<engine::ui::Widget*>(bound(*this, "button"))) w->setSwallowTouches(false);
  getApp().manager<item::ItemManager>()->SetItemInfo(numberField(record, "tmplId"), app::recordField(record, "stack"),
                                                     bound(*this, "nodeIcon"), boundText(*this, "labelAmount"), nullptr,
                                                     nullptr);
}

// ---- the list ----

void BarrackList::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  takeParent(args);
  const core::Value& type = core::arg(args, 1);
  // Only the number 2 selects DECOMPOSE; a missing or different argument gives the exchange list.
  listType_ = type.isNumber() && type.asNumber() == LIST_TYPE::DECOMPOSE ? LIST_TYPE::DECOMPOSE : LIST_TYPE::EXCHANGE;
  const bool exchange = listType_ == LIST_TYPE::EXCHANGE;
  engine::Node* area = bound(*this, "panelTable", listType_);
  const engine::Size cell = exchange ? engine::Size{269, 118} : engine::Size{134, 115};
  const engine::Size size = area ? area->getContentSize() : cell;
  table_ = app::TableViewUtil::CreateTableView(
      size.width, size.height, app::CellViewSource(exchange ? shop::NodeExchange::kViewName : NodeDecompose::kViewName),
      cell.width, cell.height, {},
      [this, exchange](engine::Node& node, const core::Value&, int idx) {
        // The draw callback's index counts from 0, unlike the tap index handled in tapEntry.
        if (idx < 0 || static_cast<std::size_t>(idx) >= entries_.size()) return;
        const core::Value& entry = entries_[static_cast<std::size_t>(idx)];
        if (auto* n = dynamic_cast<shop::NodeExchange*>(&node); n && exchange) n->Update(entry);
        if (auto* n = dynamic_cast<NodeDecompose*>(&node); n && !exchange) n->Update(entry);
      },
      [this](const core::Value&, int idx, engine::Node&) { tapEntry(idx); }, kAppearDelay);
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  // The table becomes a sibling of the layout's panel and copies its anchor and position, so it
  // covers the same area. Without a panel it hangs on the popup itself, at the size of one cell.
  if (area && area->getParent()) {
    table_->setAnchorPoint(area->getAnchorPoint());
    table_->setPosition(area->getPosition());
    area->getParent()->addChild(table_);
  } else {
    addChild(table_);
  }
  app::nodebits::onClick(bound(*this, "btAll"), [this] { setFilter(-1); });
  // Buttons are numbered from 1 and the loop stops at the first one missing, so a gap in the
  // layout's numbering would leave the later buttons without a handler.
  for (int k = 1;; ++k) {
    engine::Node* bt = bound(*this, "btRace", k);
    if (!bt) break;
    app::nodebits::onClick(bt, [this, k] { setFilter(k); });
  }
  // Only the held items depend on the bag; the exchange list shows academy rows and needs no
  // redraw when it changes.
  if (!exchange)
    app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"item"},
                                          [this](const core::Value&, const core::Value&) { fill(); });
  // The first fill is called directly because setFilter(-1) would return early: -1 is already the
  // current filter.
  filter_ = -1;
  fill();
  app::nodebits::onClick(bound(*this, "btnClose"), [this] { close(); });
  openPopup(app::SecondaryView::kDefaultOpacity);
}

void BarrackList::setFilter(int filter) {
  if (filter == filter_) return;
  filter_ = filter;
  fill();
}

// Rebuilds the whole list from the current filter and list type. It runs on creation, on each
// change of filter and, for DECOMPOSE, on item changes.
void BarrackList::fill() {
  app::MyApp& app = getApp();
  // The button of the active filter is switched off and the others on. With filter 2, btRace 2 is
  // disabled while btAll and btRace 1 can be tapped.
  setBright(bound(*this, "btAll"), filter_ != -1);
  for (int k = 1;; ++k) {
    engine::Node* bt = bound(*this, "btRace", k);
    if (!bt) break;
    setBright(bt, filter_ != k);
  }
  // Stays 0 when the building's template is not found, so only rows asking for level 0 or less
  // would then be listed.
  double buildingLevel = 0;
  if (listType_ == LIST_TYPE::EXCHANGE) {
    auto city = app.manager<city::CityMgr>();
    const core::Value building = city->GetBuildingTmplOne("func", city::CityMgr::BuildingFunc_Barrack);
    if (building.isTable()) buildingLevel = city->GetBuildingLevel(numberField(building, "id"));
  }
  struct Listed {
    double sortid, tmplId;
    core::Value entry;
  };
  std::vector<Listed> listed;
  auto items = app.manager<item::ItemManager>();
  for (const auto& [id, row] : app.manager<BarrackMgr>()->m_tBarrackItem) {
    if (filter_ != -1 && numberField(row, "page") != filter_) continue;
    core::Value entry;
    // The entry's type follows the list: the player's own record for DECOMPOSE, the academy row
    // for EXCHANGE. At building level 5 a row with buildinglv 5 is listed and one with 6 is left
    // nil and skipped.
    if (listType_ == LIST_TYPE::DECOMPOSE)
      entry = itemRecord(app, id);
    else if (numberField(row, "buildinglv") <= buildingLevel)
      entry = row;
    if (entry.isNil()) continue;
    listed.push_back({numberField(items->GetItemTemplate(id), "sortid"), id, entry});
  }
  // Equal sortids keep the template order, so the list repeats between runs.
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    return a.sortid != b.sortid ? a.sortid < b.sortid : a.tmplId < b.tmplId;
  });
  // entries_ must be replaced before UpdateData, since the cells are drawn from entries_ and not
  // from the value passed to the callback.
  entries_.clear();
  for (Listed& l : listed) entries_.push_back(std::move(l.entry));
  app::TableViewUtil::UpdateData(*table_, entries_);
  // Each refill returns the list to its top.
  table_->setContentOffset(table_->minContainerOffset());
}

void BarrackList::tapEntry(int idx) {
  // The tap index counts from 1: with three entries, 1 opens entries_[0], 3 opens entries_[2], and
  // 0 or 4 does nothing.
  if (idx < 1 || static_cast<std::size_t>(idx) > entries_.size()) return;
  const core::Value entry = entries_[static_cast<std::size_t>(idx) - 1];
  app::sceneViews().open(listType_ == LIST_TYPE::EXCHANGE ? kExchangePopup : kDecomposePopup, core::Args(&entry, 1));
}

// ---- the exchange popup ----

BarrackExchange::BarrackExchange(app::MyApp& app, std::string name, core::Args args)
    : AcademyPopup(app, std::move(name), args) {}
// Defined here, where UISliderBar is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete the slider.
BarrackExchange::~BarrackExchange() = default;

void BarrackExchange::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  takeParent(args);
  // The row is kept because onAmount and pressBuy read its price and id later.
  row_ = core::arg(args, 1);
  app::MyApp& app = getApp();
  const double id = numberField(row_, "id");
  const core::Value held = itemRecord(app, id);
  app::nodebits::setText(bound(*this, "labelHaveAmt"),
                         core::formatNumber(held.isNil() ? 0 : numberField(held, "stack")));
  app.manager<item::ItemManager>()->SetItemInfo(id, core::Value(0), bound(*this, "nodeIcon"), nullptr,
                                                boundText(*this, "labelName"), nullptr);
  app.manager<currency::CurrencyManager>()->SetCurrency(
      kSoldierium, numberField(row_, "price"), bound(*this, "iconPrice"), boundText(*this, "labelPrice"), nullptr);
  slider_ = app::UISliderBar::create(*this, dynamic_cast<engine::ui::Widget*>(bound(*this, "btnMinus")),
                                     dynamic_cast<engine::ui::Widget*>(bound(*this, "btnPlus")), nullptr,
                                     bound(*this, "labelBuyAmt"), kMaxAmount, [this](int n) { onAmount(n); });
  slider_->setCurAmount(1);
  app::nodebits::onClick(bound(*this, "btnBuy"), [this] { pressBuy(); });
  app::nodebits::onClick(bound(*this, "btnClose"), [this] { close(); });
  openPopup(kDimOpacity);
}

// Called by the slider bar with the new amount. The cost is the unit price times the amount, so a
// price of 20 and an amount of 3 show 60.
void BarrackExchange::onAmount(int amount) {
  amount_ = amount;
  if (engine::Node* total = bound(*this, "nodeCost", 1))
    getApp().manager<cost::CostMgr>()->SetCost(
        *total, {cost::CostType::Currency, kSoldierium, numberField(row_, "price") * amount}, std::nullopt, true);
}

void BarrackExchange::pressBuy() {
  const double total = numberField(row_, "price") * amount_;
  // A failed cost check ends the purchase here, leaving the popup open with its amount unchanged.
  if (!getApp().manager<cost::CostMgr>()->CheckCost(cost::CostType::Currency, kSoldierium, total, true).first) return;
  // The request carries the item id first, then the amount.
  const core::Value fields[] = {core::Value(numberField(row_, "id")), core::Value(amount_)};
  app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Home_BarrackExchange, core::Args(fields, 2));
  close();
}

void registerBarrackList() {
  app::registerView<NodeDecompose>(NodeDecompose::kViewName);
  app::registerView<BarrackList>(BarrackList::kViewName);
  app::registerView<BarrackExchange>(BarrackExchange::kViewName);
}

}  // namespace barrack
