/*
 * Answers questions about the player's alliance: titles and rights, member and application lists,
 * donation rewards, loan limits and the news dots. Most answers are computed on demand from the
 * mirrored player records and the tables read by init. The request methods send a message and,
 * once the reply arrives, read the mirror again instead of taking rows from the reply. Their
 * handlers hold a weak reference to alive_, since a reply can come after the manager is gone. The
 * dots compare record times with marks kept in the local settings, which the Watch methods move
 * forward.
 */
#include "app/models/alliance/alliancemanager.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance {
namespace {

constexpr core::LogDomain kLog("alliance");

using app::numberField;

playerdata::PlayerDataMgr& mirror(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

core::Ref<core::Table> filterOf(std::string_view field, const core::Value& value) {
  return core::Table::map({{core::Value(field), value}});
}

// The records of a tag, by record id.
Records rowsOf(const playerdata::PlayerDataMgr& data, std::string_view tag, const core::Table* filter = nullptr) {
  Records out;
  data.GetPlayerDataAll(tag, filter)->forEach([&](const core::Value&, const core::Value& row) {
    if (row.isHost()) out.push_back(row.hostRef());
  });
  // Sorting by id makes the result independent of the order in which the mirror visits its
  // records.
  std::sort(out.begin(), out.end(),
            [](const Record& a, const Record& b) { return numberField(a, "dataId") < numberField(b, "dataId"); });
  return out;
}

// The first field of a reply: its error text, "" when it carries none.
std::string replyError(core::Args a) {
  // Anything other than a network message, including a call without arguments, gives a null
  // pointer and counts as no error.
  auto* msg = !a.empty() && a[0].isHost() ? dynamic_cast<native::QelNetMsg*>(&a[0].asHost()) : nullptr;
  if (!msg || msg->remaining() == 0) return "";
  std::string err;
  // err keeps its empty value unless ReadString returns.
  core::guarded([&] { err = msg->ReadString(); });
  return err;
}

// Wraps a handler without a result as a callable value that answers nil.
core::Value replyHandler(std::function<void(core::Args)> f) {
  return core::Value(core::function([f = std::move(f)](core::Args a) {
    f(a);
    return core::Value();
  }));
}

// Rank rows may hold a function in place of a fixed title or list of rights; it is called with the
// member and the server time.
core::Value callRow(const core::Value& fn, const core::Value& member, double now) {
  const core::Value args[] = {member, core::Value(now)};
  return fn.asCallable().call(core::Args(args, 2));
}

}  // namespace

AllianceManager::AllianceManager(app::MyApp& app, std::string key) : AllianceManager(app, std::move(key), Options{}) {}

AllianceManager::AllianceManager(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)), reader_(app::readerOr(std::move(options.reader))) {}

void AllianceManager::init() {
  levels_ = app::Localization::DoApplyLanguageObject(app::keptTable(reader_, kLevelFile, levels_));
  ranks_ = app::Localization::DoApplyLanguageObject(app::keptTable(reader_, kRankFile, ranks_));
}

core::Value AllianceManager::GetGuildTmpl(double level) const {
  return levels_.isTable() ? levels_.asTable().get(level) : core::Value();
}

double AllianceManager::GetMaxMember(double level) const { return numberField(GetGuildTmpl(level), "member"); }

double AllianceManager::GetMaxExp(double level) const { return numberField(GetGuildTmpl(level), "exp"); }

core::Value AllianceManager::rankRow(double authority) const {
  return ranks_.isTable() ? ranks_.asTable().get(authority) : core::Value();
}

std::string AllianceManager::GetTitle(const core::Value& member) const {
  if (member.isNil()) return app::Localization::GetDescText(kUnknownTitle);
  const double authority = numberField(member, "authority");
  // Authority 0 is settled before the rank table is asked, so the leader has a title even when
  // that table did not load.
  if (authority == 0) return app::Localization::GetDescText(kLeaderTitle);
  const core::Value row = rankRow(authority);
  if (!row.isTable()) return app::Localization::GetDescText(kUnknownTitle);
  const core::Value title = app::recordField(row, "title");
  // A function's text is answered as it gives it: the table was translated at load.
  if (title.isCallable()) return core::toDisplayText(callRow(title, member, app::serverTime()));
  return core::toDisplayText(title);
}

