/*
 * Decides which quest rows show and in what order, whether a reward waits or a glow is due, and
 * what a change of the rows has completed. A host record is first copied into a plain TaskRow, and
 * the queries then work on rows plus a lookup that yields a template or nil. No state is kept
 * here: trackAdvance alone remembers earlier rows, in a snapshot the caller owns and must pass
 * back on the next call.
 */
#include "app/models/task/taskrules.hpp"

#include <algorithm>
#include <set>

#include "core/table.hpp"
#include "core/whole.hpp"

namespace task {
namespace {

// A missing template, a missing field and a field that is no number all read as 0, so callers need
// no nil test before asking.
double field(const core::Value& tmpl, const char* name) {
  return tmpl.isTable() ? tmpl.asTable().get(name).numberOr(0) : 0;
}

bool flag(const core::Value& tmpl, const char* name) { return tmpl.isTable() && tmpl.asTable().get(name).truthy(); }

}  // namespace

// Copies the numbers out, so a later change of the record does not reach a row already taken.
TaskRow taskRow(core::HostObject& record) {
  return {record.member("dataId").numberOr(0), record.member("tmplId").numberOr(0), record.member("value").numberOr(0),
          record.member("completeTmplId").numberOr(0)};
}

// Both ends belong to the range: 1000 and 2000 are aims, 999 and 2001 are not.
bool isAimsQuest(double tmplId) { return tmplId >= 1000 && tmplId <= 2000; }

core::Value shownTemplate(const TaskRow& row, const TmplLookup& tmpl) {
  if (isAimsQuest(row.tmplId)) return {};
  // A waiting reward decides alone: if its template is missing the row shows nothing, even when
  // the running quest has one.
  if (row.completeTmplId > 0) return tmpl(row.completeTmplId);
  if (row.value >= 0) return tmpl(row.tmplId);
  return {};
}

std::vector<TaskRow> windowRows(const std::vector<TaskRow>& rows, const TmplLookup& tmpl) {
  // One total key per row, so the sort sees a strict weak order whatever
  // the templates hold: rows with a template first, then the four rules as
  // key parts; rows without one by larger dataId.
  struct Keyed {
    TaskRow row;
    // Tuples compare from left to right and false sorts before true, so each flag is phrased to be
    // false for the rows that go first.
    std::tuple<bool, bool, bool, double, double, double> key;
  };
  std::vector<Keyed> keyed;
  for (const TaskRow& row : rows) {
    if (shownTemplate(row, tmpl).isNil()) continue;
    // The row may have passed the test above through its reward's template, so its own can still
    // be missing.
    const core::Value own = tmpl(row.tmplId);
    if (own.isNil()) {
      keyed.push_back({row, {true, false, false, 0, 0, -row.dataId}});
      continue;
    }
    const double sort = field(own, "sort");
    // Negated parts put larger numbers first. A row of sort 3 with a reward waiting goes before
    // one of sort 2 without, because the reward flag is compared before the sort number.
    keyed.push_back({row, {false, sort != 1, row.completeTmplId == 0, sort, -field(own, "id"), -row.dataId}});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  std::vector<TaskRow> out;
  for (const Keyed& k : keyed) out.push_back(k.row);
  return out;
}

bool haveReward(const std::vector<TaskRow>& rows, const TmplLookup& tmpl) {
  return std::any_of(rows.begin(), rows.end(), [&](const TaskRow& r) {
    return !isAimsQuest(r.tmplId) && r.completeTmplId > 0 && !tmpl(r.completeTmplId).isNil();
  });
}

std::pair<bool, bool> highlights(const std::vector<TaskRow>& rows, const TmplLookup& tmpl) {
  std::pair<bool, bool> out{false, false};
  for (const TaskRow& row : rows) {
    if (isAimsQuest(row.tmplId)) continue;
    core::Value picked;
    if (row.completeTmplId > 0) picked = tmpl(row.completeTmplId);
    // Unlike shownTemplate, a missing reward template falls back to the running quest here.
    if (picked.isNil() && row.value >= 0) picked = tmpl(row.tmplId);
    out.first = out.first || flag(picked, "highlight1");
    out.second = out.second || flag(picked, "highlight2");
  }
  return out;
}

std::vector<Advance> trackAdvance(std::optional<Snapshot>& current, const std::vector<TaskRow>& rows,
                                  const TmplLookup& tmpl) {
  std::vector<Advance> out;
  // The first call sets the baseline and reports nothing, so quests already running do not look
  // like fresh progress. The snapshot counts as set even when there are no rows.
  if (!current) {
    current.emplace();
    for (const TaskRow& row : rows)
      if (row.value >= 0) (*current)[row.dataId] = row.tmplId;
    return out;
  }
  for (const TaskRow& row : rows) {
    auto it = current->find(row.dataId);
    const double last = it == current->end() ? 0 : it->second;
    // A done row has no running quest. The empty value never equals a number, so finishing a chain
    // counts as a change below.
    const std::optional<double> now = row.value >= 0 ? std::optional<double>(row.tmplId) : std::nullopt;
    if (now)
      (*current)[row.dataId] = *now;
    else if (it != current->end())
      current->erase(it);
    // A chain not seen before has last at 0 and is skipped, as is one still on the same quest. The
    // snapshot is already updated, so a change is reported once.
    if (!(last > 0) || now == last) continue;
    Advance a;
    a.dataId = row.dataId;
    a.left = last;
    a.leftTmpl = tmpl(last);
    if (row.completeTmplId == 0) {
      double id = row.tmplId;
      bool walk = true;
      if (now) {
        const core::Value nowTmpl = tmpl(*now);
        walk = !nowTmpl.isNil();
        // A running chain is walked from the quest before the current one, a done chain from its
        // own tmplId. With last 5, now 8 and prevId links 8 to 7 to 6 to 5, flown becomes 7, 6, 5.
        id = field(nowTmpl, "prevId");
      }
      std::set<double> seen;
      while (walk && id > 0) {
        // Without this set, prevId links that form a ring would keep the loop running forever.
        if (!seen.insert(id).second) {
          a.looped = true;
          break;
        }
        const core::Value t = tmpl(id);
        if (t.isNil()) break;
        a.flown.push_back(t);
        // The quest that was left is included, as it is pushed before this test. If the links end
        // earlier, what was gathered so far stays.
        if (id == last) break;
        id = field(t, "prevId");
      }
    }
    out.push_back(std::move(a));
  }
  return out;
}

std::vector<RewardEntry> rewardsOf(const core::Value& tmpl) {
  std::vector<RewardEntry> out;
  if (!tmpl.isTable()) return out;
  const core::Value list = tmpl.asTable().get("reward");
  if (!list.isTable()) return out;
  for (double i = 1;; ++i) {
    const core::Value e = list.asTable().get(i);
    if (!e.isTable()) break;
    out.push_back({field(e, "type"), field(e, "param"), field(e, "value")});
  }
  return out;
}

bool compareBy(std::string_view op, double left, double right) {
  if (op == ">") return left > right;
  if (op == "<") return left < right;
  if (op == ">=") return left >= right;
  if (op == "<=") return left <= right;
  if (op == "=") return left == right;
  if (op == "&") {
    // Sides that are no 32-bit whole numbers share no bits.
    const auto l = core::wholeIn<std::int32_t>(left), r = core::wholeIn<std::int32_t>(right);
    // 6 and 3 share bit 2 and pass; 4 and 3 share none and fail. Two negative numbers give a
    // negative AND, which fails too.
    return l && r && (*l & *r) > 0;
  }
  return false;
}

}  // namespace task
