#include "app/models/mail/inbox.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "app/controls/common/recordfields.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"

namespace mail {

namespace {

constexpr const char* kMailRow = "mail.uimailnode";
constexpr const char* kReportRow = "mail.uimailinboxbattlelognode";
constexpr const char* kCombinedRow = "mail.uimailnodetempmail";
constexpr double kTempSta = -100;

core::Value dataOf(const core::Value& entry) { return app::recordField(entry, "data"); }

// Every record of a table, in ascending id (the mirror gives no order).
std::vector<core::Value> allRecords(const playerdata::PlayerDataMirror& data, std::string_view tag) {
  std::vector<core::Value> out;
  for (auto& [id, r] : recordsById(data, tag)) out.push_back(r);
  return out;
}

UnreadScan scan(const playerdata::PlayerDataMirror& data, const std::array<int, 3>& order, bool systemDotOnTabOne) {
  UnreadScan out;
  bool found = false;
  for (int category : order) {
    core::Ref<core::Table> filter = core::Table::map({{core::Value("type"), core::Value(category)}});
    core::Ref<core::HostObject> marker = data.GetPlayerDataOne("playermail", filter.get());
    const bool unread = marker && app::numberField(marker, "curMailId") != app::numberField(marker, "lastMailId");
    if (!unread) {
      out.dots[static_cast<std::size_t>(category)] = false;
      continue;
    }
    out.markers[category] = core::Value(marker);
    const int dotTab = systemDotOnTabOne ? categoryTab(category) : category;
    out.dots[static_cast<std::size_t>(dotTab)] = true;
    if (!found) out.initialTab = categoryTab(category);
    found = true;
  }
  return out;
}

// Newer first by the given keys, each descending.
bool newerFirst(const core::Value& a, const core::Value& b, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    const double x = app::numberField(dataOf(a), k), y = app::numberField(dataOf(b), k);
    if (x != y) return x > y;
  }
  return false;
}

bool isWhole(std::string_view part, double& out) {
  const char* end = part.data() + part.size();
  const auto [ptr, ec] = std::from_chars(part.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out) && std::floor(out) == out;
}

}  // namespace

int tabCategory(int tab) { return tab == 1 ? kSystem : tab; }
int categoryTab(int category) { return category == kSystem ? 1 : category; }

UnreadScan scanInbox(const playerdata::PlayerDataMirror& data) { return scan(data, {3, 2, 4}, true); }
UnreadScan scanOlderList(const playerdata::PlayerDataMirror& data) { return scan(data, {2, 3, 4}, false); }

std::string entryKey(const core::Value& record) {
  return app::textField(record, "tag") + "_" + app::textField(record, "dataId");
}

core::Value makeEntry(const core::Value& record, double sta) {
  return core::Value(core::Table::map({{core::Value("data"), record},
                                       {core::Value("tag"), core::Value(entryKey(record))},
                                       {core::Value("sta"), core::Value(sta)}}));
}

std::vector<core::Value> inboxEntries(const playerdata::PlayerDataMirror& data, int tab,
                                      const std::vector<core::Value>& current, double& largestMailId) {
  // Candidates by key, in the order found so that appending is fixed.
  std::vector<std::pair<std::string, core::Value>> found;
  const int category = tabCategory(tab);
  for (const core::Value& r : allRecords(data, "mail")) {
    if (categoryOf(app::numberField(r, "type")) != category) continue;
    const double sta = app::textField(r, "exTag").empty() ? app::numberField(r, "status") : 0;
    found.emplace_back(entryKey(r), makeEntry(r, sta));
  }
  if (tab == 1)
    for (const core::Value& r : allRecords(data, "dsmail")) {
      const double status = dsMailStatus(data, app::numberField(r, "dataId"));
      if (!dsMailDeleted(status)) found.emplace_back(entryKey(r), makeEntry(r, status));
    }
  if (tab == 2)
    for (const core::Value& r : allRecords(data, "tempmail"))
      if (app::numberField(r, "type") == 2) found.emplace_back(entryKey(r), makeEntry(r, kTempSta));

  std::map<std::string, core::Value> candidates(found.begin(), found.end());
  std::vector<core::Value> out;
  for (const core::Value& e : current) {
    auto it = candidates.find(app::textField(e, "tag"));
    if (it == candidates.end()) continue;
    out.push_back(it->second);
    candidates.erase(it);
  }
  for (auto& [key, e] : found) {
    if (!candidates.count(key)) continue;
    out.push_back(e);
    const core::Value r = dataOf(e);
    if (app::textField(r, "tag") == "mail") largestMailId = std::max(largestMailId, app::numberField(r, "dataId"));
  }
  std::stable_sort(out.begin(), out.end(), [](const core::Value& a, const core::Value& b) {
    const double sa = app::numberField(a, "sta"), sb = app::numberField(b, "sta");
    if (sa != sb) return sa < sb;
    return newerFirst(a, b, {"time", "sortId", "dataId"});
  });
  return out;
}

