/*
 * Builds a window with two tabs whose pages exist only while selected: selecting a tab creates its
 * page by view name and hangs it under a holder, and leaving the tab removes and releases it. Each
 * page makes its list through cellList and fills it with plain row numbers, which the cells draw
 * as ranks. The page's list_ is therefore set before its first onUpdate, and fillPlaceholders
 * skips a page that has none.
 */
#include "app/views/war/uirankreward/uicampaignshengyou.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/whole.hpp"
#include "engine/ui/table_view.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::rankreward {

using namespace app::nodebits;

namespace {

constexpr const char* kFlagHolder = "ui/campaign_battle/nation/nation_select_node";

void localString(engine::Node* label, double value) {
  const core::Value v(value);
  if (label) app::ViewUtil::SetLocalString(label, core::Args(&v, 1));
}

// Each row's value is its own 1-based position, which is what the cells take as their index.
std::vector<core::Value> placeholderRows() {
  std::vector<core::Value> rows;
  for (int i = 1; i <= kPlaceholderRows; ++i) rows.emplace_back(static_cast<double>(i));
  return rows;
}

// Makes a vertical list as large as the area, with cells created through the view name of Cell.
// The area holds the list as a child and the returned reference lets the page refill it; without
// an area the result is null. The cell source keeps a reference to app, which must outlive the
// list.
template <class Cell>
core::Ref<app::UtilTableView> cellList(app::MyApp& app, engine::Node* area, float width, float height) {
  if (!area) return nullptr;
  const engine::Size size = area->getContentSize();
  auto list = app::TableViewUtil::CreateTableView(
      size.width, size.height,
      app::CellViewSource([&app]() -> core::Ref<engine::Node> { return app.createView(Cell::kViewName); }), width,
      height, {}, [](engine::Node& cell, const core::Value& row, int) {
        if (auto* c = dynamic_cast<Cell*>(&cell)) c->onUpdate(row.numberOr(0));
      });
  list->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  area->addChild(list);
  return list;
}

void fillPlaceholders(app::UtilTableView* list) {
  if (!list) return;
  app::TableViewUtil::UpdateData(*list, placeholderRows());
  list->jumpToTop();
}

}  // namespace

// ---- cells

void UICampaignShengYouPaiMingNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UICampaignShengYouPaiMingNode::onUpdate(double index) {
  show(bound(*this, "rank"), true);
  localString(bound(*this, "rank"), index);
}

void UICampaignShengYouJiangLiNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

// Table cells are reused for other rows, so all medals are hidden first; otherwise a cell that
// last drew rank 2 would keep that medal on rank 7.
void UICampaignShengYouJiangLiNode::onUpdate(double index) {
  const std::vector<engine::Node*> medals = boundList(*this, "imgRank");
  for (engine::Node* m : medals) show(m, false);
  const bool medal = index >= 1 && index <= 3;
  // The names imgrank and imgRank differ only in case and are separate bindings: the first is the
  // plain rank's node, the second the numbered medals. Index 3 shows medal 3 and hides imgrank;
  // index 4 shows imgrank and writes 4 into ranktext.
  show(bound(*this, "imgrank"), !medal);
  if (medal) {
    show(bound(*this, "imgRank", index), true);
  } else {
    localString(bound(*this, "ranktext"), index);
  }
}

// ---- tabs

void UICampaignShengYouPaiming::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  list_ = cellList<UICampaignShengYouPaiMingNode>(getApp(), bound(*this, "panelList"), kCellWidth, kCellHeight);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  const std::vector<engine::Node*> flags = boundList(*this, "ndFlag");
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (!flags[i]) continue;
    // Countries count from 1, so the first flag is country 1. A missing flag is skipped without
    // shifting the numbers of those after it.
    const double country = static_cast<double>(i + 1);
    const core::Value layout(kFlagHolder);
    core::Ref<engine::Node> holder = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
    flags[i]->addChild(holder);
    showFlag(getApp(), bound(*holder, "ndFlag"), flagIcon(country));
    // Without a war record there is no own country to mark.
    if (mine.info && mine.id == country)
      if (engine::Node* mark = bound(*this, "selfcounty")) {
        // A node's position is relative to its parent, so the mark lands beside the flag only if
        // both share the same parent space.
        const engine::Vec2 at = flags[i]->getPosition();
        mark->setPosition(at.x + kMarkRight, at.y + kMarkUp);
      }
  }
  onUpdate();
}

void PlaceholderPage::onUpdate() { fillPlaceholders(list_.get()); }

void UICampaignShengYouJiangLi::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  list_ = cellList<UICampaignShengYouJiangLiNode>(getApp(), bound(*this, "panelList"), kCellWidth, kCellHeight);
  onUpdate();
}

// ---- window

void UICampaignShengYou::onCreate(core::Args args) {
  engine::Node* parent = parentArg(args);
  // A missing argument selects tab 1, and a value that is not whole leaves start empty.
  const std::optional<long long> start = core::wholeIn<long long>(core::arg(args, 1).numberOr(1));
  app::ViewUtil::BindComponent(*this);
  show(bound(*this, "ndRank"), false);
  show(bound(*this, "ndReward"), false);
  tab_ = app::Tab::create();
  struct Page {
    const char* view;
    const char* holder;
    core::Ref<engine::Node>* kept;
  };
  const Page pages[] = {{UICampaignShengYouPaiming::kViewName, "ndRank", &rank_},
                        {UICampaignShengYouJiangLi::kViewName, "ndReward", &reward_}};
  for (int i = 1; i <= 2; ++i) {
    engine::ui::Button* bt = boundButton(*this, "btTab", i);
    if (!bt) continue;
    // Copied into the handlers because the pages array ends with onCreate. The kept pointer leads
    // to a member of this window, so the handlers are valid only as long as the window.
    const Page page = pages[i - 1];
    tab_->AddTabButton(
        core::Ref<engine::ui::Button>(bt),
        [this, page](int) {
          engine::Node* holder = bound(*this, page.holder);
          *page.kept = getApp().createView(page.view);
          if (holder && *page.kept) holder->addChild(*page.kept);
          show(holder, true);
          if (auto* p = dynamic_cast<PlaceholderPage*>(page.kept->get())) p->onUpdate();
          return true;
        },
        [this, page](int) {
          // The kept reference holds the page alive while it is detached; dropping it next means
          // that selecting the tab again builds a fresh page.
          if (*page.kept) page.kept->get()->removeFromParent();
          *page.kept = nullptr;
          show(bound(*this, page.holder), false);
        });
  }
  // Must follow the loop, since the click runs the handlers added there and so creates the first
  // page. Only a start of exactly 2 opens the reward tab; 0, 3 or an empty start falls back to tab
  // 1.
  tab_->ClickTabButton(boundButton(*this, "btTab", start && *start == 2 ? 2 : 1));
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// Pages and cells are registered along with the window because they too are created by name, in
// the tab handlers and in cellList.
void registerUICampaignShengYou() {
  app::registerView<UICampaignShengYou>(UICampaignShengYou::kViewName);
  app::registerView<UICampaignShengYouPaiming>(UICampaignShengYouPaiming::kViewName);
  app::registerView<UICampaignShengYouPaiMingNode>(UICampaignShengYouPaiMingNode::kViewName);
  app::registerView<UICampaignShengYouJiangLi>(UICampaignShengYouJiangLi::kViewName);
  app::registerView<UICampaignShengYouJiangLiNode>(UICampaignShengYouJiangLiNode::kViewName);
}

}  // namespace war::rankreward
