/*
 * Runs the reroll window for a piece's extra attributes and the list of what its kind can roll. In
 * the reroll window state flows one way: redraw fetches the records, seeds and reads the lock map,
 * derives the price from it and paints the costs. Taps on locks and successful replies go back
 * through redraw instead of patching single nodes. A roll awaiting a decision is shown in a second
 * column, with its own group of buttons to save or cancel it. The attribute list is filled once at
 * creation and shares the row helpers for rich text and hint buttons.
 */
#include "app/views/equip/uiequiprand.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/bag/equiptext.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace equip {

using app::numberField;
using app::sendWaiting;
using namespace app::nodebits;

namespace {

const core::LogDomain kLog("equip");
constexpr const char* kTextHint = "base.view.uihintstring";

// The rich text that shows a row's value, made once on its ndValue.
app::RichText* valueText(engine::Node& row) { return richOn(bound(row, "ndValue")); }

// The attribute's line (a skill: its name-and-level line) and, for a
// skill, its description; red at the template's maximum.
std::pair<std::string, std::string> attrLine(item::ItemManager& im, double tmplId, double value) {
  // An attribute without a template gives two empty strings, which leave the row's text blank and
  // its hint button hidden.
  const core::Value t = im.GetEquipExAttrTemplate(tmplId);
  if (t.isNil()) return {};
  auto texts = im.GetEquipAttrTypeDescHtml(numberField(t, "attrType"), numberField(t, "attrParam"), value);
  std::pair<std::string, std::string> out;
  if (!texts.empty()) out.first = texts[0];
  if (texts.size() > 1) out.second = texts[1];
  // Only a value equal to the maximum is recoloured. Each green mark in the line is replaced, and
  // the search goes on one character further so that it moves past the spot just changed. The
  // description keeps its colours.
  if (value == numberField(t, "attrValueMax"))
    for (std::size_t at = out.first.find(bag::kAmountGreen); at != std::string::npos;
         at = out.first.find(bag::kAmountGreen, at + 1))
      out.first.replace(at, std::string_view(bag::kAmountGreen).size(), bag::kAmountRed);
  return out;
}

// A row without a description hides its button and gets no listener. This runs again for each
// drawn row on each redraw, so the button follows the attribute now in the row.
void wireHint(app::MyApp& app, engine::Node& row, const std::string& desc) {
  engine::ui::Button* bt = boundButton(row, "btHint");
  show(bt, !desc.empty());
  if (!bt || desc.empty()) return;
  // The listener outlives this call, so it holds its own reference to the app and its own copy of
  // the text.
  core::Ref<app::MyApp> held(&app);
  bt->addClickEventListener([held, desc](engine::ui::Widget* w) {
    const core::Value a[] = {core::Value(desc)};
    core::Ref<app::ViewBase> hint = held->createView(kTextHint, a);
    if (auto* h = dynamic_cast<app::HintBase*>(hint.get()))
      h->ShowHint(w->convertToWorldSpace({0, 0}), app::HintBase::UP);
  });
}

}  // namespace

