// What the war map's task jump and the tutorial's steps reach on the
// war-city popup by name: its city, the fief holders' count, and the
// lighting of a button.

#include "app/views/war/uihintcitywar.hpp"
#include "core/callable.hpp"

namespace war {
namespace {

const core::MemberTable<UIHintCityWar>& members() {
  static const auto table = [] {
    core::MemberTable<UIHintCityWar> t;
    t.field("cityId", &UIHintCityWar::cityId)
        .field("powerAmt", [](UIHintCityWar& h) { return h.powerAmt ? core::Value(*h.powerAmt) : core::Value(); })
        .method("lightButton",
                [](UIHintCityWar& h, core::Args a) {
                  h.lightButton(core::arg(a, 0).numberOr(0));
                  return core::Value();
                })
        .method("lightChallengeButton", [](UIHintCityWar& h, core::Args) {
          h.lightChallengeButton();
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIHintCityWar>& UIHintCityWar::memberTable() { return members(); }

}  // namespace war