std::vector<core::Value> olderEntries(const playerdata::PlayerDataMirror& data, int tab,
                                      const std::vector<core::Value>& current, double& largestMailId) {
  std::vector<core::Value> mails;
  for (const core::Value& r : allRecords(data, "mail")) {
    const double type = app::numberField(r, "type");
    const bool listed = tab == kPersonal ? categoryOf(type) == kPersonal : type == tabCategory(tab);
    if (listed) mails.push_back(r);
  }
  std::map<double, core::Value> left;
  for (const core::Value& r : mails) left.emplace(app::numberField(r, "dataId"), r);
  std::vector<core::Value> out;
  for (const core::Value& e : current) {
    const core::Value old = dataOf(e);
    if (app::textField(old, "tag") != "mail") continue;
    auto it = left.find(app::numberField(old, "dataId"));
    if (it == left.end()) continue;
    e.asTable().set("data", it->second);
    out.push_back(e);
    left.erase(it);
  }
  for (const core::Value& r : mails) {
    const double id = app::numberField(r, "dataId");
    if (!left.count(id)) continue;
    out.push_back(core::Value(core::Table::map({{core::Value("data"), r}})));
    largestMailId = std::max(largestMailId, id);
  }
  std::stable_sort(out.begin(), out.end(), [](const core::Value& a, const core::Value& b) {
    return newerFirst(a, b, {"sortId", "dataId"});
  });
  if (tab == 1) {
    // Server-wide mail keeps its entry too, deleted ones included.
    std::map<double, core::Value> known;
    for (const core::Value& e : current)
      if (app::textField(dataOf(e), "tag") == "dsmail") known.emplace(app::numberField(dataOf(e), "dataId"), e);
    for (const core::Value& r : allRecords(data, "dsmail")) {
      auto it = known.find(app::numberField(r, "dataId"));
      if (it != known.end()) {
        it->second.asTable().set("data", r);
        out.push_back(it->second);
      } else {
        out.push_back(core::Value(core::Table::map({{core::Value("data"), r}})));
      }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const core::Value& a, const core::Value& b) { return newerFirst(a, b, {"time"}); });
  }
  return out;
}

const char* inboxRowKind(int tab, const core::Value& entry) {
  if (tab != 2) return kMailRow;
  const core::Value r = dataOf(entry);
  if (app::textField(r, "tag") == "tempmail" || !app::textField(r, "exTag").empty()) return kCombinedRow;
  return kReportRow;
}

const char* olderRowKind(int tab) { return tab == 2 ? kReportRow : kMailRow; }

float battleRowHeight(const playerdata::PlayerDataMirror& data, const core::Value& record) {
  core::Ref<core::Table> ex = mailExItem(data, app::numberField(record, "dataId"));
  if (!ex) return kBattleRowHeight;
  auto count = [&](const char* teams, const char* dead) {
    int n = 0;
    const core::Value list = ex->get(teams);
    if (ex->get(dead).isNil() || !list.isTable()) return 0;
    list.asTable().forEach([&](const core::Value&, const core::Value& team) {
      const core::Value owner = app::recordField(team, "playerId");
      if (owner.isNumber() && data.m_nPlayerID.isNumber() && owner.asNumber() == data.m_nPlayerID.asNumber()) ++n;
    });
    return n;
  };
  return kBattleRowHeight +
         kBattleTeamHeight * static_cast<float>(count("atkTeam", "atkDead") + count("defTeam", "defDead"));
}

