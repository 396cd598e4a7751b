/*
 * Loads the lord level table, then follows the player's record by remembering the last level and
 * name it saw. A rise in level goes through PopCardView, which lets offerAfter choose an offer and
 * keeps it in popViewType until PopActivityTypeView manages to show it. The first record seen
 * after init or a player reset just fills the remembered values, so a login does not count as a
 * level-up or a rename.
 */
#include "app/models/player/playermgr.hpp"

#include <utility>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/player/logicglobaldef.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace player {
namespace {

const core::LogDomain kLog("player");

// The root scenes over which the offer may show.
constexpr const char* kRootScenes[] = {"campaignmap.mapscene", "city.uicity", "worldmap.mapscene"};

void report(int code) {
  if (app::Session* session = app::session()) session->gatherGameData(code, {});
}

}  // namespace

std::optional<int> offerAfter(double lastLevel, double level, bool monthCard, bool growthPlanBought,
                              std::optional<int> pending) {
  const double card = LogicGlobalDef::WarActivity_PopCardViewLevel;
  // Strict below and inclusive above: with the card level at 10, a rise from 9 to 12 crosses it
  // and one from 10 to 11 does not. A jump from 9 to 15 without a card gives the month card, as
  // this return comes before the growth levels are looked at.
  if (lastLevel < card && card <= level && !monthCard) return kOfferMonthCard;
  if (growthPlanBought) return pending;
  for (double at : LogicGlobalDef::WarActivity_PopGrowUpViewLevel())
    if (lastLevel < at && at <= level) pending = kOfferGrowthPlan;
  return pending;
}

PlayerMgr::PlayerMgr(app::MyApp& app, std::string key) : PlayerMgr(app, std::move(key), Options{}) {}

PlayerMgr::PlayerMgr(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)), options_(std::move(options)) {
  options_.reader = app::readerOr(std::move(options_.reader));
}

void PlayerMgr::init() {
  const core::Value file = app::readRecord(options_.reader, kLevelFile);
  // The level list sits under key 1 of the file's table. Without it levelTmpls stays nil,
  // GetLevelMaxExp gives nothing and topLevel gives 0.
  const core::Value first = file.isTable() ? file.asTable().get(core::Value(1)) : core::Value();
  if (first.isTable())
    levelTmpls = first;
  else
    kLog.error("the lord level table %s is missing or holds no list", kLevelFile);
  // The callbacks hold a weak pointer to alive_, which dies with the manager, so one that runs
  // later does nothing instead of using a dead this.
  std::weak_ptr<bool> alive = alive_;
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"player"}, [this, alive](const core::Value&, const core::Value&) {
    if (alive.lock()) onPlayerChange();
  });
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"playerReset"},
                                        [this, alive](const core::Value&, const core::Value&) {
                                          if (alive.lock()) onPlayerReset();
                                        });
}

std::optional<double> PlayerMgr::GetLevelMaxExp(double level) const {
  if (!levelTmpls.isTable()) return std::nullopt;
  const core::Value max = levelTmpls.asTable().get(core::Value(level));
  if (!max.isNumber()) return std::nullopt;
  return max.asNumber();
}

int PlayerMgr::topLevel() const {
  if (!levelTmpls.isTable()) return 0;
  return core::wholeOr<int>(static_cast<double>(levelTmpls.asTable().length()), 0);
}

void PlayerMgr::onPlayerChange() {
  auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> record = data ? data->GetPlayerDataOne("player") : nullptr;
  // A missing record leaves the remembered level and name alone.
  if (!record) return;
  const double level = app::numberField(core::Value(record), "level");
  const std::string name = app::textField(core::Value(record), "name");
  if (playerLv) {
    // A fall in level is just remembered, so climbing back over the same level counts as a new
    // rise.
    if (level > *playerLv) {
      PopCardView(*playerLv, level);
      report(login::SmTp::SmTp_LEVEL_UP);
    }
    if (!playerName || name != *playerName) report(login::SmTp::SmTp_CHANGE_NAME);
  }
  // Stored last, because the comparisons above need the previous level and name.
  playerLv = level;
  playerName = name;
}

void PlayerMgr::PopCardView(double lastLevel, double level) {
  auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  // The mere presence of a record in this table counts as bought.
  const bool bought = data && data->GetPlayerDataOne(kGrowthPlanTable);
  popViewType = offerAfter(lastLevel, level, app::haveMonthlyCard(), bought, popViewType);
}

core::Ref<app::ViewBase> PlayerMgr::PopActivityTypeView() {
  if (!popViewType) return nullptr;
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return nullptr;
  bool onRoot = false;
  for (const char* root : kRootScenes) onRoot = onRoot || app::ViewUtil::FindSceneView(root).has_value();
  if (!onRoot) return nullptr;
  if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kOfferView)) {
    kLog.info("%s is not in this build: the offer stays pending", kOfferView);
    return nullptr;
  }
  const core::Value args[] = {core::Value(core::Ref<core::HostObject>(scene)), core::Value(*popViewType)};
  core::Ref<app::ViewBase> view;
  // A view that could not be made leaves popViewType set, so a later call can try again.
  if (!core::guarded([&] { view = getApp().createView(kOfferView, core::Args(args, 2)); }) || !view) return nullptr;
  // A view that already attached itself to a parent while being created must not be added a second
  // time.
  if (!view->getParent()) scene->addChild(view);
  popViewType.reset();
  return view;
}

void registerPlayerMgr() { app::registerManager<PlayerMgr>(PlayerMgr::kKey); }

}  // namespace player
