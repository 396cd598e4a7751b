#pragma once
// The liveness manager ("liveness.livenessmgr"): the liveness the bars
// show and the six tables the liveness pages read. Each table is read on
// first use and kept for the life of the app (game content, the same for
// every player); the player's liveness lives only in the mirror.

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace liveness {

// (value, maximum): the maximum is the largest threshold from 0; the value
// the larger of the two liveness fields, capped, 0 without a record.
std::pair<double, double> livenessValue(std::optional<std::pair<double, double>> record,
                                        const std::vector<double>& thresholds);
// With the hours of the day (today's midnight given): the latest bonus time
// at or before now, and the next one after now; 0 without hours.
double forceBonusTime(double now, double midnight, const std::vector<double>& hours);
double forceNextBonusTime(double now, double midnight, const std::vector<double>& hours);

class LivenessMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "liveness.livenessmgr";
  static constexpr const char* kThresholds = "config/liveness/liveness";
  static constexpr const char* kChests = "config/liveness/livebonus";
  static constexpr const char* kChestDrops = "config/liveness/livebonusdrop";
  static constexpr const char* kActivities = "config/liveness/liveactivity";
  static constexpr const char* kForceTiers = "config/war/forcebonusdrop";
  static constexpr const char* kForceHours = "config/war/forcebonustime";

  struct Options {
    app::FileReader reader;  // the game's files when empty
  };

  LivenessMgr(app::MyApp& app, std::string key);
  LivenessMgr(app::MyApp& app, std::string key, Options options);
  std::string_view typeName() const override { return "LivenessMgr"; }

  // Nothing: the tables wait for their first use.
  void init() override {}

  std::pair<double, double> GetLivenessValue();
  // The threshold list (a table 1..n), empty when unreadable.
  core::Value GetLivenessTmpls();
  // The chest of that index, or the whole chest list.
  core::Value GetLiveBonusTmpls(std::optional<double> index = std::nullopt);
  // The drop row of that id (a later row of one id stands), or nothing.
  core::Value GetLiveBonusDropList(double dropId);
  // A fresh list of the activities from index 1 to the first hole.
  core::Ref<core::Table> GetLiveActivityList();
  // The activity of that index; nothing (and an error line) without one.
  core::Value GetLiveActivityTmpls(double index);
  // Without a force, the tiers highest force first (a list); with one, the
  // tier of the largest force at most it (the first on a tie), or nothing.
  core::Value GetForceBonusDropTmpl(std::optional<double> force = std::nullopt);
  double GetForceBonusTime();
  double GetForceNextBonusTime();

  // By name: liveness's member table (livenessmgr_binding.cpp).
  CORE_BOUND_MEMBERS(LivenessMgr, ManagerBase)

 private:
  const core::Value& table(const char* name, core::Value& slot);
  const std::vector<double>& hours();

  Options options_;
  core::Value thresholds_, chests_, chestDropsFile_, activities_, forceFile_, hoursFile_;
  std::optional<std::map<double, core::Value>> chestDrops_;
  std::optional<std::vector<core::Value>> forceTiers_;
  std::optional<std::vector<double>> hours_;
};

void registerLivenessMgr();

}  // namespace liveness
