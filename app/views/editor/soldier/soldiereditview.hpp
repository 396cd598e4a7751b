#pragma once
// The soldier page ("editor.soldier.soldiereditview"): "save" and the tab
// view at 960 with the sub-tabs "soldier" (the list) and "prop" (the
// field-list page, its rows fixed; "skills" offers the skill editor's ids
// as they are at each binding).

#include "app/views/editor/fieldpanel.hpp"
#include "app/views/editor/recordlist.hpp"
#include "app/views/editor/subtabs.hpp"

namespace editor::soldier {

class SoldierEditView : public RecordEditView {
 public:
  using RecordEditView::RecordEditView;
  std::string_view typeName() const override { return "SoldierEditView"; }
  void onCreate(core::Args args) override;
};

class SoldierTab : public SubTabView {
 public:
  using SubTabView::SubTabView;
  std::string_view typeName() const override { return "SoldierTab"; }
  void onCreate(core::Args args) override;
  app::ViewBase* m_curView = nullptr;
};

class SoldierListView : public RecordListView {
 public:
  using RecordListView::RecordListView;
  std::string_view typeName() const override { return "SoldierListView"; }
  void onCreate(core::Args args) override;
};

class SoldierProperty : public FieldListPanel {
 public:
  using FieldListPanel::FieldListPanel;
  std::string_view typeName() const override { return "SoldierProperty"; }
  void onCreate(core::Args args) override;
};

void registerSoldierViews();

}  // namespace editor::soldier
