/*
 * Keeps the bar transparent and its title opaque, and reports an occupied point that has no
 * record. Creation stores the building id and the title and draws once; later data changes run the
 * same update.
 */
#include "app/views/worldmap/respoint/uigatherbar.hpp"

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/worldmap/respoint/respointparts.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

void UIGatherBar::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  buildId_ = core::arg(args, 0).numberOr(0);
  const core::Value title = core::arg(args, 1);
  // An argument that is not a node leaves uiTitle_ empty, and onUpdate then skips the title.
  if (title.isHost()) uiTitle_ = core::Ref<engine::Node>(dynamic_cast<engine::Node*>(&title.asHost()));
  // Cascading lets the zero opacity set in onUpdate reach the bar's children too.
  setCascadeOpacityEnabled(true);
  onUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, {"building", "respoint"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
}

void UIGatherBar::onUpdate() {
  // An early return leaves both opacities as they were.
  if (!resPointTemplates(getApp(), buildId_)) return;
  auto& buildings = *getApp().manager<BuildingManager>();
  if (buildings.IsBuildingOccupied(buildId_) && !recordWhere(getApp(), "respoint", "buildId", buildId_)) {
    core::printError("occupied respoint %s no data!!!", core::formatNumber(buildId_).c_str());
    return;
  }
  if (uiTitle_) uiTitle_->setOpacity(255);
  setOpacity(0);
}

void registerUIGatherBar() { app::registerView<UIGatherBar>(UIGatherBar::kViewName); }

}  // namespace worldmap
