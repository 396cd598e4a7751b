#include "app/views/war/uiwarbattlerank.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/ranktiers.hpp"
#include "engine/director.hpp"
#include "engine/ui/table_view.hpp"
#include "core/format.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

citybattle::Tiers UIWarBattleRank::tiers(core::Args args) {
  return cityBattleTiers(getApp(), core::arg(args, 2).numberOr(0));
}

void UIWarBattleRank::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = nullptr;
  if (const core::Value& p = core::arg(args, 0); p.isHost()) parent = dynamic_cast<engine::Node*>(&p.asHost());
  if (!parent) parent = engine::Director::instance().getRunningScene();
  const double battleId = core::arg(args, 1).numberOr(0);
  if (auto* data = getApp().managerIfAny<playerdata::PlayerDataMgr>().get())
    rows_ = citybattle::readRankingRows(*data, battleId);
  tiers_ = tiers(args);
  onClick(bound(*this, "btClose"), [this] {
    if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
  });
  if (engine::Node* area = bound(*this, "lyList")) {
    const engine::Size size = area->getContentSize();
    std::vector<core::Value> positions;
    for (std::size_t i = 0; i < rows_.size(); ++i) positions.emplace_back(static_cast<double>(i));
    const std::string layout = rowLayout();
    list_ = app::TableViewUtil::CreateTableView(
        size.width, size.height,
        app::CellViewSource([this, layout]() -> core::Ref<engine::Node> {
          const core::Value name(layout);
          return getApp().createView("base.view.uiemptyview", core::Args(&name, 1));
        }),
        size.width, kRankRowHeight, std::move(positions),
        [this](engine::Node& cell, const core::Value&, int idx) { fillRow(cell, idx); });
    list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(list_);
  }
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void UIWarBattleRank::fillRow(engine::Node& cell, int idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= rows_.size()) return;
  const citybattle::RankRow& row = rows_[static_cast<std::size_t>(idx)];
  setText(bound(cell, "lbRank"), row.rankText);
  setText(bound(cell, "lbName"), row.name);
  setText(bound(cell, "lbDevote"), core::formatNumber(row.devote));
  if (engine::Node* bg = bound(cell, "imgBg")) {
    // The layout's colour, taken when the row is first filled: reused rows
    // keep it for every row that is not the player's.
    const engine::Color3B now = bg->getColor();
    const auto it = firstColours_.emplace(bg, citybattle::Rgb{now.r, now.g, now.b}).first;
    const citybattle::Rgb c = citybattle::rowColour(row, it->second);
    bg->setColor({static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b)});
  }
  const citybattle::Tier* tier = citybattle::rowTier(tiers_, row);
  auto* drops = getApp().managerIfAny<drop::DropManager>().get();
  const std::vector<engine::Node*> slots = boundList(cell, "lyRwd");
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const bool has = tier && *tier && i < (*tier)->size();
    show(slots[i], has);
    if (has && drops && slots[i])
      drops->SetDrop((**tier)[i], bound(*slots[i], "ndIcon"), boundText(*slots[i], "lbAmt"), nullptr,
                     bound(*slots[i], qualityName()));
  }
}

void registerRankViews() { app::registerView<UIWarBattleRank>(UIWarBattleRank::kViewName); }

}  // namespace war
