/*
 * Builds the outpost's opening popup from the configuration tables and sends the request that
 * opens the outpost. onCreate takes the arguments, wires the buttons and lets fill go from
 * building template to outpost template to price; the popup is put up as a secondary view only
 * after fill succeeds. Open walks the price list that fill stored, then sends the request.
 * waiting_ covers the time from sending until the reply, which closes the popup, or the drop,
 * which leaves it up.
 */
#include "app/views/worldmap/hint/hintoutpost.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setText;

using namespace hint;

void UIOutpost::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // An argument that is no node leaves parent_ null; the popup is then filled but not put up as a
  // secondary view.
  if (const core::Value& p = core::arg(args, 0); p.isHost()) parent_ = dynamic_cast<engine::Node*>(&p.asHost());
  buildId = core::arg(args, 1).numberOr(0);
  onClick(bound(*this, "btnClose"), [this] {
    if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
  });
  onClick(bound(*this, "btnOpen"), [this] { Open(); });
  if (!fill()) {
    // Never seen: whoever placed it on a scene gets it taken off again.
    setVisible(false);
    // The removal is put off because this still runs inside creation, when the caller may not have
    // attached the node yet; an immediate call could find no parent to leave.
    app::ViewUtil::CallLater(app::ViewUtil::SafeAckFunc(this, [this] { removeFromParent(); }));
    return;
  }
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

bool UIOutpost::fill() {
  auto buildings = getApp().manager<BuildingManager>();
  const core::Value tmpl = buildingTemplate(getApp(), buildId);
  if (!tmpl.isTable()) return false;
  // The type is checked before param is read, because param is used below as the key of an outpost
  // template and that reading holds only for this kind of building.
  if (core::toDisplayText(fieldOf(tmpl, "buildingtype")) != "outpost") {
    core::printError("building template %s not outpost", core::formatNumber(buildId).c_str());
    return false;
  }
  const double param = app::numberField(tmpl, "param");
  const core::Value outpost = buildings->GetOutpostTmpl(param);
  if (!outpost.isTable()) {
    core::printInfo("can't find outpost template %s", core::formatNumber(param).c_str());
    return false;
  }
  setText(bound(*this, "labelDesc"), core::toDisplayText(fieldOf(outpost, "openDesc")));
  costs_ = fieldOf(outpost, "cost");
  engine::Node* row = bound(*this, "nodeCost");
  float x = 0;
  // Without a cost manager, a row or a price table, x stays 0 and the label is centred alone.
  if (auto costs = getApp().managerIfAny<cost::CostMgr>(); costs && row && costs_.isTable()) {
    const core::Table& list = costs_.asTable();
    for (std::size_t i = 1; i <= list.length(); ++i) {
      // An entry that gives no cost is skipped and takes no room in the row.
      const std::optional<cost::Cost> c = cost::costOf(list.get(static_cast<double>(i)));
      if (!c) continue;
      core::Ref<engine::Node> cell = engine::Node::create();
      row->addChild(cell);
      cell->setPosition(x, 0);
      const std::optional<engine::Size> size = costs->SetCost(*cell, *c, true);
      // The gap follows each cell, the last included: widths 60 and 40 bring x to 60 + 20 + 40 +
      // 20 = 140.
      x += (size ? size->width : 0) + kCostGap;
    }
  }
  engine::Node* label = bound(*this, "labelNeed");
  const float labelWidth = label ? label->getContentSize().width : 0;
  // Label and row are laid out as one strip around x = 0. A label 100 wide with x = 140 gives a
  // total of 240, so the label goes to -120 and the row to -120 + 100 = -20.
  const float total = labelWidth + x;
  if (label) label->setPosition(-total / 2, label->getPosition().y);
  if (row) row->setPosition(-total / 2 + labelWidth, row->getPosition().y);
  if (auto* open = dynamic_cast<engine::ui::Button*>(bound(*this, "btnOpen")))
    open->setTitleText(core::toDisplayText(fieldOf(outpost, "btnDesc")));
  return true;
}

void UIOutpost::Open() {
  // One request at a time: a tap while the reply is awaited sends nothing.
  if (waiting_) return;
  // Checks the list that fill drew, with the same skipping of unreadable entries, so the price
  // shown is the price tested. The check stops at the first cost that falls short, before waiting_
  // is set, so the next tap starts afresh.
  if (auto costs = getApp().managerIfAny<cost::CostMgr>(); costs && costs_.isTable()) {
    const core::Table& list = costs_.asTable();
    for (std::size_t i = 1; i <= list.length(); ++i) {
      const std::optional<cost::Cost> c = cost::costOf(list.get(static_cast<double>(i)));
      if (c && !costs->CheckCost(c->type, c->param, c->value, true).first) return;
    }
  }
  UIOutpost* self = this;
  // Both callbacks capture a bare pointer, so they are wrapped by SafeAckFunc with this view as
  // the owner. The flags are set before the close, which may let go of the view.
  core::Ref<core::Callable> closed = app::ViewUtil::SafeAckFunc(this, core::function([self](core::Args) {
                                                                  self->waiting_ = false;
                                                                  self->opened_ = true;
                                                                  if (engine::Node* p = self->getParent())
                                                                    app::SecondaryView::CloseSecondaryView(p, self);
                                                                  return core::Value();
                                                                }));
  // A refusal drops the reply: the popup stays and may be tapped again.
  std::function<void()> refused =
      app::ViewUtil::SafeAckFunc(this, std::function<void()>([self] { self->waiting_ = false; }));
  const core::Value id(buildId);
  // Set before sending: a drop reported during the send itself then still ends with the flag
  // cleared, not stuck at true.
  waiting_ = true;
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_OutpostOpen, core::Args(&id, 1), true,
                                             core::Value(closed), [refused](app::MessageDelegate::Drop) { refused(); });
}

void registerOutpostViews() {
  // The hint's ENTER_VIEWNAME is the popup's view name, so the visit needs both registrations.
  app::registerView<HintOutpost>(HintOutpost::kViewName);
  app::registerView<UIOutpost>(UIOutpost::kViewName);
}

}  // namespace worldmap