bool AllianceManager::HaveAuthority(const core::Value& member, std::string_view tag) const {
  if (member.isNil()) return false;
  const double authority = numberField(member, "authority");
  // The leader holds every right without a list; for others a missing row or a value that is not a
  // list means no right.
  if (authority == 0) return true;
  const core::Value row = rankRow(authority);
  if (!row.isTable()) return false;
  core::Value rights = app::recordField(row, "authority");
  if (rights.isCallable()) rights = callRow(rights, member, app::serverTime());
  if (!rights.isTable()) return false;
  bool held = false;
  // forEach has no early exit here, so held keeps the first match through the remaining entries.
  rights.asTable().forEach([&](const core::Value&, const core::Value& v) { held = held || v == core::Value(tag); });
  return held;
}

Record AllianceManager::memberOf(double playerId) const {
  auto filter = filterOf("memPlayerId", core::Value(playerId));
  return mirror(getApp()).GetPlayerDataOne("guildmember", filter.get());
}

Record AllianceManager::ownMember() const {
  const playerdata::PlayerDataMgr& data = mirror(getApp());
  // Until the mirror has a numeric player id there is no own member, and the methods built on this
  // one answer as for a player without an alliance.
  if (!data.m_nPlayerID.isNumber()) return {};
  return memberOf(data.m_nPlayerID.asNumber());
}

Record AllianceManager::ownGuild() const {
  Record own = ownMember();
  if (!own) return {};
  // Goes by way of the member row: its guildId names the guild record, so without a member row
  // there is no guild.
  return mirror(getApp()).GetPlayerData("guild", numberField(own, "guildId"));
}

Records AllianceManager::GetMemberDataByDevote(double guildId) const {
  auto filter = filterOf("guildId", core::Value(guildId));
  Records members = rowsOf(mirror(getApp()), "guildmember", filter.get());
  // std::sort does not keep the id order of rowsOf among equals, so the final order rests on
  // memberBefore alone.
  std::sort(members.begin(), members.end(), [](const Record& a, const Record& b) {
    return memberBefore(memberKey(core::Value(a)), memberKey(core::Value(b)));
  });
  return members;
}

void AllianceManager::ReqAllianceMemberData(double guildId, MembersCallback callback) {
  std::weak_ptr<bool> alive = alive_;
  const core::Value fields[] = {core::Value(guildId)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_Request, fields, true,
                                             replyHandler([this, alive, guildId, callback](core::Args) {
                                               // The lifetime test comes first because the next
                                               // line uses this. An empty callback is allowed and
                                               // makes the request a mere refresh.
                                               if (alive.expired() || !callback) return;
                                               callback(GetMemberDataByDevote(guildId));
                                             }));
}

void AllianceManager::ReqAllianceApplyData(double guildId, MembersCallback callback) {
  std::weak_ptr<bool> alive = alive_;
  app::MessageDelegate::SendSimpleWaitingMsg(
      native::MSG_TAG::Guild_ApplyShow, {}, true, replyHandler([this, alive, guildId, callback](core::Args a) {
        if (alive.expired()) return;
        // An error is shown but does not end the handler: the callback still gets the applications
        // that the mirror holds.
        if (const std::string err = replyError(a); !err.empty())
          app::toasts().show(app::Localization::GetDescText(err), false);
        auto filter = filterOf("guildId", core::Value(guildId));
        Records applies = rowsOf(mirror(getApp()), "guildapply", filter.get());
        // The stable sort keeps id order among equal times: ids 1, 2, 3 with times 50, 40, 50 come
        // out as 2, 1, 3.
        std::stable_sort(applies.begin(), applies.end(), [](const Record& x, const Record& y) {
          return numberField(x, "time") < numberField(y, "time");
        });
        if (callback) callback(applies);
      }));
}

