/*
 * Checks the client's outcome of a battle round against the server's, whichever comes first. Each
 * store call files its result under the round's key and then runs CheckRoundResult, which looks
 * for a key held on both sides and reports differences in the teams and the log lines. A server
 * result is dropped once checked, while the client's stays. After the type tag, writeRoundEnd
 * writes the fields in the order readRoundEnd takes them, so the two must change together.
 */
#include "app/models/combat/control/roundcheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"

namespace combat {

namespace {

// Lines compared around each difference, on either side.
constexpr std::size_t kContext = 20;
// Differences reported in one round at the most.
constexpr int kMaxDifferences = 3;

// The whole part as text; adding 0 turns -0 into 0.
std::string integer(double v) { return core::formatNumber(std::trunc(v) + 0.0); }

SideResult readSide(native::QelNetMsg& m, bool trace) {
  SideResult side;
  side.isOut = m.ReadNumber() == 1;
  const double n = m.ReadNumber();
  for (double i = 0; i < n; ++i) {
    const double tmpl = m.ReadNumber();
    const double count = m.ReadNumber();
    // A kind sent twice keeps its last count.
    side.counts[tmpl] = count;
    if (trace)
      core::printInfo("combat svr res team %s tmpl %s count %s", integer(i + 1).c_str(), integer(tmpl).c_str(),
                      integer(count).c_str());
  }
  return side;
}

}  // namespace

std::string RoundKey::text() const { return std::to_string(attempt) + "_" + std::to_string(round); }

std::pair<RoundKey, RoundResult> readRoundEnd(native::QelNetMsg& m) {
  RoundKey key;
  // A count that is no whole number in range names no round of ours.
  key.attempt = core::wholeOr(m.ReadNumber(), -1);
  key.round = core::wholeOr(m.ReadNumber(), -1);
  RoundResult r;
  r.atk = readSide(m, true);
  r.def = readSide(m, false);
  const double lines = m.ReadNumber();
  for (double i = 0; i < lines; ++i) r.logs.push_back(m.ReadString());
  return {key, std::move(r)};
}

core::Ref<native::QelNetMsg> writeRoundEnd(const RoundKey& key, const RoundResult& r) {
  auto m = native::QelNetMsg::create();
  m->WriteType(native::MSG_TAG::Combat_RoundEnd);
  m->WriteNumber(key.attempt);
  m->WriteNumber(key.round);
  for (const SideResult* side : {&r.atk, &r.def}) {
    m->WriteNumber(side->isOut ? 1 : 0);
    // The number of kinds goes ahead of the pairs because readSide loops by it.
    m->WriteNumber(static_cast<double>(side->counts.size()));
    for (const auto& [tmpl, count] : side->counts) {
      m->WriteNumber(tmpl);
      m->WriteNumber(count);
    }
  }
  m->WriteNumber(static_cast<double>(r.logs.size()));
  for (const std::string& line : r.logs) m->WriteString(line);
  return m;
}

// Stops at the first difference, so one text at most comes back for a side; nullopt means the two
// agree.
std::optional<std::string> sideDifference(const SideResult& clt, const SideResult& svr) {
  if (clt.isOut != svr.isOut)
    return std::string("team isOut not equal clt/svr : ") + (clt.isOut ? "true" : "false") + "/" +
           (svr.isOut ? "true" : "false");
  // These are numbers of soldier kinds, not of soldiers.
  if (clt.counts.size() != svr.counts.size())
    return "team soldierAmt not equal  clt/svr : " + std::to_string(clt.counts.size()) + "/" +
           std::to_string(svr.counts.size());
  // With equal sizes, walking the client's kinds is enough: a kind only the server holds means the
  // client has one the server lacks. Client {1: 5} against server {2: 5} reports kind 1 as 5/nil.
  for (const auto& [tmpl, count] : clt.counts) {
    auto it = svr.counts.find(tmpl);
    if (it != svr.counts.end() && it->second == count) continue;
    // A kind only the client holds shows the server's count as "nil".
    return "team soldier " + integer(tmpl) + " count not equal  clt/svr : " + integer(count) + "/" +
           (it == svr.counts.end() ? std::string("nil") : integer(it->second));
  }
  return std::nullopt;
}

void RoundCheck::StoreClient(const RoundKey& key, RoundResult result) {
  core::printInfo("combat ending ~~~~~~~~~");
  m_cacheFightLog[key] = std::move(result);
  CheckRoundResult();
}

void RoundCheck::StoreServer(const RoundKey& key, RoundResult result) {
  svrRoundRes[key] = std::move(result);
  CheckRoundResult();
}

// Handles one pair at most in a call, which keeps up with the store calls, as each adds a single
// result.
void RoundCheck::CheckRoundResult() {
  if (svrRoundRes.empty()) return;
  auto svr = svrRoundRes.end();
  for (auto it = svrRoundRes.begin(); it != svrRoundRes.end(); ++it) {
    core::printInfo("get client svrRes %s", it->first.text().c_str());
    if (m_cacheFightLog.count(it->first)) {
      svr = it;
      break;
    }
  }
  if (svr == svrRoundRes.end()) {
    core::printInfo("cltRes or svrRes is nil");
    return;
  }
  // The result is moved out and its key used for the lookup before the erase, which ends both. The
  // client's result can stay a reference, as its map is not changed here.
  const RoundResult server = std::move(svr->second);
  const RoundResult& client = m_cacheFightLog.at(svr->first);
  svrRoundRes.erase(svr);
  for (SideResult RoundResult::*side : {&RoundResult::atk, &RoundResult::def})
    if (auto text = sideDifference(client.*side, server.*side)) core::printError("error ==%s", text->c_str());
  // A side without log lines is not compared, as each line of the other would then count as a
  // difference against "nil".
  if (!server.logs.empty() && !client.logs.empty()) compareLogs(server.logs, client.logs);
  // Printed after every finished comparison, also when differences were reported.
  core::printInfo("check combat log succ");
}

void RoundCheck::compareLogs(const std::vector<std::string>& svr, const std::vector<std::string>& clt) {
  const std::size_t count = std::max(svr.size(), clt.size());
  // A null line stands for one past the end of the shorter log; it differs from any real line and
  // is shown as "nil".
  auto line = [](const std::vector<std::string>& lines, std::size_t i) -> const std::string* {
    return i < lines.size() ? &lines[i] : nullptr;
  };
  auto text = [](const std::string* l) { return l ? *l : std::string("nil"); };
  int found = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string* s = line(svr, i);
    const std::string* c = line(clt, i);
    if (s && c && *s == *c) continue;
    // Tested at the next difference, so the loop ends on the fourth one, before anything of it is
    // reported.
    if (found == kMaxDifferences) break;
    const std::string number = std::to_string(i + 1);
    report_("combat diff log " + number + " svr/clt : " + text(s) + "/" + text(c));
    // The test keeps the unsigned subtraction from wrapping near the start. With 40 lines, a
    // difference at index 30 shows indexes 10 to 39, and one at index 5 shows 0 to 25; the printed
    // numbers are one higher.
    const std::size_t from = i > kContext ? i - kContext : 0;
    const std::size_t to = std::min(i + kContext, count - 1);
    for (std::size_t j = from; j <= to; ++j)
      report_("combat diff log " + number + " round " + std::to_string(j + 1) + " svr/clt : " + text(line(svr, j)) +
              "/" + text(line(clt, j)));
    ++found;
  }
  if (found > 0) core::printError("find combat diff log");
}

}  // namespace combat