// Just the piece's id and template are kept; the attribute records are fetched by id in redraw, so
// each reply is seen in fresh data.
void UIEquipRand::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = bag::nodeArg(core::arg(args, 0));
  const core::Value& piece = core::arg(args, 1);
  dataId_ = numberField(piece, "dataId");
  tmpl_ = getApp().manager<item::ItemManager>()->GetEquipTemplate(numberField(piece, "tmplId"));
  bag::drawEquipHead(*this, tmpl_, "imgQuality");
  // This must be read before the first redraw, which may move the column to the middle; afterwards
  // the layout's own x would be lost.
  if (engine::Node* column = bound(*this, "ndCurrent")) columnX_ = column->getPosition().x;
  auto openList = [this] {
    const core::Value a[] = {tmpl_};
    app::sceneViews().open(kAllAttrView, a);
  };
  onClick(boundButton(*this, "btHintAllAttr"), openList);
  if (auto* area = dynamic_cast<engine::ui::Widget*>(bound(*this, "lyHintAllAttr"))) {
    area->setTouchEnabled(true);
    area->addClickEventListener([openList](engine::ui::Widget*) { openList(); });
  }
  // The row number captured here counts from 1, as tapLock expects.
  for (int i = 1; engine::Node* row = bound(*this, "exAttr", i); ++i)
    if (auto* touch = dynamic_cast<engine::ui::Widget*>(bound(*row, "lyTouch"))) {
      touch->setTouchEnabled(true);
      touch->addClickEventListener([this, i](engine::ui::Widget*) { tapLock(i); });
    }
  // Every style group is wired alike; redraw decides which one is seen.
  for (int style = 1; engine::Node* group = bound(*this, "ndStyle", style); ++style) {
    onClick(boundButton(*group, "btRand"), [this] { pressReroll(); });
    onClick(boundButton(*group, "btSave"), [this] { pressSave(true); });
    onClick(boundButton(*group, "btCancel"), [this] { pressSave(false); });
  }
  onClick(boundButton(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  redraw();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Draws the current attributes from tmplId and value or, when pending, the new roll from
// randTmplId and randValue. The current column has to be drawn first, because it seeds the locks
// that the pending one reads. Rows past the last attribute are blanked.
void UIEquipRand::drawColumn(const char* column, const std::vector<core::Value>& attrs, bool pending) {
  item::ItemManager& im = *getApp().manager<item::ItemManager>();
  for (int i = 1; engine::Node* row = bound(*this, column, i); ++i) {
    const bool has = i <= static_cast<int>(attrs.size());
    const core::Value record = has ? attrs[static_cast<std::size_t>(i - 1)] : core::Value();
    const double id = numberField(record, "dataId");
    // An id already in the map keeps its entry. A record with lock 0 that was tapped to 1 stays 1
    // through later redraws, whatever the record says.
    if (has && !pending) locks_.try_emplace(id, core::wholeOr(numberField(record, "lock"), 0));
    const bool locked = has && locks_[id] == 1;
    app::RichText* value = valueText(*row);
    const double tmplId = numberField(record, pending ? "randTmplId" : "tmplId");
    // A template id of 0 means there is nothing to show in this row, which also covers an
    // attribute without a new roll in the pending column.
    const bool drawn = has && tmplId != 0;
    if (value) value->setVisible(drawn);
    if (!pending) {
      show(bound(*row, "imgLock"), has && locked);
      show(bound(*row, "imgUnlock"), has && !locked);
    }
    if (!drawn) {
      show(bound(*row, "btHint"), false);
      continue;
    }
    const auto [line, desc] = attrLine(im, tmplId, numberField(record, pending ? "randValue" : "value"));
    if (value) {
      value->setString(line);
      value->setGray(locked);
    }
    wireHint(getApp(), *row, desc);
  }
}

// The order matters: drawing the current column fills locks_, rerollCost counts them, and
// drawCosts reads the resulting price_.
void UIEquipRand::redraw() {
  attrs_ = forge::exAttrs(getApp(), dataId_);
  const bool pending = forge::hasPendingRoll(attrs_);
  drawColumn("exAttr", attrs_, false);
  if (pending) drawColumn("randExAttr", attrs_, true);
  show(bound(*this, "ndPending"), pending);
  if (engine::Node* column = bound(*this, "ndCurrent")) {
    engine::Node* middle = bound(*this, "ndMiddle");
    // Without a pending roll the current column stands at the middle node's x; with one it returns
    // to its place from the layout. The height stays as it is, and a layout without a middle node
    // leaves the column where it was.
    column->setPosition({pending || !middle ? columnX_ : middle->getPosition().x, column->getPosition().y});
  }
  show(bound(*this, "ndStyle", 1), !pending);
  show(bound(*this, "ndStyle", 2), pending);
  price_ = forge::rerollCost(
      getApp().manager<item::ItemManager>()->GetEquipRandExAttrTemplate(numberField(tmpl_, "grade")), locks_);
  drawCosts();
}

// Lays the costs side by side, centred on the row's origin. Widths of 60 and 40 become 75 and 55
// with the gap of 15, 130 in all, so the first stands at -65 and the second at 10.
void UIEquipRand::drawCosts() {
  engine::Node* row = bound(*this, "ndCost");
  if (!row) return;
  cost::CostMgr& cm = *getApp().manager<cost::CostMgr>();
  std::vector<float> widths;
  for (std::size_t i = 0; i < price_.costs.size(); ++i) {
    // Cost nodes are made on demand and reused. When the price shrinks, the surplus ones are
    // hidden further down, not removed.
    if (i >= costNodes_.size()) {
      costNodes_.push_back(engine::Node::create());
      row->addChild(costNodes_.back());
    }
    engine::Node& n = *costNodes_[i];
    n.setVisible(true);
    const std::optional<engine::Size> size = cm.SetCost(n, price_.costs[i]);
    // A cost that reports no size still takes up the gap.
    widths.push_back((size ? size->width : 0) + kCostGap);
  }
  for (std::size_t i = price_.costs.size(); i < costNodes_.size(); ++i) costNodes_[i]->setVisible(false);
  float total = 0;
  for (float w : widths) total += w;
  float x = -total / 2;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    costNodes_[i]->setPosition({x, 0});
    x += widths[i];
  }
  const bool grey = rerollGrey();
  for (int style = 1; engine::Node* group = bound(*this, "ndStyle", style); ++style)
    setGrey(boundButton(*group, "btRand"), grey);
}

// Grey when all is locked or at least one cost is not covered. A price without costs leaves the
// button bright unless all is locked.
bool UIEquipRand::rerollGrey() const {
  if (price_.allLocked) return true;
  cost::CostMgr& cm = *getApp().manager<cost::CostMgr>();
  return std::any_of(price_.costs.begin(), price_.costs.end(),
                     [&](const cost::Cost& c) { return !cm.CheckCost(c.type, c.param, c.value, false).first; });
}

// Flips the lock in the map and sends nothing. The full redraw is needed because the number of
// locks changes the price, and with it the costs and the grey state.
void UIEquipRand::tapLock(int row) {
  if (row < 1 || row > static_cast<int>(attrs_.size())) return;
  int& on = locks_[numberField(attrs_[static_cast<std::size_t>(row - 1)], "dataId")];
  on = on == 0 ? 1 : 0;
  redraw();
}

// The first cost that is not covered ends the press, so the toast about locked attributes appears
// only when the price could be paid.
void UIEquipRand::pressReroll() {
  cost::CostMgr& cm = *getApp().manager<cost::CostMgr>();
  for (const cost::Cost& c : price_.costs)
    if (!cm.CheckCost(c.type, c.param, c.value, true).first) return;
  if (price_.allLocked) {
    app::toasts().show(kAllLocked, false);
    return;
  }
  // The message is the piece's id, the number of locked attributes, then their ids in ascending
  // order. The count is filled in after the ids are known: with two locks there are four fields,
  // and 4 - 2 gives 2.
  std::vector<core::Value> fields{core::Value(dataId_), core::Value(0)};
  for (const auto& [id, on] : locks_)
    if (on == 1) fields.emplace_back(id);
  fields[1] = core::Value(static_cast<double>(fields.size() - 2));
  sendWaiting(*this, native::MSG_TAG::Equip_RandExAttr, std::move(fields), [this](const std::string& error) {
    if (error.empty()) redraw();
  });
}

// Saving and cancelling use the same message and differ in the last field, 1 or 0. The redraw
// after success reads the records again and picks the button group that fits them.
void UIEquipRand::pressSave(bool keep) {
  sendWaiting(*this, native::MSG_TAG::Equip_RandExAttrSave, {core::Value(dataId_), core::Value(keep ? 1 : 0)},
              [this](const std::string& error) {
                if (error.empty()) redraw();
              });
}

void UIEquipAllAttrNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIEquipAllAttr::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = bag::nodeArg(core::arg(args, 0));
  const core::Value& tmpl = core::arg(args, 1);
  const std::string name = forge::kindTableName(tmpl);
  const core::Value table = app::readRecord(app::gameFileReader(), kKindFolder + name);
  // A kind the tables lack lists nothing: information, not a fault here.
  if (!table.isTable()) kLog.printInfo("wrong can't find equipexattrshow tmpl %s, maybe not export", name.c_str());
  entries_ = forge::sortedKindEntries(table);
  auto* list = dynamic_cast<engine::ui::ScrollView*>(bound(*this, "lyList"));
  item::ItemManager& im = *getApp().manager<item::ItemManager>();
  if (list) {
    const engine::Size area = list->getContentSize();
    // Twelve entries at 50 each need 600, so the first row is centred at 575 and the next at 525.
    // With few entries the visible height is used, which keeps the rows at the top instead of the
    // bottom.
    const float inner = std::max(area.height, kRowHeight * static_cast<float>(entries_.size()));
    list->setInnerContainerSize({area.width, inner});
    float y = inner - kRowHeight / 2;
    for (const core::Value& e : entries_) {
      core::Ref<app::ViewBase> row = getApp().createView(UIEquipAllAttrNode::kViewName);
      // Each attribute is described at its maximum value. The text does not pass through attrLine,
      // so it is not turned red.
      auto texts = im.GetEquipAttrTypeDescHtml(numberField(e, "attrType"), numberField(e, "attrParam"),
                                               numberField(e, "attrValueMax"));
      if (app::RichText* text = valueText(*row)) text->setString(texts.empty() ? std::string() : texts[0]);
      wireHint(getApp(), *row, texts.size() > 1 ? texts[1] : std::string());
      // A rarity of 3 shows stars 1 to 3 and hides the rest.
      for (int s = 1; engine::Node* star = bound(*row, "imgStar", s); ++s)
        star->setVisible(s <= numberField(e, "rarity"));
      row->setPosition({0, y});
      list->addChild(row);
      y -= kRowHeight;
    }
    list->jumpToTop();
  }
  onClick(boundButton(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// The row view is registered too, because UIEquipAllAttr creates it by name.
void registerUIEquipRand() {
  app::registerView<UIEquipRand>(UIEquipRand::kViewName);
  app::registerView<UIEquipAllAttr>(UIEquipAllAttr::kViewName);
  app::registerView<UIEquipAllAttrNode>(UIEquipAllAttrNode::kViewName);
}

}  // namespace equip