void AllianceManager::ReqAllAllianceData(std::function<void()> callback) {
  const double now = app::serverTime();
  // Within the gap the callback runs at once, before this method returns, and sees the mirror as
  // it stands. A call exactly kAllRequestGap after the last one still falls within the gap.
  if (lastAllianceAll_ && !(*lastAllianceAll_ + kAllRequestGap < now)) {
    if (callback) callback();
    return;
  }
  // Noted when sending and not on the reply, so several calls in a row cause one request even
  // while its answer is pending.
  lastAllianceAll_ = now;
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_All, {}, true, replyHandler([callback](core::Args) {
                                               if (callback) callback();
                                             }));
}

void AllianceManager::haveAllianceToJoin(std::function<void(bool)> callback) {
  std::weak_ptr<bool> alive = alive_;
  ReqAllAllianceData([this, alive, callback] {
    // ReqAllAllianceData does not check the manager's lifetime for its callback, so the check is
    // made here before this is used.
    if (alive.expired() || !callback) return;
    callback(mirror(getApp()).GetPlayerDataAmount("guild") > 0);
  });
}

void AllianceManager::haveFreeCreate(std::function<void(bool, double)> callback) {
  // Looks the row up afresh at each call, as it is used both before the request and after the
  // reply. It captures this, so the reply handler may call it only after its lifetime test.
  auto own = [this]() -> Record {
    const playerdata::PlayerDataMgr& data = mirror(getApp());
    auto filter = filterOf("memPlayerId", data.m_nPlayerID);
    return data.GetPlayerDataOne("guildfreecreate", filter.get());
  };
  Record right = own();
  // A token already held is used without a request only if it lies at least kTokenMargin ahead of
  // the server time; a nearer one is asked for again.
  if (right && !(numberField(right, "token") - kTokenMargin < app::serverTime())) {
    if (callback) callback(true, numberField(right, "token"));
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  const core::Value fields[] = {core::Value(0)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Guild_Request, fields, true,
                                             replyHandler([alive, own, callback](core::Args) {
                                               if (alive.expired() || !callback) return;
                                               // After the reply the row's presence alone decides;
                                               // the margin is not applied a second time.
                                               Record again = own();
                                               if (again)
                                                 callback(true, numberField(again, "token"));
                                               else
                                                 callback(false, 0);
                                             }));
}

core::Value AllianceManager::GetDevoteRewardTmpl(double level) {
  // Prepared lists are kept by level. A failed read is not kept, so the next call tries the file
  // again and logs again if it still fails.
  if (auto it = devote_.find(level); it != devote_.end()) return it->second;
  const core::Value read = app::readRecord(reader_, kDevoteFolder + core::toDisplayText(core::Value(level)));
  if (!read.isTable()) {
    kLog.printError("can't find guildLv %s devote reward template!!!", core::toDisplayText(core::Value(level)).c_str());
    return {};
  }
  std::vector<core::Value> tiers;
  read.asTable().forEach([&](const core::Value&, const core::Value& tier) {
    if (tier.isTable()) tiers.push_back(tier);
  });
  // Highest rank number first: the maxRank step below and the search by position both depend on
  // this order.
  std::stable_sort(tiers.begin(), tiers.end(), [](const core::Value& a, const core::Value& b) {
    return numberField(a, "rank") > numberField(b, "rank");
  });
  auto list = core::Table::make();
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    // Each tier ends just before the next one starts: ranks 1, 4 and 11 are sorted to 11, 4, 1, so
    // tier 4 gets maxRank 10 and tier 1 gets 3. The first in the list gets none here, as no tier
    // lies beyond it.
    if (i > 0) tiers[i].asTable().set("maxRank", numberField(tiers[i - 1], "rank") - 1);
    list->push(tiers[i]);
  }
  core::Value prepared(list);
  devote_[level] = prepared;
  return prepared;
}

std::optional<AllianceManager::Tier> AllianceManager::GetDevoteRewardTmpl(double level, double position) {
  const core::Value list = GetDevoteRewardTmpl(level);
  if (!list.isTable()) return std::nullopt;
  std::optional<Tier> found;
  list.asTable().forEach([&](const core::Value&, const core::Value& tier) {
    // The first tier in descending order that starts at or before the position is the one
    // containing it. With ranks 11, 4 and 1, position 5 finds tier 4 and position 12 finds tier
    // 11; position 0 finds nothing.
    if (found || !(numberField(tier, "rank") <= position)) return;
    found = Tier{tier, app::numberFieldIf(tier, "maxRank")};
  });
  return found;
}

