/*
 * Plays reward flights over the running scene and credits the HUD as icons land. A reward call
 * needs a source point; without a target it searches the scene for a HUD view by name, keeps that
 * view in a per-kind cache and asks it for a landing point. The icon count comes from the amount,
 * and each icon runs its own delayed action sequence of sound, burst, flight, landing and removal.
 * Currencies and action points also lock the HUD before the flight, add a share per landing and
 * unlock after the last one.
 */
#include "app/controls/component/animationutil.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/music.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/random.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app::AnimationUtil {

namespace {

using engine::Node;
using engine::Vec2;

const core::LogDomain kLog("reward");

constexpr const char* kXPCollect = "audio/sound/base/currency_xp_collect.mp3";
constexpr const char* kXPDing = "audio/sound/base/currency_xp_ding.mp3";
constexpr engine::Color3B kXPColour{157, 204, 244};
constexpr float kLabelRise = 100;
constexpr float kLabelStart = 20;
// The fade delay and fade time below add up to this: 45/60 + 15/60 = 1 s, so the label is fully
// faded just as it stops rising.
constexpr float kLabelTime = 1;
constexpr float kLabelFadeDelay = 45.0f / 60;
constexpr float kLabelFadeTime = 15.0f / 60;

// The cached target views, one per kind; each is forgotten at its cleanup.
enum Kind { ActionPoints, Currencies, PlayerXP, HeroXP, Items, KindCount };

// A filled slot holds a reference, so the pointer cachedView returns stays valid until the view's
// cleanup or Reset empties the slot. Several kinds look for the same main view, yet each has its
// own slot.
struct Cache {
  core::Ref<Node> view[KindCount];
};
Cache& cache() {
  static Cache c;
  return c;
}

// A ViewBase is known by its own getName, which need not be the node's name, so the cast has to be
// tried first.
const std::string& viewName(const Node& n) {
  if (const auto* v = dynamic_cast<const ViewBase*>(&n)) return v->getName();
  return n.getName();
}

// Tests a child before its descendants and finishes one branch before the next; n itself is not
// tested. With several names the first match in tree order wins, not the first in the list.
Node* searchDepthFirst(Node& n, const std::vector<std::string_view>& names) {
  for (const auto& child : n.getChildren()) {
    const std::string& name = viewName(*child);
    if (std::find(names.begin(), names.end(), name) != names.end()) return child.get();
    if (Node* found = searchDepthFirst(*child, names)) return found;
  }
  return nullptr;
}

// Searches the scene only while the slot is empty. A failed search is not remembered, so a HUD
// that appears later is found by the next call.
Node* cachedView(Kind kind, const std::vector<std::string_view>& names) {
  core::Ref<Node>& slot = cache().view[kind];
  if (slot) return slot.get();
  Node* scene = engine::Director::instance().getRunningScene();
  Node* found = scene ? searchDepthFirst(*scene, names) : nullptr;
  if (!found) return nullptr;
  slot = core::Ref<Node>(found);
  found->addHandler(Node::Event::Cleanup, [kind, found] {
    // The slot may have been reset and filled with another view by now; the comparison keeps this
    // view's cleanup from dropping its successor.
    if (cache().view[kind].get() == found) cache().view[kind] = nullptr;
  });
  return found;
}

bool offers(core::HostObject& obj, std::string_view name) { return obj.member(name).isCallable(); }

template <class... A>
void callIfOffered(core::HostObject* obj, std::string_view name, A&&... a) {
  // A null object or an operation the view does not offer is passed over silently, so callers can
  // try both the currency and the action point names on whichever HUD view was found.
  if (obj && offers(*obj, name)) obj->invoke(name, std::forward<A>(a)...);
}

void playEffect(const std::string& path) {
  if (hasService<Music>()) music().playEffect(path);
}

std::optional<std::string> currencyName(int type) {
  CurrencyLooks* looks = currencyLooks();
  return looks ? looks->currencyName(type) : std::nullopt;
}

engine::Color3B currencyColour(int type) {
  CurrencyLooks* looks = currencyLooks();
  return QualityUtil::GetQualityColor(looks ? std::optional<double>(looks->currencyQuality(type)) : std::nullopt);
}

Vec2 burstPoint(Vec2 source) {
  // Two separate statements fix the order of the draws, x then y; as arguments of one call their
  // order would be unspecified. The point lies up to 100 to either side and 0 to 120 above the
  // source.
  auto& r = core::scriptRandom();
  const auto dx = r.range(-100, 100);
  const auto dy = r.range(0, 120);
  return Vec2(source.x + static_cast<float>(dx), source.y + static_cast<float>(dy));
}

// Burst, flight with its fade-out; the icon is shown at from first.
engine::ActionRef flightOf(Vec2 from, Vec2 to) {
  using namespace engine;
  // Place runs before Show so the icon never appears at its old position. The fade waits 19/60 s
  // and lasts 6/60 s, together the 25/60 s of the flight, so the icon vanishes as it arrives.
  // Burst and flight take 1 s in all.
  return Sequence::create({
      Place::create(from),
      Show::create(),
      EaseAction::create(MoveTo::create(kBurstTime, burstPoint(from)), Ease::CubicOut),
      Spawn::create({EaseAction::create(MoveTo::create(kFlyTime, to), Ease::CubicIn),
                     Sequence::create({DelayTime::create(kFadeDelay), FadeOut::create(kFadeTime)})}),
  });
}

struct Flight {
  int count = 0;
  std::string icon;
  std::string startSound, landSound;
  Vec2 from, to;
  std::function<void(int)> landed;  // may be empty
};

// Icons start 2/60 s apart. With the full 30 the last sets off after 29 * 2/60, about 0.97 s, and
// lands at about 1.97 s, inside the 3 s HUD lock.
void fly(const Flight& f) {
  Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  for (int i = 1; i <= f.count; ++i) {
    core::Ref<Node> icon = PortraitUtil::GetIconNode(f.icon);
    scene->addChild(icon, kZOrder);
    // The fade acts on the icon's root node; without cascading, its children would stay opaque.
    icon->setCascadeOpacityEnabled(true);
    icon->setVisible(false);
    icon->setScale(kIconScale);
    // Copies for the lambdas: they run in later frames, when the Flight passed by reference is
    // already gone.
    std::string start = f.startSound, land = f.landSound;
    std::function<void(int)> landed = f.landed;
    icon->runAction(engine::Sequence::create({
        engine::DelayTime::create(static_cast<float>(i - 1) * kSpacing),
        engine::CallFunc::create([start] { playEffect(start); }),
        flightOf(f.from, f.to),
        engine::CallFunc::create([land, landed, i] {
          playEffect(land);
          if (landed) landed(i);
        }),
        engine::RemoveSelf::create(),
    }));
  }
}

void showLabel(Vec2 source, double amount, engine::Color3B colour) {
  Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  auto label = engine::ui::Text::create(core::formatNumber(amount), "Helvetia", 30);
  label->setTextColor(engine::ui::Color4B{colour.r, colour.g, colour.b, 255});
  label->enableOutline(engine::ui::Color4B{41, 41, 41, 255}, 3);
  label->setPosition(source.x, source.y + kLabelStart);
  scene->addChild(label, kZOrder);
  label->runAction(engine::Sequence::create({
      engine::Spawn::create({engine::MoveTo::create(kLabelTime, Vec2(source.x, source.y + kLabelRise)),
                             engine::Sequence::create({engine::DelayTime::create(kLabelFadeDelay),
                                                       engine::FadeOut::create(kLabelFadeTime)})}),
      engine::RemoveSelf::create(),
  }));
}

// The negated test also turns NaN into 0. Any positive amount gives at least one icon: 1 / 150
// rounds up to 1, while 6000 / 150 = 40 is held to 30.
int cappedCount(double amount, double perIcon) {
  if (!(amount > 0)) return 0;
  return core::clampWhole(std::ceil(amount / perIcon), 0, {0, kMaxIcons});
}

// Gives no point when the view is absent, does not offer the method, or answers with something
// other than an {x, y} table; only the absent view is logged.
std::optional<Vec2> destOf(Node* view, const char* method, const char* missing) {
  if (!view) {
    core::printInfo("%s", missing);
    return std::nullopt;
  }
  if (!offers(*view, method)) return std::nullopt;
  return pointFrom(view->invoke(method));
}

// Player and hero experience differ only in icon and search. The search runs just when no target
// was given, and if it fails neither icons nor label appear.
void flyExperience(double amount, std::optional<Vec2> source, std::optional<Vec2> target, const char* icon,
                   std::optional<Vec2> (*search)()) {
  if (!source) return;
  if (!target) target = search();
  if (!target) return;
  fly({cappedCount(amount, kXPPerIcon), icon, kXPCollect, kXPDing, *source, *target, {}});
  showLabel(*source, amount, kXPColour);
}

}  // namespace

