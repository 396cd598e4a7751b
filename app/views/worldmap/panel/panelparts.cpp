/*
 * Finds a building template and checks its kind for a panel, and takes away a panel that cannot
 * open.
 */
#include "app/views/worldmap/panel/panelparts.hpp"

#include <string>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

// Both failures return nil, so a caller needs only isTable() to know whether to go on.
core::Value panelBuildingTemplate(app::MyApp& app, double buildId, std::string_view kind) {
  const core::Value tmpl = app.manager<BuildingManager>()->GetBuildingTmpl(buildId);
  if (!tmpl.isTable()) {
    core::printError("can't find building template %s", core::formatNumber(buildId).c_str());
    return {};
  }
  if (app::recordField(tmpl, "buildingtype") != core::Value(std::string(kind))) {
    // The view is copied into a string because %s needs a terminated one.
    core::printError("building template %s not %s", core::formatNumber(buildId).c_str(), std::string(kind).c_str());
    return {};
  }
  return tmpl;
}

// Removal waits because the caller may still be inside the panel's onCreate, as UIAttrSchool is.
void stopPanelUnseen(app::ViewBase& panel) {
  panel.setVisible(false);
  app::ViewBase* p = &panel;
  app::ViewUtil::CallLater(app::ViewUtil::SafeAckFunc(p, [p] { p->removeFromParent(); }));
}

}  // namespace worldmap
