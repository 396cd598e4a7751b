/*
 * Lists the charts, shows the selected one's result, material and costs, and sends the upgrade. A
 * change of the item or equip records goes through drawList, which rebuilds entries_ and the cells
 * and then calls drawDetails; a selection or a chosen material calls drawDetails directly.
 * selected_ is an index into both entries_ and cells_, so the two are rebuilt together.
 * drawDetails also checks that the material still fits, and ready() relies on that.
 */
#include "app/views/equip/uiequipshopupgrade.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/bag/equiptext.hpp"
#include "app/views/base/playerrecord.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace equip {

using app::numberField;
using app::recordById;
using app::sendWaiting;
using namespace app::nodebits;

namespace {

const engine::ui::Color4B kGreen{0x28, 0xEE, 0x28, 255};
const engine::ui::Color4B kRed{255, 0, 0, 255};

std::vector<cost::Cost> chartCosts(const core::Value& chart) {
  std::vector<cost::Cost> out;
  const core::Value list = app::recordField(chart, "cost");
  if (!list.isTable()) return out;
  // The list counts from 1 and ends at the first entry that is not a table. An entry costOf cannot
  // read is left out, so the costs after it move up one place.
  for (double i = 1; list.asTable().get(i).isTable(); ++i)
    if (auto c = cost::costOf(list.asTable().get(i))) out.push_back(*c);
  return out;
}

void colourText(engine::Node* n, const engine::ui::Color4B& c) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(n)) t->setTextColor(c);
}

}  // namespace

void UIEquipShopUpgradeNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIEquipShopUpgrade::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::ViewUtil::ListenPlayerDataChange(this, {"item", "equip"},
                                        [this](const core::Value&, const core::Value&) { drawList(); });
  if (auto* place = dynamic_cast<engine::ui::Widget*>(bound(*this, "lyMaterial"))) {
    place->setTouchEnabled(true);
    place->addClickEventListener([this](engine::ui::Widget*) { tapMaterial(); });
  }
  onClick(boundButton(*this, "btUpgrade"), [this] { pressUpgrade(); });
  drawList();
}

void UIEquipShopUpgrade::drawList() {
  std::optional<double> was;
  // The selection is remembered by dataId, and read before entries_ is replaced, because indices
  // shift: the chart at 2 is at 1 when one before it goes. If it is gone itself, nothing stays
  // selected and the details are hidden.
  if (selected_) was = numberField(entries_[*selected_].record, "dataId");
  entries_ = forge::chartEntries(getApp());
  selected_.reset();
  for (std::size_t i = 0; was && i < entries_.size(); ++i)
    if (numberField(entries_[i].record, "dataId") == *was) selected_ = i;
  auto* list = dynamic_cast<engine::ui::ScrollView*>(bound(*this, "lyTableView"));
  show(list, !entries_.empty());
  show(bound(*this, "lbEmpty"), entries_.empty());
  // Clearing cells_ alone would leave the old cells in the list, which holds them as children.
  for (auto& c : cells_) c->removeFromParent();
  cells_.clear();
  if (list) {
    const engine::Size size = list->getContentSize();
    // At least the height of the view, so a few cells start at the top and not at the bottom.
    const float inner = std::max(size.height, kCellHeight * static_cast<float>(entries_.size()));
    list->setInnerContainerSize({size.width, inner});
    item::ItemManager& im = *getApp().manager<item::ItemManager>();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const forge::ChartEntry& e = entries_[i];
      core::Ref<app::ViewBase> cell = getApp().createView(UIEquipShopUpgradeNode::kViewName);
      auto* name = boundText(*cell, "lbName");
      im.SetItemInfo(numberField(e.record, "tmplId"), app::recordField(e.record, "stack"), bound(*cell, "ndIcon"),
                     boundText(*cell, "lbAmount"), name, name);
      show(bound(*cell, "lbCan"), e.canUpgrade);
      show(bound(*cell, "lbCannot"), !e.canUpgrade);
      show(bound(*cell, "imgSel"), selected_ == i);
      onClick(boundButton(*cell, "btTouch"), [this, i] { select(i); });
      // Positions count from the bottom, so index 0 gets the highest. With an inner height of 400
      // and a cell height of 100, the first three centres lie at 350, 250 and 150.
      cell->setPosition({size.width / 2, inner - kCellHeight * (static_cast<float>(i) + 0.5f)});
      list->addChild(cell);
      cells_.push_back(cell);
    }
  }
  drawDetails();
}