int currencyIconCount(int type, double amount) { return cappedCount(amount, type == kRMB ? 1 : kCurrencyPerIcon); }

// Whole shares with the remainder on the last keep the sum exact: 400 over 3 icons gives 133, 133
// and 134. n must be at least 1, which holds where a landed icon asks.
double iconShare(double amount, int n, int i) {
  const double each = std::floor(amount / n);
  return i < n ? each : amount - each * (n - 1);
}

std::optional<Vec2> pointFrom(const core::Value& v) {
  if (!v.isTable()) return std::nullopt;
  const core::Value x = v.asTable().get("x"), y = v.asTable().get("y");
  if (!x.isNumber() || !y.isNumber()) return std::nullopt;
  return Vec2(static_cast<float>(x.asNumber()), static_cast<float>(y.asNumber()));
}

core::Value pointValue(Vec2 p) {
  return core::Value(core::Table::map({{"x", static_cast<double>(p.x)}, {"y", static_cast<double>(p.y)}}));
}

// Action points aim at a bar inside the main view; other types ask the currency or country view,
// whichever is met first. The view is returned with the point so that the caller can lock and
// credit it.
std::optional<Target> SearchCurrencyGetDestPos(int type) {
  if (type == kActionPt) {
    Node* view = cachedView(ActionPoints, {kMainView});
    if (!view) {
      core::printInfo("no worldmap.ui.uimain");
      return std::nullopt;
    }
    const core::Value bar = view->member("loadingBarActPt");
    Node* node = bar.isHost() ? dynamic_cast<Node*>(&bar.asHost()) : nullptr;
    if (!node || !node->getParent()) return std::nullopt;
    // A node's position is in its parent's space, so the parent converts it. The point is then
    // moved right by half the bar's width.
    Vec2 p = node->getParent()->convertToWorldSpace(node->getPosition());
    p.x += node->getContentSize().width / 2;
    return Target{p, core::Ref<core::HostObject>(view)};
  }
  Node* view = cachedView(Currencies, {kCurrencyView, kCountryView});
  if (!view) {
    core::printInfo("no uicitymainuicurrency");
    return std::nullopt;
  }
  if (!offers(*view, "GetResDestPos")) return std::nullopt;
  auto p = pointFrom(view->invoke("GetResDestPos", type));
  if (!p) return std::nullopt;
  return Target{*p, core::Ref<core::HostObject>(view)};
}

