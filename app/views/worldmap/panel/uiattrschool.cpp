/*
 * Shows the attribute bonuses a school building offers and sends the request to learn them. build
 * does the whole opening in order: template, bonuses, cells, picture, buttons, then the secondary
 * view; when it returns false, onCreate has the panel hidden and removed. bonuses_ is filled there
 * and read again by cells and by learntText. The reply to learn closes the panel and reports the
 * outcome as a toast.
 */
#include "app/views/worldmap/panel/uiattrschool.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/panel/panelparts.hpp"
#include "app/views/worldmap/respoint/respointparts.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::onTapSwallowed;

namespace {

// Each tag serves as the field in the school record, the icon name under "feat/" and the key of
// the display text, so the three must agree. The order here is the order of the cells and of the
// toast.
constexpr const char* kTags[] = {"attack", "defence", "magic", "soldiers"};
constexpr float kCellHalf = 40;
constexpr float kCellStep = 80;
constexpr float kFourScale = 0.8f;

}  // namespace

void UIAttrSchool::onCreate(core::Args args) {
  if (!build(args)) stopPanelUnseen(*this);
}

// Returns false before OpenSecondaryView on each failure, so a panel that stops has not been
// opened as a secondary view and opened_ is not set.
bool UIAttrSchool::build(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  buildId_ = core::arg(args, 1).numberOr(0);
  onClick(bound(*this, "btClose"), [this] { close(); });

  const core::Value tmpl = panelBuildingTemplate(getApp(), buildId_, "attrschool");
  if (!tmpl.isTable()) return false;
  // Stays nil when there is no hero manager.
  core::Value school;
  if (auto heroes = getApp().managerIfAny<hero::HeroManager>())
    school = heroes->GetSchoolAttrTmpl(numberField(tmpl, "param"));
  // Only values above zero are kept, so a bonus the school lacks gets neither a cell nor a part in
  // the toast.
  for (const char* tag : kTags)
    if (const double v = numberField(school, tag); v > 0) bonuses_.push_back({tag, v});
  cells();
  if (!picture()) return false;

  onTapSwallowed(bound(*this, "btLearn"), [this] { learn(); });
  if (auto* info = dynamic_cast<engine::ui::Widget*>(bound(*this, "btInfo")))
    app::BaseUtil::SetHintString(info, app::Localization::GetDescText(kInfoText), info, app::HintBase::DOWN);
  // Comes after the checks and the filling, so the panel opens with its content in place.
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  opened_ = true;
  return true;
}

void UIAttrSchool::cells() {
  engine::Node* row = bound(*this, "ndAttrs");
  if (!row) return;
  const auto n = static_cast<float>(bonuses_.size());
  for (std::size_t i = 0; i < bonuses_.size(); ++i) {
    // The cell is the general empty view, which takes the layout to load as its argument.
    const core::Value layout(kCellLayout);
    core::Ref<app::ViewBase> cell = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
    row->addChild(cell);
    cell->setPosition((n - 1) * kCellHalf + static_cast<float>(i) * kCellStep, 0);
    app::PortraitUtil::SetIcon(bound(*cell, "ndIcon"), core::Value(std::string("feat/") + bonuses_[i].tag));
    const core::Value values[] = {core::Value(app::Localization::GetDescText(bonuses_[i].tag)),
                                  core::Value(bonuses_[i].value)};
    app::ViewUtil::SetLocalString(bound(*cell, "lbDesc"), core::Args(values, 2));
  }
  // Four is the most kTags allows. The scale applies to the row's children as well, so their 80
  // step shrinks to 64 on screen.
  row->setScale(bonuses_.size() == 4 ? kFourScale : 1);
}

// Fails only when loadedEntry leaves scene false. A null entry with the scene present still counts
// as success, and build goes on.
bool UIAttrSchool::picture() {
  bool scene = false;
  const BuildingEntry* entry = loadedEntry(buildId_, &scene);
  if (!scene) return false;
  // Out of sight: no picture, the rest works.
  if (entry)
    showBuildingPicture(*this, bound(*this, "ndBuildIcon"), *entry, buildId_,
                        {.groupPrefix = kGroupPrefix, .anchored = false});
  return true;
}

// Joins the bonuses after the lead text, with a comma before each but the first: attack 5 and
// magic 3 end as "+5," and "+3" behind their localized names.
std::string UIAttrSchool::learntText() const {
  std::string out = app::Localization::GetDescText(kLordText);
  for (std::size_t i = 0; i < bonuses_.size(); ++i)
    out +=
        (i ? "," : "") + app::Localization::GetDescText(bonuses_[i].tag) + "+" + core::formatNumber(bonuses_[i].value);
  return out;
}

void UIAttrSchool::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

// Sends the building's id and leaves the panel open until the reply arrives; the reply closes it
// whether or not it carries an error.
void UIAttrSchool::learn() {
  UIAttrSchool* self = this;
  core::Ref<core::Callable> reply =
      app::ViewUtil::SafeAckFunc(this, core::function([self](core::Args a) {
                                   const core::Value msg = core::arg(a, 0);
                                   auto* m = msg.isHost() ? dynamic_cast<native::QelNetMsg*>(&msg.asHost()) : nullptr;
                                   // A reply with no bytes left to read gives an empty string,
                                   // which counts as success.
                                   const std::string error = m && m->remaining() > 0 ? m->ReadString() : std::string();
                                   // Built before close(), since it reads bonuses_ from the panel
                                   // that is about to be closed.
                                   const std::string learnt = self->learntText();
                                   self->close();
                                   // Without a toast service the panel still closes, and the
                                   // outcome goes unreported.
                                   if (!app::hasService<app::Toasts>()) return core::Value();
                                   // The error string is itself a text key, so it is localized
                                   // before it is shown.
                                   if (!error.empty())
                                     app::toasts().show(app::Localization::GetDescText(error), false);
                                   else
                                     app::toasts().show(learnt, true);
                                   return core::Value();
                                 }));
  const core::Value id(buildId_);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_AttrSchoolCombat, core::Args(&id, 1), true,
                                             core::Value(reply));
}

void registerUIAttrSchool() { app::registerView<UIAttrSchool>(UIAttrSchool::kViewName); }

}  // namespace worldmap
