/*
 * Works out where a drop's icons start in world space and hands the drop to the AnimationUtil
 * function for its kind.
 */
#include "app/controls/component/dropflight.hpp"

#include <cmath>
#include <cstdint>

#include "app/controls/component/animationutil.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"

namespace app::AnimationUtil {

void AnimaDrop(const DropFlight& entry, engine::Node* origin, std::optional<core::Value> creditFlag) {
  if (!origin) return;
  engine::Vec2 from;
  if (origin->getParent()) {
    const engine::Size size = origin->getContentSize();
    // The centre in origin's own space, so a node of 80 by 40 starts its icons from (40, 20)
    // before conversion.
    from = origin->convertToWorldSpace({size.width / 2, size.height / 2});
  } else {
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    from = {screen.width / 2, screen.height / 2};
  }
  // Only the low 16 bits choose the kind: 65540 (0x10004) masks to 4, an item. A kind not listed
  // below does nothing.
  const auto root = static_cast<int>(core::wholeOr<std::int64_t>(std::trunc(entry.droptype), 0) & 0xFFFF);
  switch (root) {
    case kDropCurrency:
      ResourceGet(core::wholeOr(entry.dropparam, 0), entry.dropamount, from, std::nullopt, std::move(creditFlag));
      break;
    case kDropPlayerXP: PlayerXPGet(entry.dropamount, from); break;
    case kDropItem: ItemGet(entry.dropparam, entry.dropamount, from); break;
    case kDropTeamHeroXP: TeamHeroXPGet(entry.dropamount, from); break;
    default: break;
  }
}

}  // namespace app::AnimationUtil
