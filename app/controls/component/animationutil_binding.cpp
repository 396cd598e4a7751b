// AnimationUtil as data sees it: the module "animationUtil" of the
// component registry. Points are {x, y} tables; a target of nil searches
// the HUD. A fifth argument of ResourceGet other than nil turns the
// crediting off.

#include <string>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/animationutil.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace app::AnimationUtil {

namespace {

// The index counts from 0 while the error counts from 1, so index 0 is reported as argument 1.
// Numbers in text form are not converted; they raise like any other kind.
double numberArg(core::Args a, std::size_t i, const char* operation) {
  const core::Value& v = core::arg(a, i);
  if (!v.isNumber()) core::raiseBadArgument(i + 1, operation, "number", v.kindName());
  return v.asNumber();
}

// Raises for nil and for host objects that are not nodes, so the reference returned is always a
// real node.
engine::Node& nodeArg(core::Args a, std::size_t i, const char* operation) {
  const core::Value& v = core::arg(a, i);
  auto* node = v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
  if (!node) core::raiseBadArgument(i + 1, operation, "node", v.kindName());
  return *node;
}

core::Value pointOrNil(std::optional<engine::Vec2> p) { return p ? pointValue(*p) : core::Value(); }

}  // namespace

// Builds a new module object on each call. The wrappers check arguments strictly where a number or
// node is required, while a missing or malformed point becomes an empty optional: no source means
// nothing plays, no target means the HUD is searched.
core::Value module() {
  auto m = ServiceModule::create("AnimationUtil");
  m->method("ResourceGet", core::function([](core::Args a) {
              std::optional<core::Value> flag;
              // The test is for nil rather than truth, so an explicit false is passed on and turns
              // crediting off as well.
              if (!core::arg(a, 4).isNil()) flag = core::arg(a, 4);
              ResourceGet(core::wholeOr(numberArg(a, 0, "ResourceGet"), 0), numberArg(a, 1, "ResourceGet"),
                          pointFrom(core::arg(a, 2)), pointFrom(core::arg(a, 3)), flag);
            }))
      .method("PlayerXPGet", core::function([](core::Args a) {
                PlayerXPGet(numberArg(a, 0, "PlayerXPGet"), pointFrom(core::arg(a, 1)), pointFrom(core::arg(a, 2)));
              }))
      .method("TeamHeroXPGet", core::function([](core::Args a) {
                TeamHeroXPGet(numberArg(a, 0, "TeamHeroXPGet"), pointFrom(core::arg(a, 1)), pointFrom(core::arg(a, 2)));
              }))
      .method("ItemGet", core::function([](core::Args a) {
                ItemGet(numberArg(a, 0, "ItemGet"), numberArg(a, 1, "ItemGet"), pointFrom(core::arg(a, 2)),
                        pointFrom(core::arg(a, 3)));
              }))
      .method("CreateResourceAnima", core::function([](core::Args a) {
                // A negative count becomes 0, so the maker is then never called.
                const int count = core::clampWhole(numberArg(a, 0, "CreateResourceAnima"), 0, {.lo = 0});
                auto maker = callableArg(a, 1, "CreateResourceAnima");
                auto from = pointFrom(core::arg(a, 2)), to = pointFrom(core::arg(a, 3));
                // Raised here because this operation has no HUD search to fall back on: both
                // points are required.
                if (!from || !to) core::raise("CreateResourceAnima: from and to must be points");
                // The callback is optional, and any value that is not callable counts as none. The
                // lambda below keeps a reference, since landings come frames after this call has
                // returned.
                core::Ref<core::Callable> landed =
                    core::arg(a, 4).isCallable() ? core::arg(a, 4).callableRef() : core::Ref<core::Callable>();
                CreateResourceAnima(
                    count,
                    [maker](int i) {
                      const core::Value v = maker->invoke(static_cast<double>(i));
                      // An answer that is not a node becomes a null reference, which the flight
                      // loop skips. The reference is taken while v still holds the node.
                      auto* n = v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
                      return core::Ref<engine::Node>(n);
                    },
                    *from, *to,
                    [landed](int i) {
                      if (landed) landed->invoke(static_cast<double>(i));
                    });
              }))
      .method("blink", core::function([](core::Args a) { blink(nodeArg(a, 0, "blink")); }))
      .method("blinkFade", core::function([](core::Args a) {
                // Both options are lenient, unlike the node: an interval that is not a number
                // gives the 0.5 s default, and lowest is fitted to the 0 to 255 range of an
                // opacity byte, with 0 as the fallback.
                const core::Value& interval = core::arg(a, 1);
                const core::Value& lowest = core::arg(a, 2);
                blinkFade(nodeArg(a, 0, "blinkFade"),
                          interval.isNumber() ? static_cast<float>(interval.asNumber()) : 0.5f,
                          core::clampWhole<std::uint8_t>(lowest, 0));
              }))
      .method("SearchCurrencyGetDestPos", core::function([](core::Args a) -> core::Value {
                auto t = SearchCurrencyGetDestPos(core::wholeOr(numberArg(a, 0, "SearchCurrencyGetDestPos"), 0));
                if (!t) return {};
                // The view goes along with the point so that data can lock and credit the same HUD
                // view itself. When the search fails the answer is nil, not a table with empty
                // fields.
                return core::Value(core::Table::map({{"pos", pointValue(t->pos)}, {"view", core::Value(t->hud)}}));
              }))
      .method("SearchPlayerXPGetDestPos",
              core::function([](core::Args) { return pointOrNil(SearchPlayerXPGetDestPos()); }))
      .method("SearchTeamHeroXPGetDestPos",
              core::function([](core::Args) { return pointOrNil(SearchTeamHeroXPGetDestPos()); }))
      .method("SearchItemGetDestPos", core::function([](core::Args) { return pointOrNil(SearchItemGetDestPos()); }));
  return core::Value(core::Ref<core::HostObject>(m));
}

}  // namespace app::AnimationUtil

namespace app {
void registerAnimationUtil() {
  // Hands over the function itself, not its result, so no module is built by this line.
  ServiceCatalog::instance().provide("component", "animationUtil", AnimationUtil::module);
}
}  // namespace app
