#pragma once
// The team page ("editor.team.teameditview"): the start-position preview
// at (480, 320) at half size, "save" at the top and the tab view at 960
// with the sub-tabs "team" (the list), "prop" (the team's hero and spells,
// offering the hero and spell editors' ids) and "soldier" (the soldier and
// count of the stack on the selected position, and "add" for a new stack
// there).

#include "app/views/editor/propertypanel.hpp"
#include "app/views/editor/recordlist.hpp"
#include "app/views/editor/subtabs.hpp"

namespace editor::team {

class TeamEditor;

class TeamEditView : public RecordEditView {
 public:
  using RecordEditView::RecordEditView;
  std::string_view typeName() const override { return "TeamEditView"; }
  void onCreate(core::Args args) override;
};

class TeamTab : public SubTabView {
 public:
  using SubTabView::SubTabView;
  std::string_view typeName() const override { return "TeamTab"; }
  void onCreate(core::Args args) override;
  app::ViewBase* m_curView = nullptr;
};

class TeamListView : public RecordListView {
 public:
  using RecordListView::RecordListView;
  std::string_view typeName() const override { return "TeamListView"; }
  void onCreate(core::Args args) override;
};

// A panel of the team page: 320 by 610, its rows at y 580 and 550.
class TeamPanel : public PropertyPanel {
 public:
  static constexpr float kHeight = 610;
  using PropertyPanel::PropertyPanel;
  TeamEditor* teameditor = nullptr;

 protected:
  void backdrop();
};

class TeamProperty : public TeamPanel {
 public:
  using TeamPanel::TeamPanel;
  std::string_view typeName() const override { return "TeamProperty"; }
  void onCreate(core::Args args) override;

 protected:
  core::Value record() const override;
};

class SoldierProperty : public TeamPanel {
 public:
  using TeamPanel::TeamPanel;
  std::string_view typeName() const override { return "SoldierProperty"; }
  void onCreate(core::Args args) override;

 protected:
  core::Value record() const override;
};

void registerTeamViews();

}  // namespace editor::team