std::vector<AllianceManager::Producer> AllianceManager::producers(double currency) const {
  city::CityMgr& city = *getApp().manager<city::CityMgr>();
  std::vector<Producer> out;
  // By record id, so that the last building visited (which sets the
  // refund's period) is the same every time.
  for (const Record& building : rowsOf(mirror(getApp()), "homebuilding")) {
    const core::Value tmpl = city.GetBuildingTmpl(numberField(building, "tmplId"));
    // Only buildings whose template param names the currency count; the type test below then keeps
    // OreIncrease buildings and those Ore buildings whose func is 0.
    if (!tmpl.isTable() || numberField(tmpl, "param") != currency) continue;
    const double type = numberField(tmpl, "type");
    if (!(type == city::CityMgr::OreIncrease || (type == city::CityMgr::Ore && numberField(tmpl, "func") == 0)))
      continue;
    const core::Value ore = city.GetOreTmpl(numberField(tmpl, "tmplId"));
    const core::Value row = ore.isTable() ? ore.asTable().get(numberField(building, "level")) : core::Value();
    // A row without a positive period makes nothing (and would divide by 0).
    if (!row.isTable() || !(numberField(row, "buildTime") > 0)) continue;
    // Scales one period to a day: 50 units every 3600 seconds make 86400 * 50 / 3600 = 1200.
    out.push_back({row, 86400 * numberField(row, "buildAmt") / numberField(row, "buildTime")});
  }
  return out;
}

std::pair<double, double> AllianceManager::GetLoanLimit(double currency) {
  double daily = 0;
  for (const Producer& p : producers(currency)) daily += p.output;
  kLog.printInfo("day currency %s build amt %s", core::toDisplayText(core::Value(currency)).c_str(),
                 core::toDisplayText(core::Value(daily)).c_str());
  // A twentieth and a tenth of a day's output: 10000 a day gives 500 and 1000 before specialFloor.
  const double lowest = specialFloor(std::floor(daily / 20));
  double highest = specialFloor(std::floor(daily / 10));
  const core::Value embassy = getApp().manager<city::CityMgr>()->GetEmbassyTmpl();
  // An embassy changes only the upper limit. borrowMax counts in thousandths of the daily output:
  // 300 turns 10000 into 3000, and values above 1000 are held at one day's output.
  if (embassy.isTable())
    highest = specialFloor(std::min(daily, std::floor(daily * numberField(embassy, "borrowMax") / 1000)));
  return {lowest, highest};
}

double AllianceManager::GetRefundRate(double currency, double amount) {
  std::vector<Producer> made = producers(currency);
  double total = 0;
  for (Producer& p : made) {
    // Rounded before summing, so that the producers' shares are parts of the same total and add up
    // to the whole sum.
    p.output = std::floor(p.output);
    total += p.output;
  }
  const double sum = amount * (100 + LogicGlobalDef::Country_BorrowDown) / 100;
  // The period starts at 1 so that the final division is defined when the rounded outputs add up
  // to 0; the rate is then 0.
  double share = 0, period = 1;
  if (total > 0) {
    for (const Producer& p : made) {
      const double buildTime = numberField(p.oreRow, "buildTime");
      // Each producer carries its part of the sum in proportion to its output, spread over the
      // periods of one day. For a single producer with a 3600-second period and a sum of 2400, the
      // share is 2400 * 3600 / 86400 = 100.
      share += sum * p.output / total * buildTime / 86400;
      period = buildTime;
    }
  }
  if (made.empty()) return 0;
  // The share is rounded up to a whole amount per period, then converted to an hourly rate: 100
  // per 1800 seconds becomes 200.
  return std::ceil(share) * 3600 / period;
}