void UIEquipShopUpgrade::select(std::size_t index) {
  if (index >= entries_.size()) return;
  // The old mark goes first, so tapping the selected cell again ends with its mark on. The size
  // checks cover a layout without the list, where entries_ has charts and cells_ is empty.
  if (selected_ && *selected_ < cells_.size()) show(bound(*cells_[*selected_], "imgSel"), false);
  selected_ = index;
  drawDetails();
  if (index < cells_.size()) show(bound(*cells_[index], "imgSel"), true);
}

std::vector<core::Value> UIEquipShopUpgrade::candidates() const {
  if (!selected_) return {};
  return forge::chartMaterials(getApp(), numberField(entries_[*selected_].chart, "chartKey"));
}

bool UIEquipShopUpgrade::ready() const {
  return selected_ && !material_.isNil() &&
         forge::costsCovered(getApp(), app::recordField(entries_[*selected_].chart, "cost"));
}

void UIEquipShopUpgrade::drawDetails() {
  engine::Node* details = bound(*this, "ndDetail");
  show(details, selected_.has_value());
  show(bound(*this, "lbChoose"), !selected_);
  if (!selected_ || !details) return;
  item::ItemManager& im = *getApp().manager<item::ItemManager>();
  const forge::ChartEntry& e = entries_[*selected_];
  const double key = numberField(e.chart, "chartKey");
  const core::Value result = im.GetEquipTemplate(numberField(e.chart, "equipTmplId"));
  const core::Value base = app::recordField(result, "baseAttr");
  // The layout sets the number of rows: the loop ends at the first missing ndAttr, and rows
  // without an attribute are hidden.
  for (double i = 1; engine::Node* n = bound(*this, "ndAttr", i); ++i) {
    const core::Value attr = base.isTable() ? base.asTable().get(i) : core::Value();
    n->setVisible(!attr.isNil());
    if (attr.isNil()) continue;
    const auto t =
        im.GetEquipAttrTypeDescHtml(numberField(attr, "type"), numberField(attr, "param"), numberField(attr, "value"));
    setRich(n, t.empty() ? std::string() : t[0]);
  }
  const double sympId = numberField(result, "symp");
  // Without a set, symp stays nil, so tiers is no table and the rows below are all hidden.
  const core::Value symp = sympId > 0 ? im.GetEquipSympTemplate(sympId) : core::Value();
  show(bound(*this, "lbSympName"), !symp.isNil());
  const core::Value setName[] = {app::recordField(symp, "name")};
  if (!symp.isNil()) setFormat(bound(*this, "lbSympName"), setName);
  const core::Value tiers = app::recordField(symp, "attr");
  int row = 1;
  // tiers is keyed by the number of worn pieces and may have gaps, while rows have none: tiers for
  // 2 and 4 fill rows 1 and 2. row then tells the loop below where hiding starts.
  for (double count = 1; count <= 6 && tiers.isTable(); ++count) {
    const core::Value tier = tiers.asTable().get(count);
    engine::Node* line = tier.isNil() ? nullptr : bound(*this, "lbSympAttr", row);
    if (!line) continue;
    line->setVisible(true);
    const core::Value c[] = {core::Value(count)};
    setFormat(line, c);
    setRich(bound(*line, "ndValue"), bag::tierText(im, tier));
    ++row;
  }
  for (; engine::Node* line = bound(*this, "lbSympAttr", row); ++row) line->setVisible(false);

  // The material stays only while it is of this chart's kind and still there.
  if (!material_.isNil()) {
    const core::Value fresh = recordById(getApp(), "equip", numberField(material_, "dataId"));
    const core::Value tmpl = im.GetEquipTemplate(numberField(fresh, "tmplId"));
    // The record is read again by dataId, so a removed piece gives nil and is dropped. With a
    // chart of key 7 selected, a material whose template has chartKey 5 is dropped too.
    material_ = !fresh.isNil() && numberField(tmpl, "chartKey") == key ? fresh : core::Value();
  }
  engine::Node* matName = bound(*this, "lbMatName");
  show(bound(*this, "imgPlus"), material_.isNil());
  if (!material_.isNil()) {
    auto* label = dynamic_cast<engine::ui::Text*>(matName);
    im.SetItemInfo(numberField(material_, "tmplId"), {}, bound(*this, "ndMatIcon"), nullptr, label,
                   bound(*this, "imgMatQuality"));
    if (label)
      app::QualityUtil::SetQuality(*label,
                                   numberField(im.GetEquipTemplate(numberField(material_, "tmplId")), "quality"));
    show(matName, true);
  } else {
    // With no material the chartKey serves as a template id, and that template's name shows which
    // piece is wanted.
    const core::Value wanted = im.GetEquipTemplate(key);
    show(matName, !wanted.isNil());
    setText(matName, core::toDisplayText(app::recordField(wanted, "name")));
    if (engine::Node* icon = bound(*this, "ndMatIcon")) icon->removeAllChildren();
    if (engine::Node* q = bound(*this, "imgMatQuality")) app::QualityUtil::SetQuality(*q, 1.0);
  }
  const std::size_t n = candidates().size();
  const core::Value count[] = {core::Value(static_cast<double>(n)), core::Value(1)};
  setFormat(bound(*this, "lbMatCount"), count);
  // One piece is needed, so a count of 0 is red and any larger count is green.
  colourText(bound(*this, "lbMatCount"), n > 0 ? kGreen : kRed);

  cost::CostMgr& cm = *getApp().manager<cost::CostMgr>();
  const auto list = chartCosts(e.chart);
  for (double c = 1; engine::Node* place = bound(*this, "lyCost", c); ++c) {
    const std::size_t i = static_cast<std::size_t>(c - 1);
    place->setVisible(i < list.size());
    if (i >= list.size()) continue;
    const cost::Cost& k = list[i];
    cm.SetCostComp(bound(*place, "ndIcon"), boundText(*place, "lbAmount"), boundText(*place, "lbName"),
                   bound(*place, "imgQuality"), k);
    const bool enough = cm.CheckCost(k.type, k.param, k.value, false).first;
    const core::Value stock[] = {core::Value(core::formatNumber(cm.GetCanCostAmount(k.type, k.param, 1))),
                                 core::Value(core::formatNumber(k.value))};
    setFormat(bound(*place, "lbStock"), stock);
    colourText(bound(*place, "lbStock"), enough ? kGreen : kRed);
  }
  // Must follow the material check above, which may have emptied material_.
  const bool go = ready();
  show(bound(*this, "lbReady"), go);
  show(bound(*this, "btUpgrade"), go);
  show(bound(*this, "lbNotReady"), !go);
}

