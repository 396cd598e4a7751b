/*
 * Two bag panels share one pattern: update stores the record it is given, redraws from it and
 * decides what the buttons may do, and a later tap acts on the stored record. The item panel
 * settles its single action during the redraw and the tap merely carries it out. The equipment
 * panel instead tests its conditions again on the tap, because a grey button still reacts. Both
 * update methods also report an entry's new mark through ViewNewEntry, and registerBagPanels makes
 * the panels available under their view names.
 */
#include "app/views/bag/bagpanel.hpp"

#include <algorithm>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/barrack/barrackmgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/bag/itemuse.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace bag {

namespace {

const core::LogDomain kLog("bag");

using app::nodebits::boundButton;
// A grey button still takes taps: the panel decides what a tap does.
using app::nodebits::setGrey;

}  // namespace

void UIBagItem::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (auto* bt = boundButton(*this, "btAction")) bt->addClickEventListener([this](engine::ui::Widget*) { onAction(); });
  app::nodebits::show(*this, "btUseMany", false);
}

// Safe to repeat for one record: ViewNewEntry clears the mark it reports, so a second pass sends
// nothing. The title and visibility of btAction are set from action_, so action_ has to be chosen
// before the button is touched.
void UIBagItem::update(const core::Value& record) {
  record_ = record;
  ViewNewEntry(record, "item");
  const double tmplId = app::numberField(record, "tmplId");
  auto* name = app::nodebits::boundText(*this, "lbName");
  getApp().manager<item::ItemManager>()->SetItemInfo(tmplId, app::recordField(record, "stack"),
                                                     app::nodebits::bound(*this, "ndIcon"),
                                                     app::nodebits::boundText(*this, "lbAmount"), name, name);
  const core::Value tmpl = getApp().manager<item::ItemManager>()->GetItemTemplate(tmplId);
  core::Ref<barrack::BarrackMgr> academy = getApp().managerIfAny<barrack::BarrackMgr>();
  // Decomposing is tested first, so a chest that the academy accepts gets the decompose action and
  // not the use action. Without an academy manager the test is skipped and the template's type
  // alone decides.
  if (academy && academy->IsCanDecompose(tmplId))
    action_ = Action::Decompose;
  else if (app::numberField(tmpl, "type") == item::ItemManager::Tp_Treasure)
    action_ = Action::Use;
  else
    action_ = Action::None;
  if (auto* bt = boundButton(*this, "btAction")) {
    bt->setVisible(action_ != Action::None);
    if (action_ != Action::None) bt->setTitleText(action_ == Action::Decompose ? kDecomposeCaption : kUseCaption);
  }
  layoutDesc(core::toDisplayText(app::recordField(tmpl, "desc")));
}

void UIBagItem::layoutDesc(const std::string& desc) {
  auto* text = app::nodebits::boundText(*this, "lbDesc");
  auto* scroll = app::nodebits::boundAs<engine::ui::ScrollView>(*this, "svDesc");
  if (!text) return;
  text->setString(desc);
  if (!scroll) return;
  const engine::Size area = scroll->getContentSize();
  const float textHeight = text->getContentSize().height;
  // The inner area is never smaller than the visible one, so a short text sits at the top and not
  // at the bottom. With a visible height of 100, a text 30 high gives max(35, 100) = 100 and its
  // top lies at 95; a text 200 high gives 205, its top lies at 200 and its bottom at 0.
  const float inner = std::max(textHeight + kDescTop, area.height);
  scroll->setInnerContainerSize({area.width, inner});
  // The anchor is the text's top left corner, which makes the y below the position of its top
  // edge.
  text->setAnchorPoint({0, 1});
  text->setPosition({0, inner - kDescTop});
}

void UIBagItem::onAction() {
  // The record drawn last: the panel is reused while items stay selected.
  switch (action_) {
    case Action::Decompose: {
      const core::Value args[] = {record_};
      app::sceneViews().open(kDecomposeView, args);
      break;
    }
    case Action::Use: UseChest(getApp(), record_); break;
    case Action::None: break;
  }
}

void UIBagEquip::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  if (auto* bt = boundButton(*this, "btDissolve"))
    bt->addClickEventListener([this](engine::ui::Widget*) { onDissolve(); });
  if (auto* bt = boundButton(*this, "btRand")) bt->addClickEventListener([this](engine::ui::Widget*) { onRand(); });
}

// Counts the equipExAttr records whose equipId equals this piece's dataId. The count is taken anew
// on each call, so onRand sees the data as it is at the tap, not as it was when update set the
// grey state.
bool UIBagEquip::hasExAttr() const {
  auto data = getApp().manager<playerdata::PlayerDataMgr>();
  auto filter = core::Table::map({{"equipId", core::Value(app::numberField(record_, "dataId"))}});
  return data->GetPlayerDataAmount("equipExAttr", filter.get()) > 0;
}

void UIBagEquip::update(const core::Value& record) {
  record_ = record;
  ViewNewEntry(record, "equip");
  // Kept in a member because onDissolve reads the template again and passes it on to the dissolve
  // view.
  tmpl_ = getApp().manager<item::ItemManager>()->GetEquipTemplate(app::numberField(record, "tmplId"));
  if (app::ModuleCatalog::instance().hasView(std::string("app.views.") + kInfoView)) {
    // The details view receives this panel as its first argument and the record as its second; the
    // view returned by createView is not used here.
    const core::Value args[] = {core::Value(core::Ref<engine::Node>(this)), record};
    getApp().createView(kInfoView, args);
  } else {
    kLog.info("no %s to fill the piece's details", kInfoView);
  }
  setGrey(boundButton(*this, "btDissolve"), app::numberField(tmpl_, "dissolve") <= 0);
  setGrey(boundButton(*this, "btRand"), !hasExAttr());
}

void UIBagEquip::onDissolve() {
  // The same condition that greys the button in update. It has to be repeated because the grey
  // state does not stop the tap.
  if (app::numberField(tmpl_, "dissolve") <= 0) return;
  const core::Value args[] = {record_, tmpl_};
  app::sceneViews().open(kDissolveView, args);
}

void UIBagEquip::onRand() {
  if (!hasExAttr()) return;
  const core::Value args[] = {record_};
  app::sceneViews().open(kRandView, args);
}

void registerBagPanels() {
  app::registerView<UIBagItem>(UIBagItem::kViewName);
  app::registerView<UIBagEquip>(UIBagEquip::kViewName);
}

}  // namespace bag
