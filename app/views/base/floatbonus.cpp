/*
 * Turns gains and rewards into toasts and runs two short-lived node effects. A gain is found by
 * comparing two readings of the same totals, one taken before a request and one after, so the
 * snapshot must be taken first. Floating views and timed particles keep their bookkeeping in maps
 * keyed by node address, outside the nodes, and destroy hooks erase an entry when its node goes.
 * The last part exposes the same functions to data and checks or defaults the arguments on the way
 * in.
 */
#include "app/views/base/floatbonus.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/bindstate.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/particles/particle_system_node.hpp"
#include "packages/mvc/myapp.hpp"

namespace app::ViewUtil {

namespace {

using engine::Node;
using engine::Vec2;

// Gives null both before the app object exists and when the app has no such manager, so callers
// need a single test.
template <class T>
core::Ref<T> manager() {
  MyApp* app = AppStatic;
  return app ? app->managerIfAny<T>() : nullptr;
}

// Without the toast service the message is dropped quietly. In the text, {1} is the name and {2}
// the amount.
void toast(const std::string& name, double amount, bool good) {
  if (!hasService<Toasts>()) return;
  toasts().show(Localization::GetDescText(kGainText, name, core::formatNumber(amount)), good);
}

// Currency types with their names, by type.
std::map<int, std::string> currencyNames() {
  std::map<int, std::string> out;
  // Codes are read upwards from 1 until one has no info, so the codes must be contiguous: a gap at
  // 4 would hide 5 and above.
  for (int code = 1; const currency::CurrencyInfo* c = currency::currencyInfo(code); ++code) out[code] = c->field;
  return out;
}

// Total stack per item template over the player's "item" records.
std::map<double, double> itemTotals() {
  std::map<double, double> out;
  MyApp* app = AppStatic;
  if (!app) return out;
  auto* data = app->managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return out;
  core::Ref<core::Table> rows = data->GetPlayerDataAll("item");
  if (!rows) return out;
  rows->forEach([&](const core::Value&, const core::Value& row) {
    if (!row.isHost()) return;
    const core::Value tmpl = row.asHost().member("tmplId");
    const core::Value stack = row.asHost().member("stack");
    // Two records of template 7 with stacks 5 and 3 give 8 under key 7. A stack that is not a
    // number adds 0 but still creates the key.
    if (tmpl.isNumber()) out[tmpl.asNumber()] += stack.isNumber() ? stack.asNumber() : 0;
  });
  return out;
}

// An empty name results when the manager or the template is missing; the toast is still shown.
std::string itemName(double tmplId) {
  auto items = manager<item::ItemManager>();
  const core::Value tmpl = items ? items->GetItemTemplate(tmplId) : core::Value();
  return tmpl.isTable() ? core::toDisplayText(tmpl.asTable().get("name")) : std::string();
}

// ---- floating views ----

struct FloatGroups {
  std::map<std::string, std::vector<core::Ref<Node>>> groups;  // _floatViewMap
};
// The map is allocated once and not destroyed, so a node that dies while the program exits can
// still erase its entry.
std::map<const Node*, FloatGroups>& floatStates() {
  static auto* m = new std::map<const Node*, FloatGroups>();
  return *m;
}
FloatGroups& floatsOf(Node& parent) {
  auto [it, fresh] = floatStates().try_emplace(&parent);
  // The hook is set just once per parent, when its entry is new. Erasing matters because the key
  // is an address, which a later node may get again and would then inherit old groups.
  if (fresh) whenNodeDestroyed(parent, [p = &parent] { floatStates().erase(p); });
  return it->second;
}

// Views share a group when their start positions format to the same text; a start of (10, 20)
// gives "10_20".
std::string positionKey(engine::Vec2 p) { return core::formatNumber(p.x) + "_" + core::formatNumber(p.y); }

// ---- timed particles ----

struct ParticleState {
  core::Ref<Node> particle;  // _particle
  bool cleanupSet = false;   // _particleCleanUp registered
};
std::map<const Node*, ParticleState>& particleStates() {
  static auto* m = new std::map<const Node*, ParticleState>();
  return *m;
}

void removeParticle(const Node* node) {
  auto it = particleStates().find(node);
  if (it == particleStates().end() || !it->second.particle) return;
  // The local reference keeps the effect alive through both calls below. The map entry itself
  // stays, so cleanupSet still tells that the node has its handlers.
  core::Ref<Node> p = std::move(it->second.particle);
  p->stopAllActions();
  p->removeFromParent();
}

}  // namespace

core::Value BonusSnapshot::toValue() const {
  auto c = core::Table::make(), i = core::Table::make();
  for (const auto& [type, amount] : currency) c->set(core::Value(static_cast<double>(type)), amount);
  for (const auto& [tmpl, stack] : item) i->set(core::Value(tmpl), stack);
  return core::Value(core::Table::map({{"currency", core::Value(c)}, {"item", core::Value(i)}}));
}

BonusSnapshot BonusSnapshot::fromValue(const core::Value& v) {
  BonusSnapshot s;
  // An empty snapshot counts as zero of everything, so FloatBonus would then report all that the
  // player holds as gained.
  if (!v.isTable()) return s;
  const core::Value c = v.asTable().get("currency"), i = v.asTable().get("item");
  if (c.isTable())
    c.asTable().forEach([&](const core::Value& k, const core::Value& a) {
      // Entries whose key is not a whole number or whose amount is not a number are skipped, and
      // the rest are still read.
      if (const auto type = core::wholeIn<int>(k); type && a.isNumber()) s.currency[*type] = a.asNumber();
    });
  if (i.isTable())
    i.asTable().forEach([&](const core::Value& k, const core::Value& a) {
      if (k.isNumber() && a.isNumber()) s.item[k.asNumber()] = a.asNumber();
    });
  return s;
}

BonusSnapshot FloatBonusBefore() {
  BonusSnapshot s;
  if (auto currency = manager<currency::CurrencyManager>())
    for (const auto& [type, name] : currencyNames()) s.currency[type] = currency->GetCurrency(type);
  s.item = itemTotals();
  return s;
}

void FloatBonus(const BonusSnapshot& before) {
  if (auto currency = manager<currency::CurrencyManager>()) {
    for (const auto& [type, name] : currencyNames()) {
      const double now = currency->GetCurrency(type);
      auto old = before.currency.find(type);
      const double was = old == before.currency.end() ? 0 : old->second;
      // Only growth is shown: 100 before and 150 now gives a toast of 50, while 150 before and 100
      // now gives none. A type absent from the snapshot counts as 0.
      if (now > was) toast(Localization::GetDescText(name), now - was, true);
    }
  }
  for (const auto& [tmpl, total] : itemTotals()) {
    auto old = before.item.find(tmpl);
    const double was = old == before.item.end() ? 0 : old->second;
    if (total > was) toast(itemName(tmpl), total - was, true);
  }
}

void FloatDrop(const core::Value& drop, bool good) {
  auto drops = manager<::drop::DropManager>();
  if (!drops) return;
  const std::optional<std::string> name = drops->GetDropName(::drop::dropOf(drop));
  // A drop without a name still gets its toast, with the display text of an empty Value in the
  // name's place.
  toast(name ? *name : core::toDisplayText(core::Value()), numberField(drop, "amount"), good);
}

void FloatView(Node& parent, const core::Ref<Node>& view) {
  if (!view) return;
  const engine::Vec2 start = view->getPosition();
  const std::string key = positionKey(start);
  // The holder takes over the start position and the view sits at its origin. Pushing up moves the
  // holder while the rise animates the view inside it, so the two movements add up instead of
  // overwriting each other.
  auto holder = Node::create();
  holder->setPosition(start);
  view->setPosition(0, 0);
  holder->addChild(view);
  parent.addChild(holder);

  auto& list = floatsOf(parent).groups[key];
  const engine::Rect box = view->getCascadeBoundingBox();
  // The box's top and bottom edges are converted into the holder's space and subtracted, which
  // gives the height in the units used for the push below. The absolute value keeps it positive if
  // the axis is flipped.
  const float height = std::abs(holder->convertToNodeSpace(Vec2(box.origin.x, box.origin.y + box.size.height)).y -
                                holder->convertToNodeSpace(box.origin).y);
  // Done before the new holder joins the list, so it stays at the start. With height 30 and older
  // holders at y 130 and 100, they go to 160 and 130 while the new one stands at 100.
  for (auto& older : list) older->setPosition(older->getPosition().x, older->getPosition().y + height);
  list.push_back(holder);

  using namespace engine;
  view->setOpacity(0);
  Node* p = &parent;
  Node* h = holder.get();
  // The four rise steps last 4/30, 4/30, 8/30 and 24/30 s, together 4/3 s; the final fade adds 1
  // s, so a view is gone after about 2.33 s. It pops to 1.3 times its size first, then settles
  // back to 1.
  view->runAction(Sequence::create({
      Spawn::create({FadeTo::create(kRiseSteps[0], 255), MoveTo::create(kRiseSteps[0], Vec2(0, 6)),
                     ScaleTo::create(kRiseSteps[0], 1.3f)}),
      Spawn::create({MoveTo::create(kRiseSteps[1], Vec2(0, 12)), ScaleTo::create(kRiseSteps[1], 1.2f)}),
      Spawn::create({MoveTo::create(kRiseSteps[2], Vec2(0, 23)), ScaleTo::create(kRiseSteps[2], 1.0f)}),
      MoveTo::create(kRiseSteps[3], Vec2(0, 43)),
      Spawn::create({FadeTo::create(1, 0), MoveTo::create(1, Vec2(0, 50))}),
      CallFunc::create([p, h, key] {
        // Erasing the list's reference and leaving the parent could each release the holder, so
        // this one keeps it until the callback is done.
        core::Ref<Node> keep(h);
        auto it = floatStates().find(p);
        if (it != floatStates().end()) {
          auto& l = it->second.groups[key];
          l.erase(std::remove_if(l.begin(), l.end(), [h](const core::Ref<Node>& n) { return n.get() == h; }), l.end());
        }
        keep->removeFromParent();
      }),
  }));
}

// Uses find at both levels, so asking about a parent or key creates no entry.
std::size_t floatingCount(Node& parent, const std::string& key) {
  auto it = floatStates().find(&parent);
  if (it == floatStates().end()) return 0;
  auto g = it->second.groups.find(key);
  return g == it->second.groups.end() ? 0 : g->second.size();
}

void PlayTimePartical(Node& node, const std::optional<std::string>& file, engine::Vec2 pos, float playTime,
                      float fadeTime, float scale) {
  auto& state = particleStates()[&node];
  // The handlers are added once per node, however often an effect is played on it. Cleanup removes
  // the running effect; destruction erases the entry, and with it this flag.
  if (!state.cleanupSet) {
    state.cleanupSet = true;
    const Node* key = &node;
    node.addHandler(Node::Event::Cleanup, [key] { removeParticle(key); });
    whenNodeDestroyed(node, [key] { particleStates().erase(key); });
  }
  // The old effect goes before the new one is tried, so a missing file or a failed load leaves the
  // node with none.
  removeParticle(&node);
  if (!file) return;
  auto made = engine::particles::ParticleSystemNode::create(*file);
  if (!made.node) {
    core::printError("%s", made.error.c_str());
    return;
  }
  core::Ref<engine::particles::ParticleSystemNode> ps = made.node;
  ps->setPosition(pos);
  ps->setPositionType(engine::particles::PositionType::Grouped);
  ps->setScale(scale);
  node.addChild(ps, 1);
  ps->resetSystem();
  particleStates()[&node].particle = ps;
  const Node* key = &node;
  Node* raw = ps.get();
  // With playTime 2 and fadeTime 0.5 the effect is removed after 2.5 s.
  ps->runAction(engine::Sequence::create({
      engine::DelayTime::create(playTime),
      engine::FadeTo::create(fadeTime, 0),
      engine::CallFunc::create([key, raw] {
        auto it = particleStates().find(key);
        // Removes the effect only while it is still the recorded one, so a newer effect on the
        // same node is left running.
        if (it != particleStates().end() && it->second.particle.get() == raw) removeParticle(key);
      }),
  }));
}

Node* timedParticle(const Node& node) {
  auto it = particleStates().find(&node);
  return it == particleStates().end() ? nullptr : it->second.particle.get();
}

}  // namespace app::ViewUtil

