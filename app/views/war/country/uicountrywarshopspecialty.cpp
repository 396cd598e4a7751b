/*
 * Fills a popup with reward rows from two rule lists: basic rows go into the layout's fixed slots,
 * listed rows into a table view. Both kinds of row draw their reward through drawShopItemReward,
 * which starts from a shop-item id. The table is fed bare positions and its cell callback looks
 * the row up in listed_, so listed_ has to be refreshed before the table is.
 */
#include "app/views/war/country/uicountrywarshopspecialty.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/shop/shopmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/table.hpp"
#include "engine/ui/table_view.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {
namespace {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

}  // namespace

void drawShopItemReward(app::MyApp& app, engine::Node& slot, double shopItemId) {
  const core::Value tmpl = app.manager<shop::ShopManager>()->GetShopItemTmplate(shopItemId);
  const drop::Drop reward{numberField(tmpl, "dropType"), numberField(tmpl, "dropParam"),
                          numberField(tmpl, "dropAmount")};
  app.manager<drop::DropManager>()->SetDrop(reward, bound(slot, "ndIcon"), app::nodebits::boundText(slot, "lbAmt"),
                                            nullptr, nullptr);
  // Comes after SetDrop, which is handed the same label. An amount of 1 hides it, 5 shows it.
  show(bound(slot, "lbAmt"), reward.amount > 1);
  if (engine::Node* bg = bound(slot, "imgBg")) app::QualityUtil::SetQuality(*bg, numberField(tmpl, "quality"));
}

void UICountryWarshopSpecialtyNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UICountryWarshopSpecialtyNode::onUpdate(const nation::SpecialtyRow& row) {
  drawShopItemReward(getApp(), *this, row.shopItemId);
  const core::Value level(row.cityLv);
  app::nodebits::setFormat(bound(*this, "lbCity"), core::Args(&level, 1));
  const bool available = nation::specialtyAvailable(getApp(), row);
  // Both labels are set on each call, because a cell may have shown another row before.
  show(bound(*this, "lbAvailable"), available);
  show(bound(*this, "lbNotAvailable"), !available);
}

void UICountryWarshopSpecialty::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = war::parentArg(args, 0);
  if (engine::Node* area = bound(*this, "lyList")) {
    const engine::Size size = area->getContentSize();
    list_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource(UICountryWarshopSpecialtyNode::kViewName), size.width, kCellHeight,
        {}, [this](engine::Node& cell, const core::Value&, int idx) {
          auto* node = dynamic_cast<UICountryWarshopSpecialtyNode*>(&cell);
          // The cell's value is ignored and its index picks the row. With 3 rows, index 3 fails
          // the check and the cell stays as it was.
          if (node && idx >= 0 && static_cast<std::size_t>(idx) < listed_.size())
            node->onUpdate(listed_[static_cast<std::size_t>(idx)]);
        });
    list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(list_);
  }
  app::nodebits::onTap(bound(*this, "btClose"), [this] { war::closePopup(*this); });
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
  drawBasic();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warplyPowerCity"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

void UICountryWarshopSpecialty::drawBasic() {
  const std::vector<nation::SpecialtyRow> basic = nation::basicSpecialties(nation::specialtyRows(getApp()));
  const std::vector<engine::Node*> slots = app::nodebits::boundList(*this, "lyBg");
  // Runs over the slots, not the rows: with 4 slots and 2 rows, slots 0 and 1 are drawn and slots
  // 2 and 3 are hidden. Rows beyond the last slot are not drawn.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const bool has = i < basic.size();
    show(slots[i], has);
    if (has && slots[i]) drawShopItemReward(getApp(), *slots[i], basic[i].shopItemId);
  }
}

void UICountryWarshopSpecialty::onUpdate() {
  // Replaced even when there is no table, since listed() hands it out.
  listed_ = nation::listedSpecialties(nation::specialtyRows(getApp()));
  if (!list_) return;
  std::vector<core::Value> positions;
  // One number per row, from 0 to size - 1; what counts is how many there are.
  for (std::size_t i = 0; i < listed_.size(); ++i) positions.emplace_back(static_cast<double>(i));
  app::TableViewUtil::UpdateData(*list_, std::move(positions));
  // Set again after each refresh, so the player's scroll position is not kept.
  list_->setContentOffset(list_->minContainerOffset());
}

void registerUICountryWarshopSpecialty() {
  // Both names are needed: the table makes its cells from the node's kViewName.
  app::registerView<UICountryWarshopSpecialty>(UICountryWarshopSpecialty::kViewName);
  app::registerView<UICountryWarshopSpecialtyNode>(UICountryWarshopSpecialtyNode::kViewName);
}

}  // namespace war::country
