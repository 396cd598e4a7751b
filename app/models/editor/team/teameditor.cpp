/*
 * Edits the soldier stacks of the selected team by start position. The selected position and the
 * selected team together decide which stack is current, so choosing another team resets the
 * position. Stacks are looked up by their initpos, not by their place in the list, and are changed
 * in place inside the team record. Each change of stacks or position is then announced by a
 * notification. Script access tries this class's members first and the base editor's after them.
 */
#include "app/models/editor/team/teameditor.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/editor/propvalue.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace editor::team {

using core::Table;
using core::Value;

namespace {

void notify(int tag) { app::NotifyDispatch::DispatchNotification(Value(tag)); }

// A new team has both lists but no hero entry.
Value TeamDefault() {
  auto t = Table::make();
  t->set("soldiers", Value(Table::make()));
  t->set("spells", Value(Table::make()));
  return Value(t);
}

// Nothing selected or a record that is no table reads as no stacks, so callers can loop without a
// check.
std::vector<Value> stacksOf(const Value& team) {
  return team.isTable() ? listElements(team.asTable().get("soldiers")) : std::vector<Value>{};
}

Value initpos(const Value& stack) { return stack.isTable() ? stack.asTable().get("initpos") : Value(); }

// One table serves every editor object, since it holds member pointers and gets the object with
// each lookup.
const core::MemberTable<TeamEditor>& teamMembers() {
  using T = TeamEditor;
  static const core::MemberTable<T> t = [] {
    core::MemberTable<T> m;
    m.writable("m_nSelPos", &T::m_nSelPos)
        .method("ChangeSelTeam", &T::ChangeSelTeam)
        .method("ChangeSelPos", &T::ChangeSelPos)
        .method("GetCurSelectSoldier", &T::GetCurSelectSoldier)
        .method("AddSoldier", &T::AddSoldier)
        .method("MoveSoldierPos", &T::MoveSoldierPos);
    return m;
  }();
  return t;
}

}  // namespace

TeamEditor::TeamEditor(app::MyApp& app, std::string key)
    : OneKindEditor(app, std::move(key),
                    {"team", "tmplid", "team/", "res/config/combatteam/", app::NOTIFY_TAG::EDITOR_TEAM_LIST_CHANGE,
                     app::NOTIFY_TAG::EDITOR_TEAM_SELECT_CHANGE, TeamDefault},
                    {"m_tTeams", "m_tTeamByID", "m_nSelTeamID", "teamConfigFile", "Team"}) {}

void TeamEditor::ChangeSelTeam(const Value& id) {
  // Choosing the same team again keeps the selected position.
  if (core::deepEqual(id, records.selId)) return;
  // Set before the selection changes, so a listener to the select notification already reads
  // position 1.
  m_nSelPos = Value(1);
  records.select(id);
}

void TeamEditor::ChangeSelPos(double pos) {
  if (pos < 1 || pos > kMaxStacks) return;
  if (m_nSelPos.isNumber() && m_nSelPos.asNumber() == pos) return;
  m_nSelPos = Value(pos);
  notify(app::NOTIFY_TAG::EDITOR_TEAM_POS_SELECT_CHANGE);
}

Value TeamEditor::stackAt(const Value& pos) const {
  // Without this check a nil position would match a stack that has no initpos, as nil equals nil.
  if (pos.isNil()) return {};
  for (const Value& s : stacksOf(records.selected()))
    if (initpos(s) == pos) return s;
  return {};
}

Value TeamEditor::GetCurSelectSoldier() const { return stackAt(m_nSelPos); }

void TeamEditor::AddSoldier() {
  const Value team = records.selected();
  if (!team.isTable() || !m_nSelPos.isNumber()) return;
  // Refuses a sixth stack and a taken position, which keeps at most one stack per position.
  if (stacksOf(team).size() >= kMaxStacks || !stackAt(m_nSelPos).isNil()) return;
  Value list = team.asTable().get("soldiers");
  // A team without a list gets one that is attached to the record first, so the stack added below
  // becomes part of the team.
  if (!list.isTable()) {
    list = Value(Table::make());
    team.asTable().set("soldiers", list);
  }
  // Appends at the next list index: with two stacks present the new one goes to index 3, whatever
  // its initpos.
  list.asTable().set(Value(static_cast<double>(stacksOf(team).size() + 1)),
                     Value(Table::map({{"count", 5}, {"initpos", m_nSelPos}})));
  notify(app::NOTIFY_TAG::EDITOR_TEAM_DATA_CHANGE);
}

void TeamEditor::MoveSoldierPos(double from, double to) {
  if (!records.selected().isTable() || from == to) return;
  const Value moving = stackAt(Value(from));
  if (moving.isNil()) return;
  // Both stacks are looked up before either is changed. Once the first has moved, a search for the
  // target position could find that one instead. Moving 2 to 4 with a stack on 4 leaves the two
  // exchanged.
  const Value standing = stackAt(Value(to));
  moving.asTable().set("initpos", Value(to));
  if (!standing.isNil()) standing.asTable().set("initpos", Value(from));
  notify(app::NOTIFY_TAG::EDITOR_TEAM_DATA_CHANGE);
}

Value TeamEditor::member(std::string_view name) {
  return teamMembers().getOr(*this, name, [&] { return OneKindEditor::member(name); });
}

Value TeamEditor::call(std::string_view method, core::Args args) {
  return teamMembers().callOr(*this, method, args, [&] { return OneKindEditor::call(method, args); });
}

void registerTeamModels() { app::registerManager<TeamEditor>(TeamEditor::kKey); }

}  // namespace editor::team
