#pragma once
// The quest rules as plain queries over task rows and templates: which
// rows show, in which order, what glows, and what a change of the rows
// reports and flies in. The task manager feeds them the mirror's rows and
// its template cache.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"

namespace task {

// One row of the player-data table "task", one per quest chain.
struct TaskRow {
  double dataId = 0;
  double tmplId = 0;
  double value = 0;           // progress; negative once the chain is done
  double completeTmplId = 0;  // the quest whose reward waits; 0 when none
};
TaskRow taskRow(core::HostObject& record);

// Templates 1000 to 2000 are the event window's aims: the list, the bar
// and the glow pass over rows standing on them.
bool isAimsQuest(double tmplId);

// A template by id, or nothing.
using TmplLookup = std::function<core::Value(double id)>;

// The quest a row shows in the window: the waiting reward's template, else
// the running quest's; nothing for a done row, a missing template or a
// row on an aims quest.
core::Value shownTemplate(const TaskRow& row, const TmplLookup& tmpl);

// The quest window's rows in display order. Rows whose tmplId template is
// missing go last, larger dataId first; the others by: sort 1 first, then
// reward waiting, then smaller sort, then larger template id.
std::vector<TaskRow> windowRows(const std::vector<TaskRow>& rows, const TmplLookup& tmpl);

// Whether a row on a non-aims quest has a reward waiting whose template
// exists.
bool haveReward(const std::vector<TaskRow>& rows, const TmplLookup& tmpl);

// Whether any shown quest asks for the quest button's glow (first) and the
// quick-task bar's (second).
std::pair<bool, bool> highlights(const std::vector<TaskRow>& rows, const TmplLookup& tmpl);

// A chain that moved past a quest: the quest left (reported when its
// template exists) and the quests whose rewards fly in, in that order.
struct Advance {
  double dataId = 0;
  double left = 0;
  core::Value leftTmpl;            // nothing when the template is missing
  std::vector<core::Value> flown;  // templates, newest first
  bool looped = false;             // the prevId walk met a quest twice
};

// The running quest of each row (dataId -> tmplId); unset until the first
// change after creation or a player reset.
using Snapshot = std::map<double, double>;

// Compares rows with the snapshot and updates it. An unset snapshot is
// only recorded.
std::vector<Advance> trackAdvance(std::optional<Snapshot>& current, const std::vector<TaskRow>& rows,
                                  const TmplLookup& tmpl);

// The reward entries of a template, in list order, up to the first hole.
struct RewardEntry {
  double type = 0, param = 0, value = 0;
};
std::vector<RewardEntry> rewardsOf(const core::Value& tmpl);

// A comparison of a count check or a field filter: ">", "<", ">=", "<=",
// "=" or "&" (the 32-bit AND above 0); any other operator fails.
bool compareBy(std::string_view op, double left, double right);

}  // namespace task
