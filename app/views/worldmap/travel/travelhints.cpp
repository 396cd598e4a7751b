/*
 * Fills the world map's travel and story hints and carries out their buttons. Each onHintCreate
 * reads the building or record it was given, sets the texts and picks the buttons; a go-to
 * function among the arguments replaces the hint's own action with the go button. The transfer
 * hint also follows the "building" records, which is how it learns that an activation went
 * through. Actions that hide the hint first take a reference to it, so that the object outlives
 * the hiding.
 */
#include "app/views/worldmap/travel/travelhints.hpp"

#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/alerts.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/buildingstatus.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/models/worldmap/travel.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::setText;
using app::nodebits::show;

namespace {

const core::LogDomain kLog("worldmap");

std::string local(std::string_view text) { return app::Localization::GetDescText(text); }

// The go button: shown with a go-to function (hide, then go), hidden without.
bool goMode(app::HintBase& hint, const core::Value& go, bool withNodeAction) {
  // Callers that hide "nodeAction" themselves must do so before this call, since it shows the node
  // again when there is a function to go to.
  engine::Node* button = bound(hint, "btnGo");
  const bool on = go.isCallable();
  show(button, on);
  if (on) {
    if (withNodeAction) show(hint, "nodeAction", true);
    hint::goOn(hint, button, go);
  }
  return on;
}

// Null for nil and for an object that is not a ground layer; holdWeakly then gives a null slot.
GroundLayer* layerOf(const core::Value& v) { return v.isHost() ? dynamic_cast<GroundLayer*>(&v.asHost()) : nullptr; }

}  // namespace

// ---- transfer point ----

void HintTransfer::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Arguments: building id, ground layer, go-to function.
  buildId = core::arg(args, 0).numberOr(0);
  layerValue_ = core::arg(args, 1);
  layer_ = holdWeakly(layerOf(layerValue_));
  goMode_ = goMode(*this, core::arg(args, 2), false);
  app::nodebits::onClick(bound(*this, "btnTransfer"), [this] { Transfer(); });
  app::nodebits::onClick(bound(*this, "btnActive"), [this] { Activate(); });
  refresh();
  app::ViewUtil::ListenPlayerDataChange(this, {"building"}, [this](const core::Value&, const core::Value&) {
    // A hint on its way out no longer follows the records.
    if (state() != State::Shown && state() != State::Created) return;
    refresh();
    // The texts and buttons may have changed, so the hint is measured again.
    UpdateContentSize();
  });
}

void HintTransfer::Transfer() {
  core::Ref<HintTransfer> keep(this);
  // The list opens before the hint hides, while the hint's id and layer are still at hand.
  openList(false);
  HideHint();
}

void HintTransfer::Activate() {
  core::Ref<HintTransfer> keep(this);
  // An accepted request leaves the hint open: refresh opens the list once the record shows the
  // building as held. A refused one, or no answer at all, just hides it.
  if (getApp().manager<BuildingManager>()->OccupyBuilding(buildId).value_or(false))
    isWaitActive = true;
  else
    HideHint();
}

void HintTransfer::openList(bool justActivated) {
  GroundLayer* live = layer_ ? *layer_ : nullptr;
  // A layer that has gone is passed as nil, so the list never gets a dead pointer.
  const core::Value a[] = {core::Value(buildId), core::Value(justActivated),
                           live ? core::Value(core::Ref<engine::Node>(live)) : core::Value()};
  app::sceneViews().open(kListView, core::Args(a, 3));
}

void HintTransfer::refresh() {
  if (!hint::buildingTemplate(getApp(), buildId).isTable()) return;
  const bool held = getApp().manager<BuildingManager>()->IsBuildingOccupied(buildId);
  if (held && isWaitActive) {
    core::Ref<HintTransfer> keep(this);
    // Cleared before the list opens, so a further record change cannot open it twice.
    isWaitActive = false;
    openList(true);
    HideHint();
    return;
  }
  show(*this, "labelOccupy", held);
  setText(bound(*this, "labelInfo"), local(held ? kHeld : kNotHeld));
  // At most one of the two buttons shows: not held gives btnActive, held gives btnTransfer, and a
  // go-to function gives neither.
  show(*this, "btnActive", !held && !goMode_);
  show(*this, "btnTransfer", held && !goMode_);
}

// ---- portal ----

void HintPortal::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  buildId = core::arg(args, 0).numberOr(0);
  layer_ = holdWeakly(layerOf(core::arg(args, 1)));
  const core::Value go = core::arg(args, 2);
  const core::Value tmpl = hint::buildingTemplate(getApp(), buildId);
  if (!tmpl.isTable()) return;
  setText(bound(*this, "labelInfo"), core::toDisplayText(app::recordField(tmpl, "enemyDesc")));
  // Only a portal with a "param" above 0 can be entered from here; the others lose the whole
  // action node.
  const bool entrance = app::numberField(tmpl, "param") > 0;
  show(*this, "btnTransfer", entrance && !go.isCallable());
  if (!entrance) show(*this, "nodeAction", false);
  app::nodebits::onClick(bound(*this, "btnTransfer"), [this] { Enter(); });
  // Kept last: with "param" 0 and a go-to function, the action node hidden above comes back with
  // only btnGo in it.
  goMode(*this, go, true);
}

