#pragma once
// The alliance model ("alliance.alliancemanager"): the level and rank
// tables, titles and rights, the member order, the text check, the limits
// and refund rate of peer loans, the devote reward tiers, the news dots
// with their two saved marks, and the requests that fetch all alliances,
// one alliance's members and the join requests. The alliances themselves
// live in the player-data mirror.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/alliance/alliancerules.hpp"
#include "core/bound.hpp"
#include "core/host.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace alliance {

namespace LogicGlobalDef {
// Percent added to a loan's sum when it is repaid.
inline constexpr double Country_BorrowDown = 10;
// The most borrowers one lender's investment tab counts against.
inline constexpr double Country_BorrowTotleLend = 5;
// The bag item a red packet is handed out from ("config/item/4001").
inline constexpr double Country_RedItemTmplId = 4001;
}  // namespace LogicGlobalDef

using Record = core::Ref<core::HostObject>;
using Records = std::vector<Record>;

class AllianceManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "alliance.alliancemanager";
  static constexpr const char* kLevelFile = "config/guild/guild";
  static constexpr const char* kRankFile = "config/guild/authority";
  static constexpr const char* kDevoteFolder = "config/guild/devotereward/";
  static constexpr double CREATE_PRICE = 100;
  static constexpr double NAME_CHANGE_PRICE = 100;
  static constexpr const char* DOTCHANGE = "allianDotChange";
  static constexpr const char* kWatchCommunicate = "guildWatchCommunicate";
  static constexpr const char* kWatchApplyTime = "guildWatchApplyTime";
  static constexpr const char* kUnknownTitle = "未知职位";
  static constexpr const char* kLeaderTitle = "盟主";
  static constexpr double kAllRequestGap = 30;
  static constexpr double kTokenMargin = 30;

  // The right tags.
  struct Authority {
    static constexpr const char* Mail = "Mail";
    static constexpr const char* Apply = "Apply";
    static constexpr const char* Note = "Note";
    static constexpr const char* Kick = "Kick";
    static constexpr const char* Updown = "UpDown";
    static constexpr const char* Change = "Change";
    static constexpr const char* Invite = "Invite";
  };

  struct Options {
    app::FileReader reader;  // the game's files when empty
  };

  // A devote tier and the worst position it covers (none: open-ended).
  struct Tier {
    core::Value tier;
    std::optional<double> maxRank;
  };

  AllianceManager(app::MyApp& app, std::string key);
  AllianceManager(app::MyApp& app, std::string key, Options options);

  void init() override;

  core::Value GetGuildTmpl(double level) const;
  double GetMaxMember(double level) const;
  double GetMaxExp(double level) const;
  // The rank table's row (the member popup reads it), or nothing.
  core::Value rankRow(double authority) const;
  const core::Value& levelTable() const { return levels_; }
  const core::Value& rankTable() const { return ranks_; }

  std::string GetTitle(const core::Value& member) const;
  bool HaveAuthority(const core::Value& member, std::string_view tag) const;

  // The player's own member record and alliance record, or null.
  Record ownMember() const;
  Record ownGuild() const;
  // A member record by player id, or null.
  Record memberOf(double playerId) const;

  // A new list of the alliance's members in member order.
  Records GetMemberDataByDevote(double guildId) const;

  using MembersCallback = std::function<void(const Records&)>;
  void ReqAllianceMemberData(double guildId, MembersCallback callback);
  void ReqAllianceApplyData(double guildId, MembersCallback callback);
  void ReqAllAllianceData(std::function<void()> callback);
  void haveAllianceToJoin(std::function<void(bool)> callback);
  void haveFreeCreate(std::function<void(bool, double)> callback);
  std::optional<double> lastAllianceAll() const { return lastAllianceAll_; }

  // The prepared tier list of a level (largest rank first, each with
  // maxRank but the first), the manager's own list; nothing when the file
  // is missing.
  core::Value GetDevoteRewardTmpl(double level);
  // The tier covering a position, or none.
  std::optional<Tier> GetDevoteRewardTmpl(double level, double position);

  static std::string CheckInput(std::string_view text, const InputRules& rules) { return checkInput(text, rules); }
  static double GetLoanIncrement(double amount) { return loanIncrement(amount); }
  // The smallest and largest loan amount of a currency.
  std::pair<double, double> GetLoanLimit(double currency);
  double GetRefundRate(double currency, double amount);

  bool IsHaveNewCommunicate() const;
  void WatchNewCommunicate();
  bool IsHaveDevoteReward() const;
  bool IsHaveApply() const;
  void WatchApply();
  bool IsHaveNews() const;

  std::string_view typeName() const override { return "AllianceManager"; }
  // The members data may use: alliancemanager_binding.cpp.
  CORE_BOUND_MEMBERS(AllianceManager, ManagerBase)

 private:
  struct Producer {
    core::Value oreRow;
    double output;
  };
  // The buildings making a currency, by record id, with their ore rows.
  std::vector<Producer> producers(double currency) const;
  // The times of the six feed tables, in their fixed order; a help row
  // with the time its request lapses.
  struct FeedTime {
    double time;
    std::optional<double> endTime;
  };
  std::vector<FeedTime> feedTimes() const;

  app::FileReader reader_;
  core::Value levels_, ranks_;
  std::map<double, core::Value> devote_;
  std::optional<double> lastAllianceAll_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerAllianceManager();

}  // namespace alliance
