/*
 * Prepares one battle field from the page's settings. init creates the field and must run before
 * the map and army operations, which use it unchecked. Each of those builds its objects
 * completely, hands them to the field and then notifies the settings panel; an error raised on the
 * way skips both later steps.
 */
#include "app/models/editor/combatsimulator.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>

#include <malloc.h>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/control/combatmapmanager.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/gametemplates.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {
namespace {

void notifyChange() {
  app::NotifyDispatch::DispatchNotification(core::Value(app::NOTIFY_TAG::EDITOR_SIMULATOR_CONFIG_CHANGE));
}

// Returns a view into the caller's text, which must outlive it. The casts are needed because
// isspace is undefined for negative char values, which bytes above 127 can be.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

void CombatSimulator::init() {
  combat::FieldSettings settings;
  settings.editor = true;
  m_tField = std::make_unique<combat::CombatField>(true, false, settings);
  m_tField->m_fMaxTime = 300;
  m_tField->m_protect = 0;
  m_tField->SetTemplates(combat::gameTemplates(getApp()));
  // The three readings are replaceable function objects, set here to the real sources. Processor
  // ticks become seconds and allocated bytes become kilobytes, so 2048 bytes read as 2.
  cpuClock = [] { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
  memoryInUse = [] { return static_cast<double>(mallinfo2().uordblks) / 1024.0; };
  nowSeconds = [] { return static_cast<double>(std::time(nullptr)); };
}

void CombatSimulator::SetMap() {
  const double mapId = m_nMapID.isNumber() ? m_nMapID.asNumber() : 0;
  const core::Value record = getApp().manager<combat::CombatMapManager>()->GetMapTemplate(mapId);
  if (record.isTable()) {
    // The whole-number check applies only once a record is found. An id without one just notifies,
    // while a fractional or out-of-range id that has a record raises before the field or the panel
    // hears of it.
    const std::optional<int> id = core::wholeIn<int>(mapId, {0, 2147483647});
    if (!id) core::raise("battle map id " + core::toDisplayText(m_nMapID) + " is not a whole number");
    m_tField->SetMap(std::make_shared<combat::CombatMap>(*id, record));
  }
  notifyChange();
}

// The text "300001, 300002" gives two teams in that order. A trailing comma leaves an empty last
// piece and raises, as does an empty text, so a returned army has at least one team.
std::shared_ptr<combat::CombatArmy> CombatSimulator::army(const std::string& text, const char* side) {
  auto& teams = *getApp().manager<combatteam::CombatTeamMgr>();
  std::vector<std::shared_ptr<combat::CombatTeam>> list;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece =
        trimmed(std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    const std::string named = std::string(side) + " army piece \"" + std::string(piece) + "\"";
    double id = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    // The number must fill the whole piece, so "12x" is refused although its start parses. The
    // finite check is needed because from_chars also accepts "inf" and "nan".
    if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size() || !std::isfinite(id))
      core::raise(named + " is not a team record id");
    const core::Value info = teams.GetTeamInfoByTmpl(core::Value(id));
    // The second lookup only chooses the message: a record that exists but gives no team is told
    // apart from an id without a record.
    if (!info.isTable())
      core::raise(named + (teams.GetTeamTemplate(id).isTable() ? " gives no battle team (no hero or no soldier stack)"
                                                               : " names no team record"));
    list.push_back(combat::CombatTeam::create(info, m_tField->GetLogFunc()));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return std::make_shared<combat::CombatArmy>(std::move(list));
}

// Both armies are built before the field gets either, so an error in the defending text cannot
// leave new attackers facing the old defenders.
void CombatSimulator::SetArmy() {
  auto atk = army(m_sAtkArmy, "attacking");
  auto def = army(m_sDefArmy, "defending");
  m_tField->SetAtkArmy(std::move(atk));
  m_tField->SetDefArmy(std::move(def));
  notifyChange();
}

// Wraps each record's team in an army of its own and, like SetArmy, finishes both sides before
// handing them over.
void CombatSimulator::SetRandomArmy(const core::Value& atkRecord, const core::Value& defRecord) {
  auto& teams = *getApp().manager<combatteam::CombatTeamMgr>();
  auto one = [&](const core::Value& record) {
    const core::Value info = teams.CreateTestTeam(record);
    if (!info.isTable()) core::raise("the test team record gives no team");
    return std::make_shared<combat::CombatArmy>(
        std::vector<std::shared_ptr<combat::CombatTeam>>{combat::CombatTeam::create(info, m_tField->GetLogFunc())});
  };
  auto atk = one(atkRecord);
  auto def = one(defRecord);
  m_tField->SetAtkArmy(std::move(atk));
  m_tField->SetDefArmy(std::move(def));
  notifyChange();
}

// Tests the pointer first, so asking before init answers false.
bool CombatSimulator::IsFieldValid() const { return m_tField && m_tField->CheckValid(); }

void registerCombatSimulator() { app::registerManager<CombatSimulator>(CombatSimulator::kKey); }

}  // namespace editor
