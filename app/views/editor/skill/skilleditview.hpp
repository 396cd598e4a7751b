#pragma once
// The skill page ("editor.skill.skilleditview"): "save" and the tab view at
// 960 with the sub-tabs "skill" (the list) and "skill prop" (the switcher
// over "property", "pre require" and "target"). The property page offers
// the projectile editor's ids and the buff editor's effect ids, read at
// each refresh.

#include "app/views/editor/propertypanel.hpp"
#include "app/views/editor/proppage.hpp"
#include "app/views/editor/recordlist.hpp"
#include "app/views/editor/subtabs.hpp"

namespace editor::skill {

class SkillEditor;

class SkillEditView : public RecordEditView {
 public:
  using RecordEditView::RecordEditView;
  std::string_view typeName() const override { return "SkillEditView"; }
  void onCreate(core::Args args) override;
};

class SkillTab : public SubTabView {
 public:
  using SubTabView::SubTabView;
  std::string_view typeName() const override { return "SkillTab"; }
  void onCreate(core::Args args) override;
  app::ViewBase* m_curView = nullptr;
};

class SkillListView : public RecordListView {
 public:
  using RecordListView::RecordListView;
  std::string_view typeName() const override { return "SkillListView"; }
  void onCreate(core::Args args) override;
};

class SkillPropPage : public PropPage {
 public:
  using PropPage::PropPage;
  void onCreate(core::Args args) override;
};

class SkillProperty : public PropertyPanel {
 public:
  using PropertyPanel::PropertyPanel;
  std::string_view typeName() const override { return "SkillProperty"; }
  void onCreate(core::Args args) override;
  SkillEditor* model = nullptr;

 protected:
  core::Value record() const override;
};

class PreReqParam : public TargetParam {
 public:
  using TargetParam::TargetParam;
  std::string_view typeName() const override { return "PreReqParam"; }
  void onCreate(core::Args args) override;
};

class SkillTargetParam : public TargetParam {
 public:
  using TargetParam::TargetParam;
  void onCreate(core::Args args) override;
};

void registerSkillViews();

}  // namespace editor::skill
