#pragma once
// The mail records as every mail view reads them: the bits of a mail's
// type and status, the ex item of a battle report (its stored texts read as
// data and merged), which side of the battle the player stood on, and the
// entries a report shows. Pure reads of the mirror; nothing is cached.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/table.hpp"
#include "core/value.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace mail {

// Mail categories, the low byte of type.
enum Category : int { kServerWide = 1, kBattle = 2, kSystem = 3, kPersonal = 4 };
// Sub-types of a personal mail.
enum SubType : int { kLetter = 1, kInvitation = 2 };

// The records of a table whose field equals v (every record with an empty
// field), in ascending id: the mirror gives no order.
std::vector<std::pair<double, core::Value>> recordsById(const playerdata::PlayerDataMirror& data,
                                                        std::string_view table, std::string_view field = {},
                                                        const core::Value& v = {});

int categoryOf(double type);
// The second byte; 0 reads as a letter.
int subTypeOf(double type);
// Bit 16: the attachments are shown but cannot be taken.
bool attachmentsLocked(double type);
// A mail's attachments count as taken: status bit 0, or the locked flag.
bool mailTaken(double type, double status);

// The player's state of a server-wide mail: its "dsmailstatus" record's
// status, 0 without one.
double dsMailStatus(const playerdata::PlayerDataMirror& data, double mailId);
bool dsMailTaken(double status);
bool dsMailDeleted(double status);

// One ex-param text folded into current: unreadable or blank text leaves
// current as it is; with no current the text's own tree is the result;
// otherwise the text is merged into current in place and current returned.
core::Ref<core::Table> foldExParam(std::string_view text, core::Ref<core::Table> current);

// Every record of table whose idField equals id, folded in ascending record
// id (so a leaf two texts set goes to the later record); null when none
// reads. "mailexitemparam" by mailId, "maildetailexparam" by mailDetailId.
core::Ref<core::Table> foldRecords(const playerdata::PlayerDataMirror& data, std::string_view table,
                                   std::string_view idField, double id);
core::Ref<core::Table> mailExItem(const playerdata::PlayerDataMirror& data, double mailId);
core::Ref<core::Table> detailExItem(const playerdata::PlayerDataMirror& data, double detailId);

// Where the player stood in one battle. The attacking teams are walked
// first, a later match replacing an earlier; with none, the defending
// teams, and the player is then the defender. Losses and the enemy come
// from the same position as the own team.
struct OwnSide {
  bool defender = false;
  core::Value ownTeam, ownLosses, enemyTeam, enemyLosses;
  // Every own team's loss map by its position (teams without one left out).
  std::map<double, core::Value> lossesByPosition;
};
OwnSide ownSide(const core::Table* exItem, const core::Value& playerId);

// The outcome a single report row shows: isDefence 0 gives result; another
// isDefence a loss when the attackers won (result 1), else a win; none 0.
int reportOutcome(const core::Table* exItem);

// Which outcome flags a side sees: the attacker only the one of result, the
// defender every other one.
bool flagShown(int index, const core::Value& result, bool defender);

// Whether a soldier template exists; entries without one are left out.
using SoldierKnown = std::function<bool(double tmplId)>;

// One soldier-loss entry per loss of a loss map, in key order: template
// tmplId (soldierTmplId only when tmplId is absent), amount deadAmount
// (negated when negate). Sorted for display.
std::vector<drop::Drop> lossEntries(const core::Value& lossMap, const SoldierKnown& known, bool negate);

// The drops list of an ex item (type, param, amount), sorted for display; a
// soldier entry whose template is unknown is left out.
std::vector<drop::Drop> dropEntries(const core::Table* exItem, const SoldierKnown& known = {},
                                    std::string_view key = "drops");

// Attachments of a report ("mailitem" or "tempmailitem" of mailId), split:
// soldier losses apart from rewards, both sorted.
struct Attachments {
  std::vector<drop::Drop> rewards, losses;
};
Attachments reportAttachments(const playerdata::PlayerDataMirror& data, std::string_view table, double mailId,
                              const SoldierKnown& known);

// The battles of a combined report: its "maildetail" records, newest first,
// equal times by id (the larger first), so the order is fixed.
std::vector<core::Value> reportBattles(const playerdata::PlayerDataMirror& data, std::string_view exTag);

// The age text of a report: "刚刚" up to 60 s, else "{1}前" with the age in
// days, hours and minutes.
std::string ageText(double ageSeconds);

}  // namespace mail
