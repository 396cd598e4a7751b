// The war-map manager's creation, its map listeners, the road state kept
// from the "warpathbreak" rows, and the helpers the other files share.

#include "app/models/campaignmap/campaignmapmgr.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/music.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {
namespace {

// The tutorial chain's link to the queued country level changes, over the
// running app's war-map manager.
class AppCountryUpgrades final : public app::CountryUpgrades {
 public:
  // Gives null while no app is running or no war-map manager is at hand, so the tutorial chain may
  // ask at any time.
  core::Ref<core::HostObject> popWarCountryUpgrade() override {
    if (!app::AppStatic) return nullptr;
    core::Ref<CampaignMapMgr> m = app::AppStatic->managerIfAny<CampaignMapMgr>();
    return m ? m->PopWarCountryUpgrade() : nullptr;
  }
};
AppCountryUpgrades appCountryUpgrades;

const core::LogDomain kLog("campaignmap");

}  // namespace

CampaignMapMgr::CampaignMapMgr(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {
  app::installService<app::CountryUpgrades>(appCountryUpgrades);
}

CampaignMapMgr::~CampaignMapMgr() { *alive_ = false; }

void CampaignMapMgr::init() {
  (void)tutorial();
  // Made now, so that its plots are ready when the war map asks.
  (void)getApp().managerIfAny<plot::PlotMgr>();
  loadMapConfig();
  // The listeners are tied to no node, so they hold a weak pointer to alive_. Once the manager is
  // gone the lock fails and this is not touched.
  std::weak_ptr<bool> alive = alive_;
  // Binds a set of tags to one member step. The step gets none of the changed values and reads the
  // current data itself.
  auto listen = [this, alive](app::ViewUtil::PlayerDataTags tags, void (CampaignMapMgr::*step)()) {
    app::ViewUtil::ListenPlayerDataChange(nullptr, std::move(tags),
                                          [this, alive, step](const core::Value&, const core::Value&) {
                                            if (alive.lock()) (this->*step)();
                                          });
  };
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"wartime"}, [this, alive](const core::Value&, const core::Value&) {
    if (!alive.lock()) return;
    // The map configuration is reloaded before the roads are rebuilt, the same order as in
    // onPlayerReset.
    loadMapConfig();
    _updatePathBreak();
  });
  listen({"playerReset"}, &CampaignMapMgr::onPlayerReset);
  listen({"dsplayerinfo"}, &CampaignMapMgr::_triggerUnderAttack);
  // Standing roadblocks close their roads from the start, not only after
  // the first change of the rows.
  _updatePathBreak();
  listen({"warpathbreak"}, &CampaignMapMgr::_updatePathBreak);
  registerPushes();
  listen({"wararmy", "team", "warguidearmy"}, &CampaignMapMgr::_updateTeamStatus);
  // Run once by hand for the country data already present; the listener below covers later
  // changes.
  _checkWarCountryLv();
  listen({"warcountry"}, &CampaignMapMgr::_checkWarCountryLv);
  listen({"warpathbreakarmy"}, &CampaignMapMgr::onPathBreakArmyChange);
  initCityInBattle();
  registerTeamDrop();
  // onPlayerReset leaves cityInBattleStack alone, so this second listener on the same tag drops
  // it.
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"playerReset"},
                                        [this, alive](const core::Value&, const core::Value&) {
                                          if (alive.lock()) cityInBattleStack.reset();
                                        });
}

void CampaignMapMgr::onPlayerReset() {
  currentMapId.reset();
  loadMapConfig();
  _updatePathBreak();
  teamStatus.clear();
  // The queued upgrades and the last known level go before _checkWarCountryLv runs, so the new
  // check does not start from the former player's values.
  _warCountryUpgradeInfo.clear();
  _lastWarCountryLv.reset();
  _checkWarCountryLv();
}

guide::GuideWarMgr& CampaignMapMgr::tutorial() { return *getApp().manager<guide::GuideWarMgr>(); }

bool CampaignMapMgr::inTutorial() { return tutorial().isGuide; }

double CampaignMapMgr::realCity(double cityId) { return tutorial().realCity(cityId); }

