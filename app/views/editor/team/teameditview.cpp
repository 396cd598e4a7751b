/*
 * Puts the team page together: TeamEditView holds the save button, the tab column and the preview,
 * and TeamTab swaps the list and the two panels in one slot. All of them work on the same
 * TeamEditor, which they fetch from the app. The views do not call each other: a choice made in
 * the list or the preview goes to the model, and the panels listen for its tags.
 */
#include "app/views/editor/team/teameditview.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/hero/heroeditor.hpp"
#include "app/models/editor/soldier/soldiereditor.hpp"
#include "app/models/editor/spell/spelleditor.hpp"
#include "app/models/editor/team/teameditor.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/team/preview.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::team {

using core::Table;
using core::Value;

namespace {
// The first row is the panel height less one row, 610 - 30 = 580, and the second lies one 30-high
// row lower.
constexpr float kFirstRow = 580, kSecondRow = 550, kRowWidth = 320;
}  // namespace

void TeamEditView::onCreate(core::Args) {
  TeamEditor* m = getApp().manager<TeamEditor>().get();
  build("editor.team.teamtab", 960, false, [m] { m->Save(); });
  core::Ref<app::ViewBase> preview = getApp().createView("editor.team.preview");
  preview->setPosition(480, 320);
  preview->setScale(0.5f);
  addChild(preview);
}

void TeamTab::onCreate(core::Args) {
  // The order here is both the order on screen and the choice of the opening page: the list comes
  // first, so it is what the page shows at the start. The view names must match those in
  // registerTeamViews.
  addColumnTabs({{"team", "editor.team.teamlistview"},
                 {"prop", "editor.team.teamproperty"},
                 {"soldier", "editor.team.soldierprop"}},
                m_curView);
}

void TeamListView::onCreate(core::Args) {
  TeamEditor* m = getApp().manager<TeamEditor>().get();
  // The list model is taken from the records and only its select action is replaced, so that a
  // choice goes through the team editor instead of the plain record selection.
  ListModel list = listModelOf(m->records);
  // A touched row chooses the team with its first position.
  list.select = [m](const Value& id) { m->ChangeSelTeam(id); };
  buildForRecords(std::move(list));
}

void TeamPanel::backdrop() {
  // Both panels call backdrop() first in onCreate, because record() and the add button use
  // teameditor, which is null until then.
  teameditor = getApp().manager<TeamEditor>().get();
  dataTag = Value(app::NOTIFY_TAG::EDITOR_TEAM_DATA_CHANGE);
  // The rectangle is added before any row, so it lies behind them.
  addChild(rectangle({0, 0}, {kRowWidth, kHeight}, {0.5f, 0.5f, 0.5f, 0.5f}));
}

void TeamProperty::onCreate(core::Args) {
  backdrop();
  // Getting the other editors loads their masters on first use.
  addSelect("heroid", "heroid", "number", kRowWidth, {0, kFirstRow},
            [this](const Table&) { return getApp().manager<hero::HeroEditor>()->records.idsAscending(); });
  addMultySelect("spells", "spells", "number", kRowWidth, {0, kSecondRow},
                 [this](const Table&) { return getApp().manager<spell::SpellEditor>()->records.idsAscending(); });
  // This panel follows the chosen team, whereas the soldier panel follows the chosen position;
  // each listens for the selection that changes its own record().
  listen({app::NOTIFY_TAG::EDITOR_TEAM_SELECT_CHANGE, app::NOTIFY_TAG::EDITOR_TEAM_DATA_CHANGE});
}

Value TeamProperty::record() const { return teameditor->records.selected(); }

void SoldierProperty::onCreate(core::Args) {
  backdrop();
  addSelect("id", "id", "number", kRowWidth, {0, kFirstRow},
            [this](const Table&) { return getApp().manager<soldier::SoldierEditor>()->records.idsAscending(); });
  addProperty("count", "count", "number", kRowWidth, {0, kSecondRow});
  // The new stack's position is not passed on: the model works it out from its own state.
  auto add = textButton(
      "add", [this] { teameditor->AddSoldier(); }, ViewConfig::ButtonFontSize);
  add->setAnchorPoint({0.5f, 0.5f});
  add->setPosition(160, 30);
  addChild(add);
  // A team is chosen only in the list, never shown beside this panel.
  listen({app::NOTIFY_TAG::EDITOR_TEAM_POS_SELECT_CHANGE, app::NOTIFY_TAG::EDITOR_TEAM_DATA_CHANGE});
}

// The record is one stack within the team, not the team itself, so the id and count rows apply to
// that stack.
Value SoldierProperty::record() const { return teameditor->GetCurSelectSoldier(); }

void registerTeamViews() {
  // The names are the keys createView looks up, so a changed name must also be changed where the
  // page, the tabs or the preview are asked for.
  app::registerView<TeamEditView>("editor.team.teameditview");
  app::registerView<TeamTab>("editor.team.teamtab");
  app::registerView<TeamListView>("editor.team.teamlistview");
  app::registerView<TeamProperty>("editor.team.teamproperty");
  app::registerView<SoldierProperty>("editor.team.soldierprop");
  registerPreView();
}

}  // namespace editor::team