std::vector<AllianceManager::FeedTime> AllianceManager::feedTimes() const {
  const playerdata::PlayerDataMgr& data = mirror(getApp());
  struct Feed {
    const char* tag;
    const char* time;
  };
  // Pairs each record tag with the field that holds its time, as the feeds do not agree on the
  // name.
  static constexpr Feed kFeeds[] = {
      {"guildtalk", "time"},         {"guildred", "time"},        {"guildbuildinghelp", "helpTime"},
      {"guildborrow", "borrowTime"}, {"guildraidinvite", "time"}, {"guildraiddefinvite", "time"}};
  std::vector<FeedTime> out;
  for (const Feed& feed : kFeeds) {
    // Only help rows get an end time; for the other feeds none means that the row does not expire.
    const bool help = std::string_view(feed.tag) == "guildbuildinghelp";
    for (const Record& row : rowsOf(data, feed.tag))
      out.push_back(
          {numberField(row, feed.time), help ? std::optional<double>(numberField(row, "endTime")) : std::nullopt});
  }
  return out;
}

bool AllianceManager::IsHaveNewCommunicate() const {
  // Without a member row the mark is removed, so it does not carry over into a later membership.
  if (!ownMember()) {
    // Clearing a mark already clear would only write the same settings file
    // again, and the dot asks this often.
    if (!app::LocalConfig::GetConfig(kWatchCommunicate).isNil())
      app::LocalConfig::SetConfig(kWatchCommunicate, core::Value());
    return false;
  }
  // With no mark stored this is 0, so any unexpired row with a positive time counts as new. A row
  // stamped exactly at the mark counts as seen.
  const double mark = app::LocalConfig::GetConfig(kWatchCommunicate).numberOr(0);
  const double now = app::serverTime();
  for (const FeedTime& f : feedTimes())
    if (f.time > mark && (!f.endTime || *f.endTime > now)) return true;
  return false;
}

void AllianceManager::WatchNewCommunicate() {
  // Starts at the server time and is raised to later row times. With the clock at 1000 and a talk
  // row stamped 1003 the mark becomes 1003; left at 1000, that row would keep the dot lit.
  double t = app::serverTime();
  // A help row moves the mark only while it is still open at the mark so far.
  for (const FeedTime& f : feedTimes())
    if (f.time > t && (!f.endTime || *f.endTime > t)) t = f.time;
  const double mark = app::LocalConfig::GetConfig(kWatchCommunicate).numberOr(0);
  // The mark only moves forward; when it would not, neither the settings write nor the
  // notification happens.
  if (!(mark < t)) return;
  app::LocalConfig::SetConfig(kWatchCommunicate, core::Value(t));
  // Sent after the mark is stored, so that a listener checking the dot again reads the new value.
  app::ViewUtil::DispatchPlayerDataChange(DOTCHANGE);
}

bool AllianceManager::IsHaveDevoteReward() const {
  Record own = ownMember();
  return own && numberField(own, "chest") != 0;
}

bool AllianceManager::IsHaveApply() const {
  Record own = ownMember();
  // The right is tested first: a member who may not handle applications gets no dot for them,
  // however recent the last one is.
  if (!own || !HaveAuthority(core::Value(own), Authority::Apply)) return false;
  Record guild = ownGuild();
  if (!guild) return false;
  return numberField(guild, "lastApplyTime") > app::LocalConfig::GetConfig(kWatchApplyTime).numberOr(0);
}

void AllianceManager::WatchApply() {
  // Written at each call without comparing, unlike the communication mark, and again before the
  // notification.
  app::LocalConfig::SetConfig(kWatchApplyTime, core::Value(app::serverTime()));
  app::ViewUtil::DispatchPlayerDataChange(DOTCHANGE);
}

// IsHaveNewCommunicate goes last because it reads the six feeds and may write the settings.
// Without a member row the first two are false, so its clearing of the mark is still reached.
bool AllianceManager::IsHaveNews() const { return IsHaveApply() || IsHaveDevoteReward() || IsHaveNewCommunicate(); }

void registerAllianceManager() { app::registerManager<AllianceManager>(AllianceManager::kKey); }

}  // namespace alliance
