/*
 * Shows the soldier kinds of one race at a time as a grid in a table whose rows are each a strip
 * of kPerRow cells. Choosing a tab fetches entries_ from the manager and reloads the table; the
 * table is given bare row numbers, and its update callback looks the entries up in entries_ by row
 * and column. A cell keeps a reference to its entry and uses it for drawing, for opening the
 * kind's scene and for the training popup. The chosen tab is kept in the manager's openIdx, so it
 * outlives the scene.
 */
#include "app/views/soldier/uisoldierlist.hpp"

#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using namespace app::nodebits;

namespace {

constexpr int kCostTypeItem = 4;
constexpr const char* kRowCell = "cell";
constexpr const char* kRecruitView = "soldier.uisoldierrecruit";
constexpr const char* kSoldierScene = "soldier.uisoldier";

core::Value entryValue(const core::Ref<app::MergedRecord>& e) { return core::Value(core::Ref<core::HostObject>(e)); }

}  // namespace

// ---- the cell ----

void UITinySoldier::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  setContentSize({kWidth, kHeight});
  // Keeps the x positions of the layout before any star is moved. drawStars shifts the nodes, so
  // working from their current positions would add up the shifts from one redraw to the next.
  for (int i = 1; engine::Node* s = bound(*this, "nodeStar", i); ++i) starX_.push_back(s->getPosition().x);
  // Read once per cell: both the grey look of the button and the answer in pressRecruit go by this
  // value.
  barracks_ = barracksBuilt(getApp());
  engine::ui::Button* recruit = boundButton(*this, "btnRecruit");
  if (recruit) {
    // Keeps a press on the train button from also reaching bgContainer, whose handler would change
    // the scene.
    recruit->setSwallowTouches(true);
    if (!barracks_) grey(recruit, true);
  }
  onClick(recruit, [this] { pressRecruit(); });
  onClick(boundButton(*this, "bgContainer"), [this] { touch(); });
}

// Shows the first n stars and centres them on the middle of the full row. With stars at 0, 20, 40,
// 60 and 80 and a star of 2, the full mean is 40 and the lit mean 10, so the shift is 30 and the
// two stand at 30 and 50. A star above the number of nodes lights them all with no shift, and n of
// 0 skips the division.
void UITinySoldier::drawStars(double star) {
  const std::size_t shown = core::clampWhole<std::size_t>(star, 0);
  float all = 0, lit = 0;
  for (std::size_t i = 0; i < starX_.size(); ++i) {
    all += starX_[i];
    if (i < shown) lit += starX_[i];
  }
  const std::size_t n = std::min(shown, starX_.size());
  const float offset = n > 0 ? all / static_cast<float>(starX_.size()) - lit / static_cast<float>(n) : 0;
  for (std::size_t i = 0; i < starX_.size(); ++i) {
    engine::Node* s = bound(*this, "nodeStar", static_cast<double>(i + 1));
    if (!s) continue;
    s->setVisible(i < n);
    if (i < n) s->setPosition({starX_[i] + offset, s->getPosition().y});
  }
}

