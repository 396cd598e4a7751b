/*
 * Assembles the projectile page from the shared page, tab, list and property-panel classes, with
 * each onCreate supplying the view names, rows or model. The list and the panel work on the same
 * records object of ProjectileEditor, from which the panel reads the selected record when a
 * selection or data notification arrives. Views are looked up by name, so the strings passed to
 * the tabs must match those registered at the end.
 */
#include "app/views/editor/projectile/projectileeditview.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/projectile/projectileeditor.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::projectile {

using core::Table;
using core::Value;

namespace {
constexpr float kColumn = RecordEditView::kPageHeight - ViewConfig::PropHeight;  // below the sub-tabs
// Bottom edge of row n, counted from 1: row 1 has its top at kColumn, and the last row used, 11,
// lies at kColumn - 330.
float rowY(int n) { return kColumn - ViewConfig::PropHeight * static_cast<float>(n); }
}  // namespace

void ProjectileEditView::onCreate(core::Args) {
  // The save lambda keeps a bare pointer, so the manager must outlive the page.
  ProjectileEditor* m = getApp().manager<ProjectileEditor>().get();
  build("editor.projectile.projectiletab", 960, false, [m] { m->Save(); });
}

void ProjectileTab::onCreate(core::Args) {
  addColumnTabs(
      {{"projectile", "editor.projectile.projectilelistview"}, {"prop", "editor.projectile.projectileproperty"}},
      m_curView);
}

void ProjectileListView::onCreate(core::Args) { buildForRecords(getApp().manager<ProjectileEditor>()->records); }

void ProjectileProperty::onCreate(core::Args) {
  // Set before the first row, because addProperty hands the tag to the row on creation.
  dataTag = Value(app::NOTIFY_TAG::EDITOR_PROJECTILE_DATA_CHANGE);
  addChild(rectangle({0, 0}, {320, kColumn}, {0.5f, 0.5f, 0.5f, 0.5f}));
  int row = 1;
  addProperty("resid", "resid", "number", 320, {0, rowY(row++)});
  for (const char* point : {"startoffset", "endoffset", "controloffset1", "controloffset2"}) {
    auto caption = label(point, ViewConfig::FontSize);
    caption->setAnchorPoint({0.5f, 0.5f});
    caption->setPosition(160, rowY(row++) + ViewConfig::PropHeight / 2);
    addChild(caption);
    const std::string key = point;
    // Looks the point up again at each refresh; a point that is not a table gives its rows null.
    const Target target = [key](const core::Ref<Table>& r) {
      const Value p = r->get(std::string_view(key));
      return p.isTable() ? core::Ref<Table>(&p.asTable()) : nullptr;
    };
    // The key includes the point's name to keep the four x rows apart. Only the y row advances the
    // counter, so the pair shares a line.
    addProperty(key + "x", "x", "number", 160, {0, rowY(row)}, target);
    addProperty(key + "y", "y", "number", 160, {160, rowY(row++)}, target);
  }
  addProperty("startangle", "startangle", "number", 320, {0, rowY(row++)});
  addProperty("endangle", "endangle", "number", 320, {0, rowY(row)});
  // Must precede listen, which ends in a Refresh that calls record().
  model = getApp().manager<ProjectileEditor>().get();
  listen({app::NOTIFY_TAG::EDITOR_PROJECTILE_SELECT_CHANGE, app::NOTIFY_TAG::EDITOR_PROJECTILE_DATA_CHANGE});
}

Value ProjectileProperty::record() const { return model ? model->records.selected() : Value(); }

void registerProjectileViews() {
  app::registerView<ProjectileEditView>("editor.projectile.projectileeditview");
  app::registerView<ProjectileTab>("editor.projectile.projectiletab");
  app::registerView<ProjectileListView>("editor.projectile.projectilelistview");
  app::registerView<ProjectileProperty>("editor.projectile.projectileproperty");
}

}  // namespace editor::projectile
