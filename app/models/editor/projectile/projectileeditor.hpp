#pragma once
// The projectile editor's model ("editor.projectile.projectileeditor"):
// projectile records keyed by "tmplid". A new record is built afresh: id 0,
// its four points at (0, 0) each a table of its own, both angles 0 and no
// picture until one is typed.

#include "app/models/editor/onekindeditor.hpp"

namespace editor::projectile {

core::Value ProjectileDefault();

class ProjectileEditor final : public OneKindEditor {
 public:
  static constexpr const char* kKey = "editor.projectile.projectileeditor";
  ProjectileEditor(app::MyApp& app, std::string key);
  std::string_view typeName() const override { return "ProjectileEditor"; }

  void AddProjectile() { Add(); }
  void DelProjectile(double id) { Del(id); }
  void ChangeSelProjectile(const core::Value& id) { ChangeSel(id); }
  bool ChangeProjectileID(double oldId, double newId) { return ChangeID(oldId, newId); }
};

void registerProjectileModels();

}  // namespace editor::projectile
