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
#include "packages/mvc/myapp.hpp"

namespace city {

namespace {

bool nextIsNumber(const native::QelNetMsg& msg, std::size_t at) {
  return at < msg.fields().size() && std::holds_alternative<double>(msg.fields()[at]);
}

// A currency type that is not a whole number refuses the reply: its text
// lands in `refused`.
std::vector<std::pair<int, double>> readPairs(native::QelNetMsg& msg, std::size_t& at, std::string& refused) {
  std::vector<std::pair<int, double>> out;
  if (!nextIsNumber(msg, at)) return out;
  const double n = std::get<double>(msg.fields()[at++]);
  for (double i = 0; i < n && nextIsNumber(msg, at) && nextIsNumber(msg, at + 1); ++i) {
    const double raw = std::get<double>(msg.fields()[at]);
    const std::optional<int> type = core::wholeIn<int>(raw);
    if (!type) {
      refused = "collect reply: currency type: " + core::wholeExpected<int>(core::Value(raw));
      return {};
    }
    out.emplace_back(*type, std::get<double>(msg.fields()[at + 1]));
    at += 2;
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

UICityMainUiCurrency* currencyBar() {
  return dynamic_cast<UICityMainUiCurrency*>(app::ViewUtil::SearchUINode(UICityMainUiCurrency::kViewName));
}

void unlock(const std::vector<std::pair<int, double>>& gains, const char* tag) {
  if (auto* bar = currencyBar())
    for (auto [type, amount] : gains) bar->UnlockCurrency(type, tag);
}

}  // namespace

CollectGains ReadCollectReply(native::QelNetMsg& msg) {
  CollectGains g;
  std::size_t at = 0;
  if (at < msg.fields().size() && std::holds_alternative<std::string>(msg.fields()[at]))
    g.error = std::get<std::string>(msg.fields()[at++]);
  else
    ++at;
  g.city = readPairs(msg, at, g.refused);
  if (g.refused.empty()) g.field = readPairs(msg, at, g.refused);
  if (!g.refused.empty()) g.city.clear();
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
  if (auto* bar = currencyBar()) {
    for (auto [type, amount] : g.city) bar->LockCurrency(type, kCityCollectTag, kCollectLockSeconds);
    for (auto [type, amount] : g.field) bar->LockCurrency(type, kFieldCollectTag, kCollectLockSeconds);
  }
  auto release = [city = g.city, field = g.field] {
    unlock(city, kCityCollectTag);
    unlock(field, kFieldCollectTag);
  };
  auto groups = core::Table::make();
  if (!g.city.empty()) groups->push(group("城堡收益", g.city));
  if (!g.field.empty()) groups->push(group("野外收益", g.field));
  engine::Node* scene = engine::Director::instance().getRunningScene();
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