// Table cells are reused for other entries, so whatever one branch shows, hides or greys, the
// other has to set back. An entry whose template can't be found raises an error instead of leaving
// the previous kind on show.
void UITinySoldier::onUpdate(const core::Ref<app::MergedRecord>& entry, bool showNew) {
  entry_ = entry;
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const core::Value e = entryValue(entry);
  const double tmplId = num(e, "tmplId");
  const core::Value tmpl = sm.findSoldierTemplate(tmplId);
  if (tmpl.isNil()) core::raise("can't find soldier tmpl " + core::formatNumber(tmplId));
  if (engine::Node* icon = bound(*this, "iconNode")) {
    app::PortraitUtil::IconOptions sync;
    sync.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value("head/" + core::toDisplayText(app::recordField(tmpl, "resid"))), sync);
  }
  sm.SetSoldierLevelTag(tmplId, num(e, "level"), bound(*this, "soldierLevel"), bound(*this, "lbSubLevel"), nullptr);
  drawStars(num(e, "star"));

  engine::Node* amount = bound(*this, "labelAmount");
  const core::Value amountArg[] = {core::Value(reserveAmount(getApp(), tmplId, num(e, "level")))};
  app::ViewUtil::SetLocalString(amount, core::Args(amountArg, 1));
  engine::Node* dot = bound(*this, "sprDot");
  // Upgrade hint for an entry with a record of its own; the istmpl branch below replaces it with
  // an unlock hint.
  show(dot, sm.CanSoldierUpgrade(*entry) || sm.CanSoldierUpgradeUniteSkill(*entry));
  show(bound(*this, "sprNew"), showNew);
  const double grade = app::recordField(tmpl, "grade").numberOr(1);
  for (int i = 1; engine::Node* g = bound(*this, "grade", i); ++i) g->setVisible(i == grade);

  engine::Node* all = bound(*this, "nodeAll");
  engine::Node* search = bound(*this, "serchDesc");
  engine::Node* open = bound(*this, "nodeOpen");
  engine::Node* recruit = bound(*this, "btnRecruit");
  // An entry with istmpl 1 stands for the bare template: it is greyed and tells how to get the
  // kind, in place of an amount and a train button. With itemid 0 that is the text desc1,
  // otherwise the item and the number needed.
  if (num(e, "istmpl") == 1) {
    grey(all, true);
    show(dot, num(tmpl, "race") == SoldierManager::SpRace && sm.CanSoldierUnlock(num(tmpl, "tmplid")));
    show(amount, false);
    show(recruit, false);
    const double itemId = num(tmpl, "itemid");
    if (itemId == 0) {
      show(search, true);
      setText(search, app::Localization::GetDescText(core::toDisplayText(app::recordField(tmpl, "desc1"))));
      show(open, false);
    } else {
      show(search, false);
      show(open, true);
      grey(open, false);
      const double need = num(tmpl, "amount");
      auto& items = *getApp().manager<item::ItemManager>();
      engine::Node* price = bound(*this, "iconPrice");
      auto* lbAmount = dynamic_cast<engine::ui::Text*>(bound(*this, "lbAmount"));
      items.SetItemInfo(itemId, core::Value("x" + core::formatNumber(need)), price, lbAmount, nullptr, nullptr);
      if (price) {
        auto& costs = *getApp().manager<cost::CostMgr>();
        costs.AddHint(*price, {kCostTypeItem, itemId, need}, {price->getContentSize().width + 42, 42}, 21);
      }
      // The item's template id is looked up among the player's "item" records, and "stack" is the
      // number held. With 30 needed, 30 held colours the text green and 29 red.
      auto filter = core::Table::map({{core::Value("tmplId"), core::Value(itemId)}});
      const double held = num(
          core::Value(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("item", filter.get())), "stack");
      engine::Node* desc = bound(*this, "openDesc");
      if (held >= need)
        setColour(desc, 0, 0x80, 0);
      else
        setColour(desc, 0xFF, 0, 0);
    }
  } else {
    grey(all, false);
    show(open, false);
    show(search, false);
    show(amount, true);
    show(recruit, true);
  }
  setColour(search, 0xFF, 0, 0);
}

void UITinySoldier::touch() {
  if (!entry_) return;
  const core::Value e = entryValue(entry_);
  // The first touch of a new soldier reports it as viewed and clears the flag on the entry, so a
  // second touch sends nothing. Template entries are left out; they go straight to the scene.
  if (num(e, "istmpl") == 0 && num(e, "new") == 1) {
    const core::Value f[] = {core::Value("soldier"), core::Value(num(e, "dataId"))};
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Item_ViewItem, core::Args(f, 2));
    entry_->set("new", core::Value(0));
  }
  const core::Value arg[] = {e};
  getApp().enterScene(kSoldierScene, core::Args(arg, 1));
}

void UITinySoldier::pressRecruit() {
  if (!entry_) return;
  // The greyed button still takes clicks, so the missing barracks is explained here and the popup
  // stays closed.
  if (!barracks_) {
    app::toasts().show(kNoBarracks, false);
    return;
  }
  const core::Value entry = entryValue(entry_);
  app::sceneViews().open(kRecruitView, core::Args(&entry, 1));
}

// ---- the list ----

int UISoldierList::raceOfTab(int tab) {
  // Tab 1 takes the place before the races, which shifts them by one: tab 3 lists race 2.
  if (tab == 1) return SoldierManager::kAllRaces;
  if (tab == kTabs) return SoldierManager::SpRace;
  return tab - 1;
}