std::optional<Vec2> SearchPlayerXPGetDestPos() {
  return destOf(cachedView(PlayerXP, {kMainView}), "GetXPDestPos", "no worldmap.ui.uimain");
}
std::optional<Vec2> SearchTeamHeroXPGetDestPos() {
  return destOf(cachedView(HeroXP, {kMainView}), "GetHeroXPDestPos", "no uimain");
}
std::optional<Vec2> SearchItemGetDestPos() {
  return destOf(cachedView(Items, {kMainView}), "GetItemDestPos", "no worldmap.ui.uimain");
}

void ResourceGet(int type, double amount, std::optional<Vec2> source, std::optional<Vec2> target,
                 std::optional<core::Value> creditFlag) {
  // The HUD is known only when the target was searched for; a caller that names the target gets
  // the flight and label without lock or credit.
  if (!source) return;
  core::Ref<core::HostObject> hud;
  if (!target) {
    auto found = SearchCurrencyGetDestPos(type);
    if (!found) return;
    target = found->pos;
    hud = found->hud;
  }
  const auto name = currencyName(type);
  // Checked before the lock, so a currency without a name leaves the HUD untouched.
  if (!name) {
    kLog.info("no name for currency %d", type);
    return;
  }
  const int n = currencyIconCount(type, amount);
  callIfOffered(hud.get(), "LockCurrency", type, kLockTag, kLockSeconds);
  callIfOffered(hud.get(), "LockActionPoint", kLockTag, kLockSeconds);
  std::function<void(int)> landed;
  // With a creditFlag the HUD is still locked, but no share is added and no unlock is sent from
  // here. The lambda holds a reference to the view, so it outlives the icons still in flight.
  if (!creditFlag && hud) {
    landed = [hud, type, amount, n](int i) {
      const double share = iconShare(amount, n, i);
      callIfOffered(hud.get(), "AddCurrency", type, share);
      callIfOffered(hud.get(), "AddActionPoint", share);
      // Only the last icon goes on to unlock, after its own share has been added. The tag must
      // match the one used to lock.
      if (i < n) return;
      callIfOffered(hud.get(), "UnlockCurrency", type, kLockTag);
      callIfOffered(hud.get(), "UnlockActionPoint", kLockTag);
    };
  }
  const std::string sound = "audio/sound/base/currency_" + *name;
  fly({n, "currency/" + *name, sound + "_collect.mp3", sound + "_ding.mp3", *source, *target, landed});
  showLabel(*source, amount, currencyColour(type));
}