void HintPortal::Enter() {
  core::Ref<HintPortal> keep(this);
  if (!portalAsksFirst(getApp(), buildId)) {
    goThrough();
    return;
  }
  // The hint is gone before the question is answered; the confirm callback's own reference keeps
  // it usable for goThrough.
  HideHint();
  core::Ref<HintPortal> self(this);
  app::alerts().confirm(
      local(kAskText), [self] { self->goThrough(); }, [] { app::sceneViews().open(kExploreView); }, local(kGoOn),
      local(kGoBack));
}

void HintPortal::goThrough() {
  // Stopped before sending, so that the party does not walk on while the reply is awaited.
  stopWalk(layer_);
  core::Ref<HintPortal> self(this);
  sendTransfer(
      buildId, layer_,
      [self] {
        // After a question the hint is already hidden, so only one still shown is hidden here.
        if (self->state() == State::Shown) self->HideHint();
      },
      false);
}

// ---- story building and switch ----

void HintVisit::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  buildId = core::arg(args, 0).numberOr(0);
  const core::Value go = core::arg(args, 1);
  buildingTmpl = hint::buildingTemplate(getApp(), buildId);
  // Without a template the hint stays unfilled and its buttons get no handlers.
  if (!buildingTmpl.isTable()) return;
  setText(bound(*this, "labelTitle"), core::toDisplayText(app::recordField(buildingTmpl, "name")));
  setText(bound(*this, "labelInfo"), core::toDisplayText(app::recordField(buildingTmpl, "enemyDesc")));
  engine::Node* visit = bound(*this, "btnOccupy");
  hint::titleButton(visit, buttonTitle());
  show(visit, !go.isCallable());
  app::nodebits::onClick(visit, [this] { Visit(); });
  goMode(*this, go, true);
}

void HintVisit::replay() {
  core::Ref<plot::PlotMgr> plots = getApp().managerIfAny<plot::PlotMgr>();
  // For story buildings and switches "param" is the number of the plot to play.
  const double plot = app::numberField(buildingTmpl, "param");
  if (!plots) {
    kLog.info("no plot manager: plot %g of building %g is not replayed", plot, buildId);
    return;
  }
  plots->ForceOpenPlot(plot);
}

void HintPlot::Visit() {
  core::Ref<HintPlot> keep(this);
  core::Ref<core::HostObject> record = hint::buildingRecord(getApp(), buildId);
  // A held building is never occupied again: the visit only hides the hint and, unless its status
  // already counts as opened, replays the plot. A missing status is read as 0.
  if (hint::held(record)) {
    HideHint();
    if (!isOpenedStatus(core::wholeOr<std::int64_t>(record->member("status"), 0))) {
      kLog.info(kReplayLine, core::wholeOr<int>(buildId, 0));
      replay();
    }
    return;
  }
  getApp().manager<BuildingManager>()->OccupyBuilding(buildId);
  // Dropped by the delegate while the first request waits; it reaches the
  // server when the occupation sent nothing.
  const core::Value field(buildId);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_Occupy, core::Args(&field, 1), true,
                                             core::Value(core::function([](core::Args) { return core::Value(); })));
  HideHint();
  const core::Value drops = app::recordField(buildingTmpl, "dropList");
  // The join view opens only for a building whose template has a drop list, which is its one
  // argument.
  if (drops.isTable()) app::sceneViews().open(kJoinView, core::Args(&drops, 1));
}

void HintSwitch::Visit() {
  core::Ref<HintSwitch> keep(this);
  // Unlike HintPlot, a held switch replays its plot whatever its status.
  if (hint::held(hint::buildingRecord(getApp(), buildId))) {
    kLog.info(kReplayLine, core::wholeOr<int>(buildId, 0));
    HideHint();
    replay();
    return;
  }
  getApp().manager<BuildingManager>()->OccupyBuilding(buildId);
  const core::Value desc = app::recordField(buildingTmpl, "desc");
  // The template's "desc" is the message; a template without one falls back to kOpened.
  app::toasts().show(desc.isNil() ? local(kOpened) : local(core::toDisplayText(desc)), true);
  HideHint();
}

// ---- older hints ----

void HintSimple::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const double id = core::arg(args, 0).numberOr(0);
  const core::Value go = core::arg(args, 1);
  const core::Value tmpl = hint::buildingTemplate(getApp(), id);
  if (!tmpl.isTable()) return;
  setText(bound(*this, "labelTitle"), core::toDisplayText(app::recordField(tmpl, "name")));
  setText(bound(*this, "labelInfo"), core::toDisplayText(app::recordField(tmpl, "enemyDesc")));
  show(*this, "btnOccupy", false);
  // Hidden first, since goMode brings the node back only for a go-to function; without one the
  // hint is text alone.
  show(*this, "nodeAction", false);
  goMode(*this, go, true);
}

void HintTransferDot::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // The record itself is the argument here, not an id to look up, and btnTransfer carries the go
  // action in place of btnGo.
  const core::Value record = core::arg(args, 0);
  const core::Value action = core::arg(args, 1);
  setText(bound(*this, "labelTitle"), core::toDisplayText(app::recordField(record, "name")));
  setText(bound(*this, "labelInfo"), core::toDisplayText(app::recordField(record, "desc")));
  engine::Node* transfer = bound(*this, "btnTransfer");
  show(transfer, !action.isNil());
  if (action.isCallable()) hint::goOn(*this, transfer, action);
}

}  // namespace worldmap
