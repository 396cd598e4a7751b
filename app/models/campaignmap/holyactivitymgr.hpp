#pragma once
// The holy-city activity manager ("campaignmap.holyactivitymgr"): keeps the
// player's score and rank as the server pushes them and passes each push to
// the open battle scenes, fetches the current ranking, and reads the
// season's reward tiers. The reward tables are read afresh on every call.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/managerbase.hpp"

namespace campaignmap {

// A battle scene that shows the holy standing: told after every push.
class HolyStandingView {
 public:
  virtual ~HolyStandingView() = default;
  virtual void onUpdateHoly() = 0;
};

class HolyActiviryMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "campaignmap.holyactivitymgr";
  static constexpr const char* kConfigFile = "config/war/warholyconfig";
  static constexpr const char* kRankFolder = "config/war/warholyrank/";
  // The scenes told of a push, in this order, each only as a direct child
  // of the running scene.
  static constexpr const char* kFieldBattleView = "war.warbattle.uiwarbattle";
  static constexpr const char* kBeforeBattleView = "war.uiwarbattlebefore";

  HolyActiviryMgr(app::MyApp& app, std::string key);
  ~HolyActiviryMgr() override;
  // Takes the standing push straight from the connection.
  void init() override;

  // The game's files unless a test gives a folder.
  app::FileReader fileReader;

  struct Standing {
    double score = 0;
    double rank = 0;
  };
  // The last pushed standing; none before the first push.
  const std::optional<Standing>& standing() const { return standing_; }

  struct RewardList {
    std::vector<std::vector<core::Value>> tiers;      // tier list i: the i-th tier of each group, in visit order
    std::vector<double> cityNums;                     // the visited entries' city numbers, ascending
    std::vector<std::pair<double, double>> brackets;  // bracket i: fromrank and torank
    double lastStart = 0;                             // where the last bracket starts
  };
  // Nothing without a season or a reward row for its map and war level.
  std::optional<RewardList> GetRewardList();

  // The rank to show: a number, a text ("20+"), or none; and the score (0
  // when there is nothing to show).
  using ShownRank = std::variant<std::monostate, double, std::string>;
  std::pair<ShownRank, double> GetPlayerRank();

  // Asks for the ranking (waited). On success the reply's list replaces the
  // kept one and the callback gets the kept list itself; an error text is
  // shown as an error toast and changes nothing.
  using RankCallback = std::function<void(const core::Ref<core::Table>&)>;
  void ReqCurrentRank(RankCallback callback = {});
  // Entries {playerId, name, score, rank} in the order received.
  const core::Ref<core::Table>& GetRankList() const { return rankList_; }

  std::string_view typeName() const override { return "HolyActiviryMgr"; }
  CORE_BOUND_MEMBERS(HolyActiviryMgr, ManagerBase)

 private:
  void onStandingPush(const native::QelNetMsg& msg);
  void onRankReply(const native::QelNetMsg& msg, const RankCallback& callback);

  std::optional<Standing> standing_;
  core::Ref<core::Table> rankList_ = core::Table::make();
  std::shared_ptr<HolyActiviryMgr*> self_ = std::make_shared<HolyActiviryMgr*>(this);
};

void registerHolyActiviryMgr();

}  // namespace campaignmap