void PlayerXPGet(double amount, std::optional<Vec2> source, std::optional<Vec2> target) {
  flyExperience(amount, source, target, "other/playerxp", &SearchPlayerXPGetDestPos);
}

void TeamHeroXPGet(double amount, std::optional<Vec2> source, std::optional<Vec2> target) {
  flyExperience(amount, source, target, "currency/heroxp", &SearchTeamHeroXPGetDestPos);
}

// One icon per item up to the cap, with no number label. Nothing flies when the item service is
// absent or the id has no template.
void ItemGet(double tmplId, double amount, std::optional<Vec2> source, std::optional<Vec2> target) {
  if (!source) return;
  if (!target) target = SearchItemGetDestPos();
  if (!target) return;
  ItemTemplates* items = itemTemplates();
  if (!items) return;
  const core::Value tmpl = items->itemOrEquipTemplate(tmplId);
  if (!tmpl.isTable()) return;
  const core::Value icon = tmpl.asTable().get("icon");
  fly({cappedCount(amount, 1), "item/" + core::toDisplayText(icon), kXPCollect, kXPDing, *source, *target, {}});
}

// The count is used as given, without the icon cap. A null node from the maker is skipped but
// keeps its time slot, so later nodes do not move up. Unlike in fly, landed runs after the node
// has left its parent.
void CreateResourceAnima(int count, NodeMaker maker, Vec2 from, Vec2 to, std::function<void(int)> landed) {
  for (int i = 1; i <= count; ++i) {
    core::Ref<Node> node = maker(i);
    if (!node) continue;
    node->setVisible(false);
    node->runAction(engine::Sequence::create({
        engine::DelayTime::create(static_cast<float>(i - 1) * kSpacing),
        flightOf(from, to),
        engine::CallFunc::create([raw = node.get(), landed, i] {
          // Kept alive until the callback is done with it.
          core::Ref<Node> held(raw);
          held->removeFromParent();
          if (landed) landed(i);
        }),
    }));
  }
}

// Ends on overlay(false), so a completed run leaves the node without the overlay.
void blink(Node& node) {
  Node* n = &node;
  auto overlay = [n](bool on) { return engine::CallFunc::create([n, on] { ColorUtil::SetNodeOverlay(*n, on); }); };
  node.runAction(engine::Sequence::create(
      {engine::DelayTime::create(0.2f), overlay(true), engine::DelayTime::create(0.2f), overlay(false),
       engine::DelayTime::create(0.2f), overlay(true), engine::DelayTime::create(0.2f), overlay(false)}));
}

// One pulse lasts twice the interval, 1 s at the default 0.5. It begins from the node's current
// opacity and runs until the action is stopped.
void blinkFade(Node& node, float interval, std::uint8_t lowest) {
  node.runAction(engine::RepeatForever::create(
      engine::Sequence::create({engine::FadeTo::create(interval, lowest), engine::FadeTo::create(interval, 255)})));
}

// The cleanup handlers stay on the views; they find their slot empty or refilled and leave it
// alone.
void Reset() {
  for (auto& v : cache().view) v = nullptr;
}

[[maybe_unused]] const bool kResetListed = addStaticReset("AnimationUtil", &Reset);

}  // namespace app::AnimationUtil
