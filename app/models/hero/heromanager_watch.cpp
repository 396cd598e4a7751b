// The level-up watch: a rise of the lord opens the lord's view at once; a
// rise of heroes is queued and announced when neither a battle nor the
// lord's view stands in the way.

#include <string>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/hero/herolog.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "packages/mvc/myapp.hpp"

namespace hero {

// Both listeners hold alive_ only weakly, so a change that arrives after the manager has let go of
// it returns before touching this.
void HeroManager::startWatch() {
  std::weak_ptr<bool> alive = alive_;
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"hero", "player"},
                                        [this, alive](const core::Value&, const core::Value&) {
                                          if (alive.lock()) checkUpgrade();
                                        });
  // With no levels recorded yet, this first pass only stores them and announces nothing; later
  // passes compare against what it stored.
  checkUpgrade();
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"playerReset"},
                                        [this, alive](const core::Value&, const core::Value&) {
                                          if (!alive.lock()) return;
                                          // All three are dropped before the check runs, so the
                                          // levels found after a reset become a new starting
                                          // point. Without this, going from a lord of level 10 to
                                          // another player's lord of level 30 would count as a
                                          // rise.
                                          heroLevelData.reset();
                                          upgradeHeroData.clear();
                                          oldLevel.reset();
                                          checkUpgrade();
                                        });
}

void HeroManager::checkUpgrade() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  bool lordRose = false;
  if (core::Ref<core::HostObject> lord = data.GetPlayerDataOne("player")) {
    const double level = lord->member("level").numberOr(0);
    if (oldLevel && level > *oldLevel) {
      kLog.printInfo("have player haveUpgrade level");
      lordRose = true;
      // Must run before oldLevel is overwritten below, because the view is given *oldLevel: on a
      // rise from 7 to 8 it receives 7.
      TriggerPlayerUpgrade();
    }
    oldLevel = level;
  }

  // Taken before the map is created, since emplace makes heroLevelData non-empty and the loop
  // still has to know that this is the first pass.
  const bool firstRun = !heroLevelData;
  if (firstRun) heroLevelData.emplace();
  bool heroRose = false;
  for (const auto& [id, h] : records("hero")) {
    const double level = numberOf(h, "level");
    auto it = heroLevelData->find(id);
    // A hero not yet in the map is recorded without being queued, so one that joins later at level
    // 5 is not announced until it passes 5.
    if (!firstRun && it != heroLevelData->end() && level > it->second) {
      upgradeHeroData.push_back(id);
      heroRose = true;
    }
    (*heroLevelData)[id] = level;
  }

  // Spelled only for a debug log: every push of hero rows runs this.
  if (kLog.enabled(core::LogLevel::Debug)) {
    std::string seen;
    for (const auto& [id, level] : *heroLevelData)
      seen += " " + core::formatNumber(id) + "=" + core::formatNumber(level);
    std::string queued;
    for (double id : upgradeHeroData) queued += " " + core::formatNumber(id);
    kLog.debug("hero levels:%s; waiting:%s", seen.c_str(), queued.c_str());
  }

  // When the lord rose too, the heroes wait for the done callback of the lord's view. During a
  // battle the ids stay queued until a later call of TriggerHeroUpgrade.
  if (heroRose && !lordRose && !app::ViewUtil::FindSceneView(kCombatScene)) TriggerHeroUpgrade();
}

void HeroManager::TriggerPlayerUpgrade() {
  if (!oldLevel) return;
  // Raised before the view opens, so that TriggerHeroUpgrade leaves the queue alone until done or
  // a failed open lowers it again.
  playerUpgradeViewOpening = true;
  std::weak_ptr<bool> alive = alive_;
  core::Ref<core::Callable> done = core::function([this, alive](core::Args) {
    if (!alive.lock()) return;
    playerUpgradeViewOpening = false;
    TriggerHeroUpgrade();
  });
  const core::Value argv[] = {core::Value(*oldLevel), core::Value(), core::Value(done)};
  if (!app::sceneViews().open(kOwnerUpgradeView, core::Args(argv, 3))) {
    // Nothing could show: do not hold the heroes back for a view that never closes.
    playerUpgradeViewOpening = false;
  }
}

void HeroManager::TriggerHeroUpgrade() {
  if (playerUpgradeViewOpening || upgradeHeroData.empty()) return;
  auto ids = core::Table::make();
  for (double id : upgradeHeroData) ids->push(core::Value(id));
  // The ids are already copied into the table, and emptying the queue before the view opens keeps
  // a nested call from announcing them twice.
  upgradeHeroData.clear();
  const core::Value argv[] = {core::Value(ids)};
  app::sceneViews().open(kHeroUpgradeView, core::Args(argv, 1));
}

}  // namespace hero
