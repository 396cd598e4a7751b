/*
 * Builds the ranking lists and the capital reward table as secondary views over the node passed as
 * the first argument. Rows and tiers are read once at creation into members, and the list's fill
 * callback then draws from those members by index, so they must be set before the list is built.
 * The city and capital rankings share one creation path and differ through virtual hooks for the
 * tiers, the row layout and the name of the quality node.
 */
#include "app/views/war/uiwarbattlerank.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/ranktiers.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/ui/table_view.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

// The parent is looked up at the click, not when the button is wired, so a view already detached
// from its parent ignores the press.
void closeOnButton(app::ViewBase& view) {
  onClick(bound(view, "btClose"), [&view] {
    if (view.getParent()) app::SecondaryView::CloseSecondaryView(view.getParent(), &view);
  });
}

// Cells are reused, so each slot is shown or hidden at every fill. With three slots and a tier of
// two rewards the third slot is hidden; a null or empty tier hides them all.
void fillSlots(app::MyApp& app, engine::Node& row, const citybattle::Tier* tier, const char* quality) {
  auto* drops = app.managerIfAny<drop::DropManager>().get();
  const std::vector<engine::Node*> slots = boundList(row, "lyRwd");
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const bool has = tier && *tier && i < (*tier)->size();
    show(slots[i], has);
    if (has && drops && slots[i])
      drops->SetDrop((**tier)[i], bound(*slots[i], "ndIcon"), boundText(*slots[i], "lbAmt"), nullptr,
                     bound(*slots[i], quality));
  }
}

}  // namespace

// A missing city level counts as 0.
citybattle::Tiers UIWarBattleRank::tiers(core::Args args) {
  return cityBattleTiers(getApp(), core::arg(args, 2).numberOr(0));
}

void UIWarBattleRank::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  const double battleId = core::arg(args, 1).numberOr(0);
  if (auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get())
    rows_ = citybattle::readRankingRows(*data, battleId);
  // This call is virtual: a derived ranking supplies its own tiers here and its own row layout to
  // the list below, without a creation method of its own.
  tiers_ = tiers(args);
  closeOnButton(*this);
  list_ = listIn(getApp(), bound(*this, "lyList"), rowLayout(), kRankRowHeight, rows_.size(),
                 [this](engine::Node& cell, const core::Value&, int idx) { fillRow(cell, idx); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UIWarBattleRank::fillRow(engine::Node& cell, int idx) {
  // The list's index starts at 0 and is checked before it is used on the rows.
  if (idx < 0 || static_cast<std::size_t>(idx) >= rows_.size()) return;
  const citybattle::RankRow& row = rows_[static_cast<std::size_t>(idx)];
  setText(bound(cell, "lbRank"), row.rankText);
  setText(bound(cell, "lbName"), row.name);
  setText(bound(cell, "lbDevote"), core::formatNumber(row.devote));
  if (engine::Node* bg = bound(cell, "imgBg")) {
    // The layout's colour, taken when the row is first filled: reused rows
    // keep it for every row that is not the player's.
    const engine::Color3B now = bg->getColor();
    // emplace leaves an existing entry alone, so a reused cell finds the colour stored at its
    // first fill and not the highlight a previous row may have painted on it.
    const auto it = firstColours_.emplace(bg, citybattle::Rgb{now.r, now.g, now.b}).first;
    const citybattle::Rgb c = citybattle::rowColour(row, it->second);
    bg->setColor({static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)});
  }
  fillSlots(getApp(), cell, citybattle::rowTier(tiers_, row), qualityName());
}

// The season's total contribution tiers do not depend on the city, so the arguments are ignored.
citybattle::Tiers UIRankingDie::tiers(core::Args) { return totalDevoteTiers(getApp()); }

void UIRankingCity::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  tiers_ = totalDevoteTiers(getApp());
  closeOnButton(*this);
  list_ = listIn(getApp(), bound(*this, "lyList"), kRowLayout, kRowHeight, tiers_.size(),
                 [this](engine::Node& cell, const core::Value&, int idx) {
                   if (idx < 0 || static_cast<std::size_t>(idx) >= tiers_.size()) return;
                   // The label takes a position counted from 1 and the number of tiers: with five
                   // tiers the first row passes 1 and 5, the last 5 and 5.
                   const core::Value label(citybattle::rewardTableLabel(idx + 1, static_cast<int>(tiers_.size())));
                   if (engine::Node* rank = bound(cell, "lbRank"))
                     app::ViewUtil::SetLocalString(rank, core::Args(&label, 1));
                   fillSlots(getApp(), cell, &tiers_[static_cast<std::size_t>(idx)], "itemQuality");
                 });
  if (list_) list_->jumpToTop();
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void registerRankViews() {
  app::registerView<UIWarBattleRank>(UIWarBattleRank::kViewName);
  app::registerView<UIRankingDie>(UIRankingDie::kViewName);
  app::registerView<UIRankingCity>(UIRankingCity::kViewName);
}

}  // namespace war