void UIEquipShopUpgrade::tapMaterial() {
  const std::vector<core::Value> list = candidates();
  if (list.empty()) return;
  auto t = core::Table::make();
  for (const core::Value& c : list) t->push(c);
  auto chosen = core::function([this](core::Args a) {
    material_ = core::arg(a, 0);
    drawDetails();
    return core::Value();
  });
  // The wrapper keeps a choice made after the page is gone from reaching this. The two titles are
  // equal, so the picker's caption is the same for the current piece and any other.
  const core::Value a[] = {core::Value(t), material_, core::Value(app::ViewUtil::SafeAckFunc(this, chosen)),
                           core::Value(kChooseTitle), core::Value(kChooseTitle)};
  app::sceneViews().open(kSelectView, a);
}

void UIEquipShopUpgrade::pressUpgrade() {
  if (!ready()) return;
  // Sends the material's dataId but the chart's tmplId. The page is not redrawn here; the item and
  // equip listener does that when the records change.
  sendWaiting(*this, native::MSG_TAG::Equip_Build,
              {app::recordField(material_, "dataId"), app::recordField(entries_[*selected_].record, "tmplId")},
              [](const std::string& error) {
                if (error.empty()) app::toasts().show(kDone, true);
              });
}

void registerUIEquipShopUpgrade() {
  // drawList creates its cells by this name, so it has to be registered before the page opens.
  app::registerView<UIEquipShopUpgradeNode>(UIEquipShopUpgradeNode::kViewName);
  app::registerView<UIEquipShopUpgrade>(UIEquipShopUpgrade::kViewName);
}

}  // namespace equip