namespace app {

namespace {
engine::Node& nodeArg(core::Args a, std::size_t i, const char* operation) {
  const core::Value& v = core::arg(a, i);
  auto* node = v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
  // Raises for anything but a node; i + 1 because the message counts arguments from 1.
  if (!node) core::raiseBadArgument(i + 1, operation, "node", v.kindName());
  return *node;
}
float numberOr(core::Args a, std::size_t i, float fallback) {
  const core::Value& v = core::arg(a, i);
  return v.isNumber() ? static_cast<float>(v.asNumber()) : fallback;
}
}  // namespace

void registerFloatBonus() {
  ServiceCatalog::instance().extendModule("component", "viewUtil", [](ServiceModule& m) {
    m.method("FloatBonusBefore", core::function([](core::Args) { return ViewUtil::FloatBonusBefore().toValue(); }))
        .method("FloatBonus", core::function([](core::Args a) {
                  ViewUtil::FloatBonus(ViewUtil::BonusSnapshot::fromValue(core::arg(a, 0)));
                }))
        .method("FloatDrop", core::function([](core::Args a) {
                  const core::Value& flag = core::arg(a, 1);
                  // Only an explicit false makes bad news; a missing flag or a value of another
                  // kind counts as good.
                  ViewUtil::FloatDrop(core::arg(a, 0), !(flag.isBool() && !flag.asBool()));
                }))
        .method("FloatView", core::function([](core::Args a) {
                  engine::Node& view = nodeArg(a, 1, "FloatView");
                  ViewUtil::FloatView(nodeArg(a, 0, "FloatView"), core::Ref<engine::Node>(&view));
                }))
        .method("PlayTimePartical", core::function([](core::Args a) {
                  const core::Value& file = core::arg(a, 1);
                  const core::Value& pos = core::arg(a, 2);
                  engine::Vec2 p;
                  if (pos.isTable()) {
                    p.x = static_cast<float>(pos.asTable().get("x").numberOr(0));
                    p.y = static_cast<float>(pos.asTable().get("y").numberOr(0));
                  }
                  // A file that is not text becomes nullopt, which just removes the running
                  // effect. Missing times default to 0 and a missing scale to 1.
                  ViewUtil::PlayTimePartical(
                      nodeArg(a, 0, "PlayTimePartical"),
                      file.isText() ? std::optional<std::string>(std::string(file.asText())) : std::nullopt, p,
                      numberOr(a, 3, 0), numberOr(a, 4, 0), numberOr(a, 5, 1));
                }));
  });
}

}  // namespace app
