/*
 * Fills the small cells that show a hero or a skill book. Each cell sets up its children once in
 * onCreate, and Update then redraws them for whatever record the cell is given, so one cell can
 * serve many records in turn. The hero cells use their head without a null check, so onCreate must
 * have run before Update or head().
 */
#include "app/views/hero/herowidgets.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/item/itemmanager.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

// The head is created by name and cast to its concrete type, so that name must be registered as
// UIHeroHead before a cell is made. The owner holds it as a child, and the caller keeps the
// returned reference for later updates.
core::Ref<UIHeroHead> makeHead(app::ViewBase& owner, float scale, engine::Vec2 centre) {
  core::Ref<app::ViewBase> v = owner.getApp().createView(UIHeroHead::kViewName);
  core::Ref<UIHeroHead> head(dynamic_cast<UIHeroHead*>(v.get()));
  head->setScale(scale);
  head->setPosition(centre);
  owner.addChild(head);
  return head;
}

void greyArea(UIHeroHead& head, bool grey) {
  if (engine::ui::Widget* area = head.touchArea())
    area->setLook(grey ? engine::render::Look::Grey : engine::render::Look::Normal);
}

}  // namespace

void UIHeroNode::onCreate(core::Args) {
  head_ = makeHead(*this, 0.55f, {88, 122.5f});
  // The catalog is asked with the full "app.views." name, while createView takes the short one.
  // Without the preview sacrifice_ stays null, and Update stops after the head.
  if (app::ModuleCatalog::instance().hasView(std::string("app.views.") + kSacrificeView)) {
    sacrifice_ = getApp().createView(kSacrificeView);
    sacrifice_->setScale(0.55f);
    // Same scale and centre as the head, so the two swap in place when the selection changes.
    sacrifice_->setPosition({88, 122.5f});
    addChild(sacrifice_);
  }
}

void UIHeroNode::Update(const core::Value& heroInfo, bool select, bool isGray, bool showNew) {
  greyArea(*head_, isGray);
  head_->Update(heroInfo, {}, {.showBusy = true, .showInTeam = true, .showDot = true, .showNew = showNew});
  head_->setVisible(!select);
  if (!sacrifice_) return;
  sacrifice_->setVisible(select);
  const core::Value a[] = {heroInfo};
  // Only the base view type is known here, so the preview's Update is reached by its name.
  sacrifice_->call("Update", core::Args(a, 1));
}

void UITinyHero::onCreate(core::Args) {
  setContentSize({150, 170});
  // The centre is half the cell size: 150 / 2 = 75 and 170 / 2 = 85.
  head_ = makeHead(*this, 0.4f, {75, 85});
}

void UITinyHero::Update(const core::Value& heroData, bool select, bool isGray, bool showInTeam) {
  greyArea(*head_, isGray);
  head_->Update(heroData, {}, {.isSelect = select});
  // Runs after the head's own Update, so that call cannot undo it. When the flag is false the
  // badge is left as the head set it.
  if (showInTeam) show(bound(*head_, "imgInTeam"), true);
}

void UITinySkill::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UITinySkill::Update(const core::Value& skillBook, bool sel) {
  const core::Value item = app::recordField(skillBook, "item");
  const core::Value tmpl = app::recordField(skillBook, "tmpl");
  const double id = app::numberField(tmpl, "id");
  item::ItemManager& items = *getApp().manager<item::ItemManager>();
  // Clearing does not end the update: the item call, highlight and look below still run for an
  // unknown template.
  if (items.itemOrEquipTemplate(id).isNil()) {
    // A reused cell must not keep the last book's look.
    if (engine::Node* icon = bound(*this, "nodeIcon")) app::PortraitUtil::SetIcon(icon, core::Value());
    app::nodebits::setText(bound(*this, "labelAmount"), "");
    if (engine::Node* q = bound(*this, "imgQuality")) app::QualityUtil::SetQuality(*q, std::nullopt);
  }
  items.SetItemInfo(id, app::recordField(item, "stack"), bound(*this, "nodeIcon"),
                    app::nodebits::boundText(*this, "labelAmount"), nullptr, bound(*this, "imgQuality"));
  show(bound(*this, "sprHighlight"), sel);
  if (auto* w = dynamic_cast<engine::ui::Widget*>(bound(*this, "nodeItem")))
    w->setLook(app::recordField(skillBook, "canLearn").truthy() ? engine::render::Look::Normal
                                                                : engine::render::Look::Grey);
}

void registerHeroWidgets() {
  app::registerView<UIHeroNode>(UIHeroNode::kViewName);
  app::registerView<UITinyHero>(UITinyHero::kViewName);
  app::registerView<UITinySkill>(UITinySkill::kViewName);
}

}  // namespace heroview