float laidOutHeight(const core::Value& entry) {
  const std::optional<double> h = app::numberFieldIf(entry, "curContainerH");
  return h ? static_cast<float>(*h) : kRowHeight;
}

std::optional<float> inboxRowHeight(const playerdata::PlayerDataMirror& data, int tab, const core::Value& entry,
                                    std::optional<float> cached) {
  if (tab != 2) return laidOutHeight(entry);
  if (std::string_view(inboxRowKind(tab, entry)) == kCombinedRow) return cached;
  return battleRowHeight(data, dataOf(entry));
}

PageRequest pageRequest(int tab, double largestMailId, const std::vector<core::Value>& entries, bool olderList) {
  if (tab == 1)
    return {olderList ? native::MSG_TAG::Mail_DsRequest : native::MSG_TAG::Mail_Request, kSystem, largestMailId};
  const double cursor = entries.empty() ? 0 : app::numberField(dataOf(entries.back()), "dataId");
  return {native::MSG_TAG::Mail_Request, static_cast<double>(tab), cursor};
}

void PageMarks::set(int tab, bool on) {
  if (tab >= 1 && tab <= kTabs) marks_[static_cast<std::size_t>(tab)] = on;
}

void PageMarks::onReply(int askingTab, std::optional<double> count) {
  if (count && *count >= kPageSize) set(askingTab, false);
}

double takenState(const playerdata::PlayerDataMirror& data, const core::Value& record, bool anyPositive) {
  const double state = categoryOf(app::numberField(record, "type")) == kServerWide
                           ? dsMailStatus(data, app::numberField(record, "dataId"))
                           : app::numberField(record, "status");
  return state == 0 && !anyPositive ? 1 : state;
}

bool alreadyTaken(const playerdata::PlayerDataMirror& data, const core::Value& record) {
  const double id = app::numberField(record, "dataId");
  if (categoryOf(app::numberField(record, "type")) == kServerWide) return dsMailStatus(data, id) != 0;
  core::Ref<core::HostObject> mail = data.GetPlayerData("mail", id);
  return mail && app::numberField(mail, "status") != 0;
}

std::optional<std::pair<double, double>> invitationParts(const std::string& param) {
  const std::size_t comma = param.find(',');
  if (comma == std::string::npos || param.find(',', comma + 1) != std::string::npos) return std::nullopt;
  double a = 0, b = 0;
  if (!isWhole(std::string_view(param).substr(0, comma), a) || !isWhole(std::string_view(param).substr(comma + 1), b))
    return std::nullopt;
  return std::make_pair(a, b);
}

std::optional<std::vector<core::Value>> contactMembers(const playerdata::PlayerDataMirror& data) {
  if (!data.m_nPlayerID.isNumber()) return std::nullopt;
  core::Ref<core::Table> mine = core::Table::map({{core::Value("memPlayerId"), data.m_nPlayerID}});
  core::Ref<core::HostObject> own = data.GetPlayerDataOne("guildmember", mine.get());
  if (!own) return std::nullopt;
  const double ownId = app::numberField(own, "dataId");
  core::Ref<core::Table> guild =
      core::Table::map({{core::Value("guildId"), core::Value(app::numberField(own, "guildId"))}});
  std::vector<core::Value> out;
  if (core::Ref<core::Table> all = data.GetPlayerDataAll("guildmember", guild.get()))
    all->forEach([&](const core::Value&, const core::Value& r) {
      if (app::numberField(r, "dataId") != ownId) out.push_back(r);
    });
  std::sort(out.begin(), out.end(), [](const core::Value& a, const core::Value& b) {
    const double ra = app::numberField(a, "authority"), rb = app::numberField(b, "authority");
    return ra != rb ? ra > rb : app::numberField(a, "dataId") > app::numberField(b, "dataId");
  });
  return out;
}

}  // namespace mail
