/*
 * Turns mirror records into sorted lists and small results for the mail views. recordsById is the
 * common entry: it filters one table and fixes the order, and the ex-item folding, the attachment
 * split and the battle list all build on it. The folded ex item is the shape that ownSide,
 * reportOutcome and dropEntries read; they accept null and answer it with an empty result. The
 * loss maps ownSide finds have the form lossEntries takes.
 */
#include "app/models/mail/mailrecords.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/combat/control/replayrecord.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/whole.hpp"

namespace mail {

namespace {

// A type or status as its bits; anything that is not a whole number in
// range (a negative one among them) has none.
std::int64_t bitsOf(double v) { return core::wholeOr<std::int64_t>(v, 0, {0, INT64_MAX}); }

core::Ref<core::Table> filterOf(std::string_view field, const core::Value& v) {
  return core::Table::map({{core::Value(field), v}});
}

core::Value at(const core::Value& list, double pos) { return list.isTable() ? list.asTable().get(pos) : core::Value(); }

// The teams of a side by position, in position order.
std::vector<std::pair<double, core::Value>> teamsOf(const core::Value& list) {
  std::vector<std::pair<double, core::Value>> out;
  if (!list.isTable()) return out;
  list.asTable().forEach([&](const core::Value& k, const core::Value& t) {
    if (k.isNumber() && t.isTable()) out.emplace_back(k.asNumber(), t);
  });
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// A team without an owner never matches, even when playerId is nil as well.
bool ownedBy(const core::Value& team, const core::Value& playerId) {
  const core::Value owner = app::recordField(team, "playerId");
  return owner.isNumber() && playerId.isNumber() && owner.asNumber() == playerId.asNumber();
}

}  // namespace

std::vector<std::pair<double, core::Value>> recordsById(const playerdata::PlayerDataMirror& data,
                                                        std::string_view table, std::string_view field,
                                                        const core::Value& v) {
  std::vector<std::pair<double, core::Value>> out;
  // A null filter asks for the whole table; the Ref stays in this scope because the call is given
  // only the raw pointer.
  core::Ref<core::Table> filter = field.empty() ? nullptr : filterOf(field, v);
  core::Ref<core::Table> all = data.GetPlayerDataAll(table, filter.get());
  if (!all) return out;
  all->forEach([&](const core::Value& k, const core::Value& r) {
    out.emplace_back(app::numberField(r, "dataId", k.numberOr(0)), r);
  });
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// Example: type 66052 is 0x010204, so the category is 4 (personal), the sub-type 2 (invitation)
// and bit 16 is set, which locks the attachments.
int categoryOf(double type) { return static_cast<int>(bitsOf(type) & 0xFF); }

int subTypeOf(double type) {
  const int sub = static_cast<int>((bitsOf(type) >> 8) & 0xFF);
  return sub == 0 ? kLetter : sub;
}

bool attachmentsLocked(double type) { return (bitsOf(type) & (1 << 16)) != 0; }

bool mailTaken(double type, double status) { return attachmentsLocked(type) || (bitsOf(status) & 1) != 0; }

double dsMailStatus(const playerdata::PlayerDataMirror& data, double mailId) {
  core::Ref<core::Table> filter = filterOf("mailId", core::Value(mailId));
  // The player condition is added only when the player id is a number; without one the lookup goes
  // by mailId alone.
  if (data.m_nPlayerID.isNumber()) filter->set("mailPlayerId", data.m_nPlayerID);
  core::Ref<core::HostObject> r = data.GetPlayerDataOne("dsmailstatus", filter.get());
  return r ? app::numberField(r, "status") : 0;
}

// Bit 0 is taken and bit 2 deleted, tested independently: status 5 is both, status 4 deleted but
// not taken.
bool dsMailTaken(double status) { return (bitsOf(status) & 1) != 0; }
bool dsMailDeleted(double status) { return (bitsOf(status) & 4) != 0; }

core::Ref<core::Table> foldExParam(std::string_view text, core::Ref<core::Table> current) {
  core::Ref<core::Table> read = combat::readPiece(text);
  if (!read || read->empty()) return current;
  if (!current) return read;
  // Changes the table behind current, so whoever else holds that Ref sees the merged fields too.
  combat::mergeRecord(*current, *read);
  return current;
}

core::Ref<core::Table> foldRecords(const playerdata::PlayerDataMirror& data, std::string_view table,
                                   std::string_view idField, double id) {
  core::Ref<core::Table> item;
  for (const auto& [rid, r] : recordsById(data, table, idField, core::Value(id)))
    item = foldExParam(app::textField(r, "val"), item);
  return item;
}

core::Ref<core::Table> mailExItem(const playerdata::PlayerDataMirror& data, double mailId) {
  return foldRecords(data, "mailexitemparam", "mailId", mailId);
}

core::Ref<core::Table> detailExItem(const playerdata::PlayerDataMirror& data, double detailId) {
  return foldRecords(data, "maildetailexparam", "mailDetailId", detailId);
}

OwnSide ownSide(const core::Table* exItem, const core::Value& playerId) {
  OwnSide side;
  if (!exItem) return side;
  const core::Value atk = exItem->get("atkTeam"), def = exItem->get("defTeam");
  const core::Value atkDead = exItem->get("atkDead"), defDead = exItem->get("defDead");
  // Fills side from each own team in mine and reports whether there was one; mine and theirs swap
  // places for the second call, so the same body serves attacker and defender.
  auto walk = [&](const core::Value& mine, const core::Value& myDead, const core::Value& theirs,
                  const core::Value& theirDead) {
    bool found = false;
    for (const auto& [pos, team] : teamsOf(mine)) {
      if (!ownedBy(team, playerId)) continue;
      found = true;
      side.ownTeam = team;
      // Assigned on each match, also with nil: when the player owns positions 1 and 3 and position
      // 3 has no losses, ownLosses ends nil while lossesByPosition still holds position 1.
      side.ownLosses = at(myDead, pos);
      side.enemyTeam = at(theirs, pos);
      side.enemyLosses = at(theirDead, pos);
      if (side.ownLosses.isTable()) side.lossesByPosition[pos] = side.ownLosses;
    }
    return found;
  };
  // The defenders are searched only when no attacking team matched. With no match on either side
  // defender stays false and ownTeam nil, so a nil ownTeam is the sign that the player was not
  // found.
  if (!walk(atk, atkDead, def, defDead)) side.defender = walk(def, defDead, atk, atkDead);
  return side;
}

int reportOutcome(const core::Table* exItem) {
  if (!exItem) return 0;
  const core::Value isDefence = exItem->get("isDefence");
  const int result = core::wholeOr<int>(exItem->get("result"), 0);
  if (!isDefence.isNumber()) return 0;
  if (isDefence.asNumber() == 0) return result;
  // Turns the result to the defender's view: 1 becomes 2, and any other value, a missing result
  // read as 0 included, becomes 1.
  return result == 1 ? 2 : 1;
}

bool flagShown(int index, const core::Value& result, bool defender) {
  // Without a numeric result no index matches, so an attacker sees no flag and a defender sees
  // them all.
  const bool isResult = result.isNumber() && result.asNumber() == index;
  return defender ? !isResult : isResult;
}

std::vector<drop::Drop> lossEntries(const core::Value& lossMap, const SoldierKnown& known, bool negate) {
  std::vector<drop::Drop> out;
  for (const auto& [slot, loss] : teamsOf(lossMap)) {
    core::Value tmpl = app::recordField(loss, "tmplId");
    if (tmpl.isNil()) tmpl = app::recordField(loss, "soldierTmplId");
    // A tmplId that is present but not a number drops the loss, as the fallback is tried for nil
    // alone. An empty known accepts all templates.
    if (!tmpl.isNumber() || (known && !known(tmpl.asNumber()))) continue;
    const double dead = app::numberField(loss, "deadAmount");
    out.push_back({drop::DROP_TYPE::SoldierCost, tmpl.asNumber(), negate ? -dead : dead});
  }
  drop::SortDropList(out);
  return out;
}

std::vector<drop::Drop> dropEntries(const core::Table* exItem, const SoldierKnown& known, std::string_view key) {
  std::vector<drop::Drop> out;
  if (!exItem) return out;
  for (const auto& [pos, d] : teamsOf(exItem->get(key))) {
    const drop::Drop entry = drop::dropOf(d);
    if (entry.type == drop::DROP_TYPE::SoldierCost && known && !known(entry.param)) continue;
    out.push_back(entry);
  }
  drop::SortDropList(out);
  return out;
}

Attachments reportAttachments(const playerdata::PlayerDataMirror& data, std::string_view table, double mailId,
                              const SoldierKnown& known) {
  Attachments out;
  for (const auto& [id, r] : recordsById(data, table, "mailId", core::Value(mailId))) {
    const drop::Drop d{app::numberField(r, "type"), app::numberField(r, "param"), app::numberField(r, "value")};
    if (d.type == drop::DROP_TYPE::SoldierCost) {
      if (!known || known(d.param)) out.losses.push_back(d);
    } else {
      out.rewards.push_back(d);
    }
  }
  drop::SortDropList(out.rewards);
  drop::SortDropList(out.losses);
  return out;
}

std::vector<core::Value> reportBattles(const playerdata::PlayerDataMirror& data, std::string_view exTag) {
  std::vector<std::pair<double, core::Value>> rows = recordsById(data, "maildetail", "exTag", core::Value(exTag));
  // Reorders the ascending ids by time: (id 4, time 50), (id 7, time 50) and (id 5, time 90) come
  // out as 5, 7, 4.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    const double ta = app::numberField(a.second, "time"), tb = app::numberField(b.second, "time");
    return ta != tb ? ta > tb : a.first > b.first;
  });
  std::vector<core::Value> out;
  for (auto& [id, r] : rows) out.push_back(r);
  return out;
}

std::string ageText(double ageSeconds) {
  // The negated comparison lets NaN take the short text too, as does exactly 60.
  if (!(ageSeconds > 60)) return "刚刚";
  return app::TimeUtil::DescTime("ddhhmm", ageSeconds) + "前";
}

}  // namespace mail
