#pragma once
// Feedback effects of ViewUtil that feature screens share:
//   - FloatBonusBefore / FloatBonus: a snapshot of currencies and item
//     totals taken before a request, and after its reply a good-news toast
//     "获得{1}x{2}" for every currency and item template that grew;
//   - FloatDrop: the same toast for one reward record;
//   - FloatView: small views rise and fade out, a newer one from the same
//     start pushing the older ones up so they never overlap;
//   - PlayTimePartical: one particle effect on a node for a while, then
//     faded out.
//
// Items are compared as totals per template: several records of one
// template are summed, so splitting or merging stacks is no gain.
//
// The currency, item and drop managers are reached by key; without one the
// part it serves shows nothing. Main thread only.

#include <map>
#include <optional>
#include <string>

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "engine/node.hpp"

namespace app::ViewUtil {

struct BonusSnapshot {
  std::map<int, double> currency;  // currency type -> amount
  std::map<double, double> item;   // item template id -> total stack

  // As data keeps it: {currency = {...}, item = {...}}.
  core::Value toValue() const;
  static BonusSnapshot fromValue(const core::Value& v);
};

BonusSnapshot FloatBonusBefore();
void FloatBonus(const BonusSnapshot& before);
// drop: {type, param, amount}; good news unless good is given as false.
void FloatDrop(const core::Value& drop, bool good = true);

// The view is already placed in the parent's space.
void FloatView(engine::Node& parent, const core::Ref<engine::Node>& view);
// The holders floating from one start ("x_y"), oldest first.
std::size_t floatingCount(engine::Node& parent, const std::string& key);

// Replaces the node's timed effect; without a file only removes it.
void PlayTimePartical(engine::Node& node, const std::optional<std::string>& file, engine::Vec2 pos, float playTime,
                      float fadeTime, float scale);
// The node's current timed effect (null when none).
engine::Node* timedParticle(const engine::Node& node);

inline constexpr const char* kGainText = "获得{1}x{2}";
inline constexpr float kRiseSteps[4] = {4.0f / 30, 4.0f / 30, 8.0f / 30, 24.0f / 30};

}  // namespace app::ViewUtil

namespace app {
// Adds FloatBonusBefore, FloatBonus, FloatDrop, FloatView and
// PlayTimePartical to the component registry's "viewUtil".
void registerFloatBonus();
}  // namespace app
