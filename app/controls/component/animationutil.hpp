#pragma once
// Reward flights: when the player collects something, small icons spring
// out of where it was collected and fly one after another to the matching
// display of the main HUD, with a sound as each sets off and lands, while
// the amount rises as a number above the source. For currencies and action
// points the HUD's shown amount is locked for 3 s and credited share by
// share as the icons land, so the number grows with the arrivals instead
// of jumping when the server's records come in. Nothing here changes game
// state; the server grants the rewards.
//
// Neighbours are reached by name: the HUD views by their view names in the
// running scene, the currency and item managers by key. A view offers an
// operation (LockCurrency, AddCurrency, ...) when member(name) gives a
// function; it is then called through call(name, ...).
//
// Every flight draws at most 30 icons, experience and items included (one
// icon per unit of a server amount would flood the scene).
//
// Main thread only; the sequences run as actions in the frame loop.

#include <functional>
#include <optional>
#include <string>

#include "core/host.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace app::AnimationUtil {

inline constexpr int kMaxIcons = 30;
inline constexpr double kCurrencyPerIcon = 150;
inline constexpr double kXPPerIcon = 1000;
inline constexpr float kSpacing = 2.0f / 60;
inline constexpr float kBurstTime = 35.0f / 60;
inline constexpr float kFlyTime = 25.0f / 60;
inline constexpr float kFadeDelay = 19.0f / 60;
inline constexpr float kFadeTime = 6.0f / 60;
inline constexpr float kIconScale = 42.0f / 96;
inline constexpr int kZOrder = 3;
inline constexpr double kLockSeconds = 3;
inline constexpr const char* kLockTag = "AnimationUtil";

inline constexpr int kRMB = 1;
inline constexpr int kActionPt = 8;

inline constexpr const char* kMainView = "worldmap.ui.uimain";
inline constexpr const char* kCurrencyView = "city.uicitymainuicurrency";
inline constexpr const char* kCountryView = "war.country.uicountry";

// A found target: where icons land, and the HUD view to lock and credit
// (null when the caller named the target).
struct Target {
  engine::Vec2 pos;
  core::Ref<core::HostObject> hud;
};

// Icons for a currency amount: ceil(amount / 150), the amount itself for
// RMB; at most 30, none for 0 or less.
int currencyIconCount(int type, double amount);
// The share icon i (from 1) of n credits: floor(amount / n), the rest on
// the last.
double iconShare(double amount, int n, int i);

// creditFlag: given at all (false included) turns crediting off.
void ResourceGet(int type, double amount, std::optional<engine::Vec2> source, std::optional<engine::Vec2> target,
                 std::optional<core::Value> creditFlag = std::nullopt);
void PlayerXPGet(double amount, std::optional<engine::Vec2> source, std::optional<engine::Vec2> target = {});
void TeamHeroXPGet(double amount, std::optional<engine::Vec2> source, std::optional<engine::Vec2> target = {});
void ItemGet(double tmplId, double amount, std::optional<engine::Vec2> source, std::optional<engine::Vec2> target = {});

// The maker adds the node where it belongs (from and to are in its parent's
// space); landed(i) runs as node i has gone.
using NodeMaker = std::function<core::Ref<engine::Node>(int i)>;
void CreateResourceAnima(int count, NodeMaker maker, engine::Vec2 from, engine::Vec2 to,
                         std::function<void(int i)> landed = {});

// Two flashes of the colour overlay in 0.8 s.
void blink(engine::Node& node);
// An endless pulse between full and lowest opacity.
void blinkFade(engine::Node& node, float interval = 0.5f, std::uint8_t lowest = 0);

std::optional<Target> SearchCurrencyGetDestPos(int type);
std::optional<engine::Vec2> SearchPlayerXPGetDestPos();
std::optional<engine::Vec2> SearchTeamHeroXPGetDestPos();
std::optional<engine::Vec2> SearchItemGetDestPos();

// Points travel to and from data as {x, y}.
std::optional<engine::Vec2> pointFrom(const core::Value& v);
core::Value pointValue(engine::Vec2 p);

// The module as data sees it (the operations above by their names).
core::Value module();
// Forgets the cached target views (tests).
void Reset();

}  // namespace app::AnimationUtil

namespace app {
// Provides "component"/"animationUtil".
void registerAnimationUtil();
}  // namespace app
