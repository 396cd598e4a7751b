#pragma once
// The projectile page ("editor.projectile.projectileeditview"): "save" and
// the tab view at 960 with the sub-tabs "projectile" (the list) and "prop"
// (the panel: "resid", the four points as x and y rows bound to the point
// itself, the two angles).

#include "app/views/editor/propertypanel.hpp"
#include "app/views/editor/recordlist.hpp"
#include "app/views/editor/subtabs.hpp"

namespace editor::projectile {

class ProjectileEditor;

class ProjectileEditView : public RecordEditView {
 public:
  using RecordEditView::RecordEditView;
  std::string_view typeName() const override { return "ProjectileEditView"; }
  void onCreate(core::Args args) override;
};

class ProjectileTab : public SubTabView {
 public:
  using SubTabView::SubTabView;
  std::string_view typeName() const override { return "ProjectileTab"; }
  void onCreate(core::Args args) override;
  app::ViewBase* m_curView = nullptr;
};

class ProjectileListView : public RecordListView {
 public:
  using RecordListView::RecordListView;
  std::string_view typeName() const override { return "ProjectileListView"; }
  void onCreate(core::Args args) override;
};

class ProjectileProperty : public PropertyPanel {
 public:
  using PropertyPanel::PropertyPanel;
  std::string_view typeName() const override { return "ProjectileProperty"; }
  void onCreate(core::Args args) override;
  ProjectileEditor* model = nullptr;

 protected:
  core::Value record() const override;
};

void registerProjectileViews();

}  // namespace editor::projectile
