/*
 * Supplies the projectile's default record, names and folders to the shared one-kind model, which
 * does the loading, editing and saving.
 */
#include "app/models/editor/projectile/projectileeditor.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace editor::projectile {

using core::Table;
using core::Value;

Value ProjectileDefault() {
  // Called once per field: with one shared table, moving a point would move all four.
  auto point = [] { return Value(Table::map({{"x", 0}, {"y", 0}})); };
  // "id" is a plain field here, fixed at 0; records are keyed by "tmplid", which this default does
  // not set. Nothing in it depends on the model, so the constructor can pass the function as it
  // is.
  return Value(Table::map({{"id", 0},
                           {"startoffset", point()},
                           {"endoffset", point()},
                           {"controloffset1", point()},
                           {"controloffset2", point()},
                           {"startangle", 0},
                           {"endangle", 0}}));
}

ProjectileEditor::ProjectileEditor(app::MyApp& app, std::string key)
    : OneKindEditor(
          app, std::move(key),
          {"projectile", "tmplid", "projectile/", "res/config/projectiles/",
           app::NOTIFY_TAG::EDITOR_PROJECTILE_LIST_CHANGE, app::NOTIFY_TAG::EDITOR_PROJECTILE_SELECT_CHANGE,
           ProjectileDefault},
          {"m_tProjectiles", "m_tProjectileByID", "m_nSelProjectileID", "projectileConfigFile", "Projectile"}) {}

void registerProjectileModels() { app::registerManager<ProjectileEditor>(ProjectileEditor::kKey); }

}  // namespace editor::projectile