void UISoldierList::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::MyApp* appPtr = &getApp();
  // Captures the application and not this view, because the function is called to make a new list
  // scene when this one may be gone.
  app::ViewStack::pushView(core::function([appPtr](core::Args) { appPtr->enterScene(kViewName); }));
  onClick(boundButton(*this, "btClose"), [this] { close(); });

  // One table row is a plain node with kPerRow cells side by side. The tag holds the column, which
  // both the update callback and cellAt rely on.
  auto makeRow = [this]() -> core::Ref<engine::Node> {
    auto row = engine::Node::create();
    for (int c = 0; c < kPerRow; ++c) {
      auto cell = getApp().createView(UITinySoldier::kViewName);
      cell->setName(kRowCell);
      cell->setTag(c);
      cell->setPosition({c * UITinySoldier::kWidth, 0});
      row->addChild(cell);
    }
    return row;
  };
  auto update = [this](engine::Node& row, const core::Value&, int idx) {
    for (auto& child : row.getChildren()) {
      auto* cell = dynamic_cast<UITinySoldier*>(child.get());
      if (!cell) continue;
      // Row 2, column 3 is entry 2 * 5 + 3 = 13. With 13 entries the last index is 12, so that
      // cell and the one after it are hidden; this check also guards the access to entries_ below.
      const std::size_t at = static_cast<std::size_t>(idx) * kPerRow + static_cast<std::size_t>(cell->getTag());
      cell->setVisible(at < entries_.size());
      show(bound(*cell, "ndTouchAnima"), false);
      if (at >= entries_.size()) continue;
      cell->onUpdate(entries_[at], num(entryValue(entries_[at]), "new") == 1);
    }
  };
  table_ = app::TableViewUtil::CreateTableView(kListWidth, kListHeight, app::CellViewSource(makeRow), kListWidth,
                                               UITinySoldier::kHeight, {}, update, nullptr, 10.0f / 60);
  table_->setDirection(engine::ui::ScrollView::Direction::Vertical);
  if (engine::Node* holder = bound(*this, "soldierListNode"))
    holder->addChild(table_);
  else
    addChild(table_);

  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const int start = core::wholeOr(sm.openIdx, 1);
  const bool rare = sm.HaveSoldierUnlockRare();
  tabGroup_ = app::Tab::create();
  for (int i = 1; i <= kTabs; ++i) {
    auto* bt = dynamic_cast<engine::ui::Button*>(bound(*this, "btTab", i));
    if (!bt) continue;
    const int race = raceOfTab(i);
    // The manager's count takes -1 for all races, not kAllRaces, hence the conversion.
    bool dot = sm.GetRaceHaveNewSoldiers(race == SoldierManager::kAllRaces ? -1 : race) > 0;
    if (race == SoldierManager::kAllRaces || race == SoldierManager::SpRace) dot = dot || rare;
    show(bound(*bt, "sprDot"), dot);
    tabGroup_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this, i](int) {
      selectTab(i);
      return true;
    });
  }
  // Comes after the table is made, since selecting a tab fills it. If the layout lacks the button
  // of the remembered tab, the tab is selected directly so that the list still gets its entries.
  if (auto* bt = dynamic_cast<engine::ui::Button*>(bound(*this, "btTab", start)))
    tabGroup_->ClickTabButton(bt);
  else
    selectTab(start);
  // A data change redraws the entries already fetched and scrolls back to the start; entries_
  // itself is replaced in selectTab.
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"soldier", "homesoldier"},
                                        [this](const core::Value&, const core::Value&) { reload(); });
}

void UISoldierList::selectTab(int tab) {
  tab_ = tab;
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  sm.openIdx = core::Value(tab);
  entries_ = sm.GetRaceSoldiers(raceOfTab(tab));
  reload();
}

// Makes one row number per started group of five: 13 entries give rows 0, 1 and 2, and no entries
// give an empty table. entries_ must be up to date first, because the update callback reads it.
void UISoldierList::reload() {
  std::vector<core::Value> rows;
  for (std::size_t r = 0; r * kPerRow < entries_.size(); ++r) rows.emplace_back(static_cast<double>(r));
  if (!table_) return;
  app::TableViewUtil::UpdateData(*table_, std::move(rows));
  table_->setContentOffset(table_->minContainerOffset());
}

// Resets the remembered tab. Leaving through a cell does not, so a list reopened from the view
// stack starts on the tab it was left on.
void UISoldierList::close() {
  app::ViewStack::openBottom();
  getApp().manager<soldier::SoldierManager>()->openIdx = core::Value(1);
}

// Searches the node tree under the table, so it finds a cell only while its row exists as a node,
// and gives null otherwise. ListCell counts its data from 1: position 13 is row 2, column 3, and
// is looked for under dataIdx 3.
UITinySoldier* UISoldierList::cellAt(std::size_t pos) const {
  if (!table_) return nullptr;
  UITinySoldier* found = nullptr;
  const int row = static_cast<int>(pos / kPerRow);
  const int col = static_cast<int>(pos % kPerRow);
  std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
    if (found) return;
    if (auto* lc = dynamic_cast<app::ListCell*>(&n); lc && lc->dataIdx == row + 1) {
      for (auto& r : lc->getChildren())
        for (auto& c : r->getChildren())
          if (auto* cell = dynamic_cast<UITinySoldier*>(c.get()); cell && cell->getTag() == col) found = cell;
      return;
    }
    for (auto& c : n.getChildren()) walk(*c);
  };
  walk(*table_);
  return found;
}

// The list creates its cells by view name, so the cell's view has to be registered along with the
// list's.
void registerUISoldierList() {
  app::registerView<UITinySoldier>(UITinySoldier::kViewName);
  app::registerView<UISoldierList>(UISoldierList::kViewName);
}

}  // namespace soldier
