/*
 * Sets up the training ground's hint once, at creation. It looks up the building and its stage
 * list, hands both and the player's record to the layout's update rules, then wires one of three
 * buttons. A missing template, a building of another kind or a missing stage list ends the set-up
 * early, before the buttons are touched. A record can exist without the ground being held, and the
 * two cases are treated differently throughout.
 */
#include "app/views/worldmap/hint/hintbrush.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/updaterules.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/hint/hintutil.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::show;

using namespace hint;

namespace {

// Copies one level only: nested tables are still shared with the source, so only top-level fields
// may be set on the result. The argument must be a table.
core::Value copyOf(const core::Value& t) {
  auto out = core::Table::make();
  t.asTable().forEach([&](const core::Value& k, const core::Value& v) { out->set(k, v); });
  return core::Value(out);
}

}  // namespace

void HintBrush::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  buildId = core::arg(args, 0).numberOr(0);
  const core::Value go = core::arg(args, 1);
  const bool goMode = go.isCallable();
  const core::Value tmpl = buildingTemplate(getApp(), buildId);
  if (!tmpl.isTable()) return;
  shownTmpl = copyOf(tmpl);
  const bool guards = hasGuards(tmpl);
  // Without guard data the two fields are not added, and the copy equals the template.
  if (const std::optional<Guards> g = guardsOf(getApp(), tmpl)) {
    shownTmpl.asTable().set("monsterLv", core::Value(g->level));
    shownTmpl.asTable().set("monsterTeamNum", core::Value(static_cast<double>(g->teams)));
  }
  if (fieldOf(tmpl, "buildingtype") != core::Value("brush")) {
    core::printError("building template %s not brush", core::formatNumber(buildId).c_str());
    return;
  }
  const double brushId = numberField(tmpl, "param");
  const core::Value brush = getApp().manager<BrushMgr>()->GetBrushTmpl(brushId);
  if (!brush.isTable()) {
    core::printError("can't find brush template %s", core::formatNumber(brushId).c_str());
    return;
  }
  core::Ref<core::HostObject> record = buildingRecord(getApp(), buildId);
  app::ViewUtil::UpdateComponent(*this, "bTmpl", shownTmpl);
  app::ViewUtil::UpdateComponent(*this, "tmpl", brush);
  app::ViewUtil::UpdateComponent(*this, "data", record ? core::Value(record) : core::Value());
  // Any record hides the guards, even when the ground is not held yet, while the buttons below go
  // by held.
  const bool showGuards = !record && guards;
  show(bound(*this, "ndEnemyDesc"), showGuards);
  show(bound(*this, "ndEnemyInfo"), showGuards);

  engine::Node* combat = bound(*this, "btnCombat");
  engine::Node* visit = bound(*this, "btnVisit");
  engine::Node* goButton = bound(*this, "btnGo");
  if (!held(record)) {
    // With guards present the button keeps the title from the layout.
    if (!guards) titleButton(combat, kOccupyText);
    show(combat, !goMode);
    onClick(combat, [this] { occupyFrom(*this, buildId); });
    show(visit, false);
  } else {
    show(combat, false);
    show(visit, !goMode);
    onClick(visit, [this] {
      // Closing may drop the last other reference to the hint, and buildId is still read
      // afterwards.
      core::Ref<HintBrush> keep(this);
      HideHint();
      const core::Value id(buildId);
      app::sceneViews().open(kEnterView, core::Args(&id, 1));
    });
  }
  // Runs last so that it overrides whichever button the branches above have shown.
  if (goMode) {
    show(combat, false);
    show(visit, false);
    show(goButton, true);
    goOn(*this, goButton, go);
  } else {
    show(goButton, false);
  }
}

void HintBrush::EnterBuilding() {
  // A record is enough here, whereas the visit button is offered only for a held ground.
  if (!buildingRecord(getApp(), buildId)) return;
  HideHint();
  const core::Value id(buildId);
  app::sceneViews().open(kEnterView, core::Args(&id, 1));
}

}  // namespace worldmap