double CampaignMapMgr::now() const { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

core::Ref<core::HostObject> CampaignMapMgr::wartime() {
  return getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("wartime");
}

// Rebuilds the closed roads in two passes: the rows first give the set of opened keys, then each
// template whose key is not in it closes its road in both directions. With tmplKey 12 and
// rvTmplKey 21, a row for 12 with newOpen 0 keeps both keys out of m_pathBreakMap; with no row
// both are in it.
void CampaignMapMgr::_updatePathBreak() {
  std::set<std::int64_t> open;
  core::Ref<core::Table> rows = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("warpathbreak");
  rows->forEach([&](const core::Value&, const core::Value& row) {
    if (!row.isHost()) return;
    const std::optional<std::int64_t> key = core::wholeIn<std::int64_t>(row.asHost().member("pathKey"));
    if (!key) return;
    if (row.asHost().member("newOpen").numberOr(0) == 1) {
      // The rows are read again on each change, so a road still waiting in the queue would
      // otherwise be added twice. A newly opened road is not put in open and stays closed in this
      // rebuild.
      if (_pathBreakOpeningMap.count(*key)) return;
      kLog.info("new pathbreak %lld open", static_cast<long long>(*key));
      newOpenPathBreakAry.push_back(row);
      _pathBreakOpeningMap[*key] = row;
    } else {
      open.insert(*key);
    }
  });
  // Cleared before the template check, so without templates no road counts as closed.
  m_pathBreakMap.clear();
  const core::Value index = GetWarPathBreakTmpl();
  if (!index.isTable()) return;
  index.asTable().forEach([&](const core::Value&, const core::Value& t) {
    if (!t.isTable()) return;
    const auto key = core::wholeIn<std::int64_t>(t.asTable().get("tmplKey"));
    const auto rv = core::wholeIn<std::int64_t>(t.asTable().get("rvTmplKey"));
    if (!key || !rv || open.count(*key)) return;
    m_pathBreakMap[*key] = t;
    m_pathBreakMap[*rv] = t;
  });
}

core::Value CampaignMapMgr::_pathBreakOpeningFront() const {
  return newOpenPathBreakAry.empty() ? core::Value() : newOpenPathBreakAry.front();
}

// Removes the front road from the queue and its key from the guard map together. If the key
// stayed, _updatePathBreak would never queue that road again.
void CampaignMapMgr::_pathBreakOpeningPop() {
  if (newOpenPathBreakAry.empty()) return;
  // Copied before pop_front, which destroys the element the key is read from.
  const core::Value row = newOpenPathBreakAry.front();
  newOpenPathBreakAry.pop_front();
  if (row.isHost())
    if (auto key = core::wholeIn<std::int64_t>(row.asHost().member("pathKey"))) _pathBreakOpeningMap.erase(*key);
}

void CampaignMapMgr::_triggerUnderAttack() {
  const core::Ref<core::HostObject> info = playerdata::myCountry(*getApp().manager<playerdata::PlayerDataMgr>()).info;
  if (!info) return;
  const double count = info->member("underAttack").numberOr(0);
  // Only a rise gives the warning: going from 0 to 2 shows the toast and plays the sound, 2 to 1
  // is silent, and 1 to 2 warns again. Toasts and music are checked separately, so either works
  // without the other.
  if (count > _underAttack) {
    if (app::hasService<app::Toasts>()) app::toasts().show(app::Localization::GetDescText(kUnderAttackText), false);
    if (app::hasService<app::Music>()) app::music().playEffect(kUnderAttackSound);
  }
  _underAttack = count;
}

// Ties the warning to a node, or detaches it when given null. Each node gets its own flag in
// bound, which its Cleanup handler sets to false so that its listener stops acting.
void CampaignMapMgr::SetUnderAttackWarning(engine::Node* node) {
  _nodeUnderAttackWarning = core::Ref<engine::Node>(node);
  warningAlive_ = nullptr;
  if (!node) return;
  auto bound = std::make_shared<bool>(true);
  warningAlive_ = bound;
  std::weak_ptr<bool> alive = alive_;
  node->addHandler(engine::Node::Event::Cleanup, [this, alive, bound] {
    *bound = false;
    // Compares flags so that the late cleanup of an earlier node does not clear a newer one set
    // since.
    if (alive.lock() && warningAlive_ == bound) _nodeUnderAttackWarning = nullptr;
  });
  app::ViewUtil::ListenPlayerDataChange(node, {"dsplayerinfo"},
                                        [this, alive, bound](const core::Value&, const core::Value&) {
                                          if (alive.lock() && *bound) updateUnderAttackWarning();
                                        });
  // Shows the present state at once rather than waiting for the next "dsplayerinfo" change.
  updateUnderAttackWarning();
}

void CampaignMapMgr::updateUnderAttackWarning() {
  if (!_nodeUnderAttackWarning) return;
  // Refreshes _underAttack before it is read, so the result does not depend on which
  // "dsplayerinfo" listener runs first. A second call with the same count raises no second toast.
  _triggerUnderAttack();
  if (_underAttack > 0)
    app::PortraitUtil::SetSkeletonAnima(_nodeUnderAttackWarning.get(), std::string(kUnderAttackAnima));
  else
    app::PortraitUtil::SetSkeletonAnima(_nodeUnderAttackWarning.get(), std::nullopt);
}

void registerCampaignMapMgr() {
  app::registerManager<CampaignMapMgr>(CampaignMapMgr::kKey);
  // Installed here as well as in the constructor, so the service exists before a manager is made
  // and answers null until then.
  app::installService<app::CountryUpgrades>(appCountryUpgrades);
}

}  // namespace campaignmap
