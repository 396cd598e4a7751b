/*
 * Runs the shared part of the hints for buildings that can be occupied. Creation looks up the
 * template and the player's record, fills either the held or the not-held side, and lets the
 * concrete class draw its description block through a hook. Go mode is applied last, over what the
 * fill and the hook have shown. The concrete class steers this through settings(), whose fields
 * may each be absent.
 */
#include "app/views/worldmap/hint/hintcommonbuilding.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setText;
using app::nodebits::show;

using namespace hint;

// The base names no layouts and no enter view, so its hooks get null and EnterBuilding only closes
// the hint.
const HintSettings& HintCommonBuilding::settings() const {
  static const HintSettings none;
  return none;
}

void HintCommonBuilding::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  buildId = core::arg(args, 0).numberOr(0);
  const core::Value go = core::arg(args, 1);
  const bool goMode = go.isCallable();
  buildingTmpl = buildingTemplate(getApp(), buildId);
  // On an unknown id nothing is filled or wired, and buildingTmpl stays a non-table for later
  // readers.
  if (!buildingTmpl.isTable()) return;
  setText(bound(*this, "labelTitle"), core::toDisplayText(fieldOf(buildingTmpl, "name")));
  setText(bound(*this, "labelDesc"), core::toDisplayText(fieldOf(buildingTmpl, "enemyDesc")));
  engine::Node* combat = bound(*this, "btnCombat");
  engine::Node* visit = bound(*this, "btnVisit");
  engine::Node* goButton = bound(*this, "btnGo");
  if (held(buildingRecord(getApp(), buildId)))
    fillHeld(goMode);
  else
    fillNotHeld(combat, goMode);
  if (goMode) {
    show(bound(*this, "nodeAction"), true);
    show(combat, false);
    show(visit, false);
    show(goButton, true);
    goOn(*this, goButton, go);
  } else {
    show(goButton, false);
  }
}

void HintCommonBuilding::fillNotHeld(engine::Node* combat, bool goMode) {
  show(bound(*this, "nodeOccupy"), false);
  engine::Node* enemy = bound(*this, "nodeEnemyInfo");
  if (hasGuards(buildingTmpl)) {
    // Having guards and finding their record are separate questions: if the record is missing, the
    // block is hidden but the button keeps its layout title, since the building is not free to
    // take.
    const std::optional<Guards> g = guardsOf(getApp(), buildingTmpl);
    // A missing guard record shows no guards block (it was reported).
    show(enemy, g.has_value());
    if (g) {
      localText(bound(*this, "labelEnemyLv"), {core::Value(g->level)});
      localText(bound(*this, "labelEnemyNum"), {core::Value(static_cast<double>(g->teams))});
    }
  } else {
    show(enemy, false);
    titleButton(combat, kOccupyText);
  }
  show(bound(*this, "nodeDesc"), false);
  show(bound(*this, "nodeDescNotOccupy"), true);
  show(bound(*this, "nodeAction"), true);
  show(combat, !goMode);
  show(bound(*this, "btnVisit"), false);
  onClick(combat, [this] { occupyFrom(*this, buildId); });
  // The hook comes after the buttons so that a concrete class can override their state.
  ShowDescNotOccupy(descIn("nodeDescNotOccupy", settings().DESCNOTOCCUPY_FILENAME, descNotOccupyView));
}

void HintCommonBuilding::fillHeld(bool goMode) {
  show(bound(*this, "nodeOccupy"), true);
  show(bound(*this, "nodeEnemyInfo"), false);
  show(bound(*this, "nodeDesc"), true);
  show(bound(*this, "nodeDescNotOccupy"), false);
  show(bound(*this, "nodeAction"), true);
  show(bound(*this, "btnCombat"), false);
  engine::Node* visit = bound(*this, "btnVisit");
  show(visit, !goMode);
  onClick(visit, [this] {
    // HideHint may release the hint, and EnterBuilding still needs the object.
    core::Ref<HintCommonBuilding> keep(this);
    HideHint();
    EnterBuilding();
  });
  ShowDesc(descIn("nodeDesc", settings().DESC_FILENAME, descView));
}

app::ViewBase* HintCommonBuilding::descIn(const char* holder, const std::optional<std::string>& layout,
                                          core::Ref<app::ViewBase>& slot) {
  // No layout means no block, so a hook must accept null.
  if (!layout) return nullptr;
  // The slot is the member that keeps the view; once it is filled, later calls return the same
  // view and add no second child.
  if (!slot) {
    const core::Value a[] = {core::Value(*layout)};
    slot = getApp().createView(app::UIEmptyView::kViewName, core::Args(a, 1));
    if (engine::Node* h = bound(*this, holder); h && slot) {
      h->addChild(slot);
      // The holder takes the block's size, so the popup stacks around it.
      if (engine::Node* content = slot->getResourceNode()) h->setContentSize(content->getContentSize());
    }
  }
  return slot.get();
}

void HintCommonBuilding::EnterBuilding() {
  // The record is looked up again at the time of the call, so a building lost since the hint was
  // filled is not entered. On the visit button's path the hint has already closed by then.
  if (!held(buildingRecord(getApp(), buildId))) return;
  HideHint();
  if (const auto& view = settings().ENTER_VIEWNAME) {
    const core::Value id(buildId);
    app::sceneViews().open(*view, core::Args(&id, 1));
  }
}

}  // namespace worldmap
