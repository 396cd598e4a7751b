/*
 * Turns a collect reply into gains and shows them. ReadCollectReply parses the message into a
 * CollectGains that holds a refusal, an error text or two lists of pairs. ShowCollectReply locks
 * the gained currencies on the bar, opens the reward popup and ties the unlocking to the popup's
 * cleanup. Every exit after the locking step either releases the locks or hands that job to the
 * popup.
 */
#include "app/views/city/collectreply.hpp"

#include <algorithm>
#include <optional>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

namespace {

// More currencies than the game has: the reply is not a collect.
constexpr int kMostPairs = 100;

// A count and that many (currency type, amount) pairs. A currency type that
// is not a whole number names no currency: the server's number, not a fault
// here, so that pair is left out as information and the others are shown.
std::vector<std::pair<int, double>> readPairs(native::ReplyReader& reply) {
  std::vector<std::pair<int, double>> out;
  const int n = reply.count(kMostPairs, 2);
  for (int i = 0; i < n; ++i) {
    // Both numbers are read before the type is judged, so a pair that is left out still moves the
    // reader on to the next one.
    const double raw = reply.number();
    const double amount = reply.number();
    // Pairs read so far are dropped. The reader stays not ok, and ReadCollectReply turns that into
    // a refusal.
    if (!reply.ok()) return {};
    const std::optional<int> type = core::wholeIn<int>(raw);
    if (!type) {
      core::printInfo("collect reply: message %d: currency type: %s, the pair is left out", reply.type(),
                      core::wholeExpected<int>(core::Value(raw)).c_str());
      continue;
    }
    out.emplace_back(*type, amount);
  }
  return out;
}

core::Value group(const char* title, const std::vector<std::pair<int, double>>& gains) {
  auto drops = core::Table::make();
  for (auto [type, amount] : gains)
    drops->push(core::Value(core::Table::map({{core::Value("type"), core::Value(drop::DROP_TYPE::Currency)},
                                              {core::Value("param"), core::Value(type)},
                                              {core::Value("value"), core::Value(amount)}})));
  return core::Value(
      core::Table::map({{core::Value("title"), core::Value(title)}, {core::Value("dropList"), core::Value(drops)}}));
}

// Looked up afresh by locking and by unlocking, because the bar may have come or gone between the
// two. Null when no node of that name is a currency bar.
UICityMainUiCurrency* currencyBar() {
  return dynamic_cast<UICityMainUiCurrency*>(app::ViewUtil::SearchUINode(UICityMainUiCurrency::kViewName));
}

void unlock(const std::vector<std::pair<int, double>>& gains, const char* tag) {
  if (auto* bar = currencyBar())
    for (auto [type, amount] : gains) bar->UnlockCurrency(type, tag);
}

}  // namespace

CollectGains ReadCollectReply(native::QelNetMsg& msg) {
  native::ReplyReader reply(&msg);
  CollectGains g;
  g.error = reply.text();
  // A refusal holds its text alone.
  if (g.error.empty()) {
    g.city = readPairs(reply);
    g.field = readPairs(reply);
  }
  // Checked once after the reads, with a fresh result returned, so gains from a half-read reply
  // cannot reach the caller.
  if (!reply.ok()) {
    CollectGains refused;
    refused.refused = "collect reply: " + reply.error();
    return refused;
  }
  return g;
}

void ShowCollectReply(app::MyApp& app, native::QelNetMsg& msg) {
  CollectGains g = ReadCollectReply(msg);
  if (!g.refused.empty()) {
    core::printError("%s", g.refused.c_str());
    return;
  }
  if (!g.error.empty()) {
    app::toasts().show(g.error, false);
    return;
  }
  // City and field use different tags, so a currency gained in both holds two locks and stays held
  // until both are released.
  if (auto* bar = currencyBar()) {
    for (auto [type, amount] : g.city) bar->LockCurrency(type, kCityCollectTag, kCollectLockSeconds);
    for (auto [type, amount] : g.field) bar->LockCurrency(type, kFieldCollectTag, kCollectLockSeconds);
  }
  // Copies the gains because the handler runs after this function has returned and g is gone.
  auto release = [city = g.city, field = g.field] {
    unlock(city, kCityCollectTag);
    unlock(field, kFieldCollectTag);
  };
  auto groups = core::Table::make();
  if (!g.city.empty()) groups->push(group("城堡收益", g.city));
  if (!g.field.empty()) groups->push(group("野外收益", g.field));
  engine::Node* scene = engine::Director::instance().getRunningScene();
  // With nothing to list or no scene to show it on, no popup will come whose cleanup could undo
  // the locks.
  if (groups->length() == 0 || !scene) {
    release();
    return;
  }
  core::Ref<app::ViewBase> popup;
  core::guarded([&] {
    const core::Value args[] = {core::Value(core::Ref<engine::Node>(scene)), core::Value(groups), core::Value(true)};
    popup = app.createView("bag.uibagmultget", core::Args(args, 3));
  });
  if (!popup) {
    // Held balances would otherwise stay frozen until the locks expire.
    release();
    return;
  }
  popup->addHandler(engine::Node::Event::Cleanup, release);
}

}  // namespace city
