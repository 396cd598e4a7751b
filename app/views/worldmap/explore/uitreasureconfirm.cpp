/*
 * Shows the contents and price of a treasure box, and supplies the reward row and entry drawing
 * that other popups can use too. addRewardRow creates one view per item, and each
 * UITreasureConfirmNode draws itself through drawRewardEntry while it is created. Open tests the
 * price, calls the caller's callback and then closes, in that order, so a failed test leaves the
 * popup open and the caller uninformed.
 */
#include "app/views/worldmap/explore/uitreasureconfirm.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/callable.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::show;

void UITreasureConfirmNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  drawRewardEntry(*this, core::arg(args, 0));
}

// Works on any view whose bound nodes have the names used here, not just on UITreasureConfirmNode.
void drawRewardEntry(app::ViewBase& entry, const core::Value& item) {
  const drop::Drop d{app::numberField(item, "droptype"), app::numberField(item, "dropparam"),
                     app::numberField(item, "dropamount")};
  if (auto drops = entry.getApp().managerIfAny<drop::DropManager>())
    drops->SetDrop(d, bound(entry, "ndIcon"), app::nodebits::boundText(entry, "lbAmt"),
                   app::nodebits::boundText(entry, "lbName"), bound(entry, "itemQuality"));
  // All stars are hidden first, so the early returns below leave a reward that is not equipment
  // without any.
  show(entry, "lyStar", false);
  for (int i = 1; i <= 3; ++i) {
    show(bound(entry, "star", i), false);
    show(bound(entry, "starGray", i), false);
  }
  auto items = entry.getApp().managerIfAny<item::ItemManager>();
  // A param found among the item templates is a plain item and has no stars. Only an item reward
  // missing there is looked up as equipment.
  if (drop::GetRootDropType(d.type) != drop::DROP_TYPE::Item || !items || !items->GetItemTemplate(d.param).isNil())
    return;
  const core::Value equip = items->GetEquipTemplate(d.param);
  if (equip.isNil()) return;
  const double maxStar = app::numberField(equip, "maxstar");
  const double star = app::numberField(equip, "star");
  show(entry, "lyStar", maxStar > 0);
  // Each star up to maxstar shows either its lit or its grey node. With star 1 and maxstar 2, star
  // 1 is lit, star 2 is grey and both nodes of star 3 stay hidden. The layout is handled for three
  // stars at most.
  for (int i = 1; i <= 3 && i <= maxStar; ++i) {
    show(bound(entry, "star", i), i <= star);
    show(bound(entry, "starGray", i), i > star);
  }
}

// Only the field names change, from those of a drop list to those drawRewardEntry reads.
core::Value rewardItemOf(const core::Value& drop) {
  return core::Value(core::Table::map({{core::Value("droptype"), core::Value(app::numberField(drop, "type"))},
                                       {core::Value("dropparam"), core::Value(app::numberField(drop, "param"))},
                                       {core::Value("dropamount"), core::Value(app::numberField(drop, "amount"))}}));
}

std::vector<core::Ref<engine::Node>> addRewardRow(app::MyApp& app, engine::Node* ndItem, engine::Node* ndItemSpace,
                                                  const std::vector<core::Value>& items, const char* entryView) {
  std::vector<core::Ref<engine::Node>> out;
  if (!ndItem) return out;
  // ndItemSpace serves only to measure the distance between entries. Without it the spacing is 0
  // and all entries lie on top of each other at ndItem.
  const float spacing = ndItemSpace ? ndItemSpace->getPosition().x - ndItem->getPosition().x : 0;
  const float n = static_cast<float>(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    core::Ref<app::ViewBase> entry = app.createView(entryView, core::Args(&items[k], 1));
    // With a spacing of 100, three entries stand at -100, 0 and 100, and four at -150, -50, 50 and
    // 150.
    entry->setPosition(-(n - 1) * spacing / 2 + static_cast<float>(k) * spacing, 0);
    ndItem->addChild(entry);
    out.push_back(entry);
  }
  return out;
}

void UITreasureConfirm::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  const core::Value tmpl = core::arg(args, 1);
  costType_ = app::numberField(tmpl, "costType");
  costValue_ = app::numberField(tmpl, "costValue");
  callBack_ = core::arg(args, 3);
  std::vector<core::Value> items;
  // An argument that is not a table gives an empty row, and the popup still opens.
  if (const core::Value list = core::arg(args, 2); list.isTable())
    for (std::size_t i = 1; i <= list.asTable().length(); ++i)
      items.push_back(list.asTable().get(static_cast<double>(i)));
  entries_ = addRewardRow(getApp(), bound(*this, "ndItem"), bound(*this, "ndItemSpace"), items);

  // A costType of 0 or less means the box is free: the price nodes are hidden and lbFree stays as
  // the layout has it.
  const bool priced = costType_ > 0;
  engine::Node* icon = bound(*this, "openCostType");
  engine::Node* value = bound(*this, "openCostValue");
  show(icon, priced);
  show(value, priced);
  if (priced) {
    show(*this, "lbFree", false);
    if (auto currencies = getApp().managerIfAny<currency::CurrencyManager>())
      currencies->SetCurrency(currency::currencyCode(costType_), costValue_, icon,
                              dynamic_cast<engine::ui::Text*>(value), nullptr);
  }
  app::nodebits::onClick(bound(*this, "btOpen"), [this] { Open(); });
  app::nodebits::onClick(bound(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UITreasureConfirm::Open() {
  if (costType_ > 0) {
    // A failed check returns before the callback, so the caller hears nothing and the popup stays.
    // Nothing is deducted in this method.
    if (!getApp().manager<cost::CostMgr>()->CheckCost(1, costType_, costValue_, true).first) return;
  }
  // The callback may release this popup, so keep holds it until CloseSecondaryView has used
  // parent_ and this.
  core::Ref<UITreasureConfirm> keep(this);
  if (callBack_.isCallable()) callBack_.asCallable().call({});
  app::SecondaryView::CloseSecondaryView(parent_, this);
}

}  // namespace worldmap
