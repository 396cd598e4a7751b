#pragma once
// The hero page ("editor.hero.heroeditview"): "save" and the tab view at
// 640 with the sub-tabs "hero" (the list) and "prop" (the field-list page,
// 640 wide, laid out again at each binding as the talent summary grows).

#include "app/views/editor/fieldpanel.hpp"
#include "app/views/editor/recordlist.hpp"
#include "app/views/editor/subtabs.hpp"

namespace editor::hero {

class HeroEditView : public RecordEditView {
 public:
  using RecordEditView::RecordEditView;
  std::string_view typeName() const override { return "HeroEditView"; }
  void onCreate(core::Args args) override;
};

class HeroTab : public SubTabView {
 public:
  using SubTabView::SubTabView;
  std::string_view typeName() const override { return "HeroTab"; }
  void onCreate(core::Args args) override;
  app::ViewBase* m_curView = nullptr;
};

class HeroListView : public RecordListView {
 public:
  using RecordListView::RecordListView;
  std::string_view typeName() const override { return "HeroListView"; }
  void onCreate(core::Args args) override;
};

class HeroProperty : public FieldListPanel {
 public:
  using FieldListPanel::FieldListPanel;
  std::string_view typeName() const override { return "HeroProperty"; }
  void onCreate(core::Args args) override;
};

void registerHeroViews();

}  // namespace editor::hero
