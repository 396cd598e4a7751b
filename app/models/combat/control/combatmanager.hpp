#pragma once
// The battle control ("combat.combatmanager"): runs a battle the server
// checks, from the start request to the moment the player leaves it. The
// start message builds the field, its map, the enemy army and the seed and
// opens a prepare view by name (a start whose map or every enemy team has
// no record is refused: nothing could be shown); the chosen teams go up in Combat_TeamInfo;
// every round sends Combat_RoundStart and its result is compared with the
// server's Combat_RoundEnd; Combat_End carries the losses up and brings the
// reward back. Replays build fields from their records and pushed war
// battles wait per war city.
//
// Neighbours are reached by key (login, hero, soldier, battle teams, world
// map); a missing one leaves its step out.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/combat/control/roundcheck.hpp"
#include "app/models/combat/control/watchcache.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/fieldview.hpp"
#include "core/bound.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/managerbase.hpp"

namespace app {
class ViewBase;
}

namespace worldmap {
struct MapDescription;
}

namespace combat {

class CombatManager final : public app::ManagerBase, public FieldControl {
 public:
  static constexpr const char* kKey = "combat.combatmanager";
  static constexpr const char* kSinglePrepare = "combat.uisingleprepare";
  static constexpr const char* kMultiPrepare = "combat.uimultiprepare";
  static constexpr const char* kContrastView = "combat.uicontraststrong";
  static constexpr const char* kCombatScene = "combat.combatscene";
  static constexpr const char* kMapScene = "worldmap.mapscene";
  static constexpr const char* kDoor = "base.trans.transdoor";
  static constexpr const char* kNoField = "no combat field!!!!";

  using TeamList = std::vector<core::Value>;
  using Done = std::function<void(bool)>;

  CombatManager(app::MyApp& app, std::string key);
  ~CombatManager() override;
  void init() override;

  // Starting.
  void DoStartCombat(int number, const std::vector<core::Value>& values, core::Value callback);
  void OnCombatStart(native::QelNetMsg& m);
  void PumpCombatListener(const std::vector<core::Value>& costs);
  // A TeamInfo without a heroInfo is refused before anything is sent.
  void CombatSetAtkArmy(const TeamList& teams, Done done);

  // What the synchronised field asks.
  void RoundStart(const std::vector<int>& atkSlots) override;
  void CombatEnd() override;
  void BattleEnd() override { BattleEnd(core::Value()); }
  void CombatResult() override;
  void BattleEnd(core::Value callback);
  void OnCombatRoundEnd(native::QelNetMsg& m);
  void OnCombatEnd(native::QelNetMsg& m);

  // Caches for the views.
  void CacheBattleTeam(TeamList own, TeamList enemy);
  std::optional<std::pair<TeamList, TeamList>> GetCachedBattleTeam() const;
  void CacheBattleBuilding(core::Value building) { s_building = std::move(building); }
  core::Value GetCachedBattleBuilding() const { return s_building; }

  // The level table "config/playerlevelmonster/<id>".
  void ApplyPlayerLvMonster(core::Value& teamInfo, double tmplId, double level);
  double PlayerLvMonsterHeroLv(double tmplId, double level);

  // Replays and pushed war battles. A replay field does not gather and is
  // animated; the developer tools ask otherwise.
  struct CameraField {
    bool gather = false;
    bool animate = true;
  };
  std::shared_ptr<CombatField> BuildFieldFromCamera(const core::Value& record) {
    return BuildFieldFromCamera(record, CameraField{});
  }
  std::shared_ptr<CombatField> BuildFieldFromCamera(const core::Value& record, CameraField how);
  void PlayCombatCamera(const core::Value& record);
  // Plays the record's replay and runs then() when it ends. False when it
  // did not play: an error on the way (reported) or no field made.
  bool PlayReplayThen(const core::Value& record, std::function<void()> then);
  WatchCache& watchCache() { return watchCombatMap; }
  core::Ref<core::Table> PopWatchCombat(double cityId) { return watchCombatMap.PopWatchCombat(cityId); }
  core::Ref<core::Table> PopWatchCombat(double cityId, double atk, double def) {
    return watchCombatMap.PopWatchCombat(cityId, atk, def);
  }
  bool IsWatchCombatExist(double cityId) const { return watchCombatMap.IsWatchCombatExist(cityId); }

  std::shared_ptr<CombatField> field;
  core::Value callback;
  // The pending-start guard: set while a prepare view is open.
  std::shared_ptr<CombatField> waitStartField;
  core::Value battleEndCallBack;

  // Round results of the current field.
  RoundCheck* roundCheck() { return m_roundCheck.get(); }

  // Seams the tests fill: the record source of new fields (the game's
  // managers when empty) and the world-map description of the player's
  // current map (the world-map manager's when empty).
  std::function<std::shared_ptr<FieldTemplates>()> templatesSource;
  std::function<std::shared_ptr<const worldmap::MapDescription>()> currentMapDescription;

  std::string_view typeName() const override { return "CombatManager"; }
  CORE_BOUND_MEMBERS(CombatManager, ManagerBase)

 private:
  std::shared_ptr<CombatField> newField(bool gather, bool animate = true);
  void setMapOf(CombatField& f, double mapId);
  // The win rules (the bits above the low 8) and the source (the low 8 bits)
  // of one packed number; one that is no whole number in int's range gives 0
  // and 0.
  static void setRulesAndSource(CombatField& f, double packed);
  void makeCurrent(std::shared_ptr<CombatField> f);
  // Sets the guard, which the view's cleanup clears.
  core::Ref<app::ViewBase> openPrepareView(const char* name, std::vector<core::Value> args);
  void reportBug(const std::string& text);
  std::optional<core::Value> levelEntry(double tmplId, double level);

  std::unique_ptr<RoundCheck> m_roundCheck;
  // Which open prepare view set the guard: its cleanup clears only its own.
  int m_guardToken = 0;
  WatchCache watchCombatMap;
  // Liveness of this manager for callbacks the views and messages keep.
  std::shared_ptr<CombatManager*> self_;

  static inline std::optional<std::pair<TeamList, TeamList>> s_teams;
  static inline core::Value s_building;
};

// Text of the Combat_TeamInfo fields of the teams, in the order they go
// up; nothing when a team has no heroInfo.
std::optional<std::vector<core::Value>> teamInfoFields(const std::vector<core::Value>& teams);
// Fields of Combat_End for the field (result, t, the team blocks).
std::vector<core::Value> battleEndFields(const CombatField& f);
// The client's round result of the field's two current teams and its log.
RoundResult clientRoundResult(CombatField& f);
// The server's reward push: playerExp, hero exp, protect, drops.
core::Value readReward(native::QelNetMsg& m);

void registerCombatManager();

}  // namespace combat
