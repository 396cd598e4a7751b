#pragma once
// The spell page ("editor.spell.spelleditview"): "save" and the tab view at
// 960 with the sub-tabs "spell" (the list) and "spell prop" (the switcher
// over "property" and "target"; the target kinds are listed with their
// names and stored as bare numbers).

#include "app/views/editor/propertypanel.hpp"
#include "app/views/editor/proppage.hpp"
#include "app/views/editor/recordlist.hpp"
#include "app/views/editor/subtabs.hpp"

namespace editor::spell {

class SpellEditor;

class SpellEditView : public RecordEditView {
 public:
  using RecordEditView::RecordEditView;
  std::string_view typeName() const override { return "SpellEditView"; }
  void onCreate(core::Args args) override;
};

class SpellTab : public SubTabView {
 public:
  using SubTabView::SubTabView;
  std::string_view typeName() const override { return "SpellTab"; }
  void onCreate(core::Args args) override;
  app::ViewBase* m_curView = nullptr;
};

class SpellListView : public RecordListView {
 public:
  using RecordListView::RecordListView;
  std::string_view typeName() const override { return "SpellListView"; }
  void onCreate(core::Args args) override;
};

class SpellPropPage : public PropPage {
 public:
  using PropPage::PropPage;
  void onCreate(core::Args args) override;
};

class SpellProperty : public PropertyPanel {
 public:
  using PropertyPanel::PropertyPanel;
  std::string_view typeName() const override { return "SpellProperty"; }
  void onCreate(core::Args args) override;
  SpellEditor* model = nullptr;

 protected:
  core::Value record() const override;
};

class SpellTargetParam : public TargetParam {
 public:
  using TargetParam::TargetParam;
  void onCreate(core::Args args) override;
};

void registerSpellViews();

}  // namespace editor::spell
