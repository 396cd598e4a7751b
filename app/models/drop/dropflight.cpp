/*
 * Works out a start point in world space, then picks the fly-in that matches the entry's root drop
 * type.
 */
#include "app/models/drop/dropflight.hpp"

#include "app/controls/component/animationutil.hpp"
#include "app/models/drop/droplist.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"

namespace drop {

void AnimaDrop(const DropFlight& entry, engine::Node* origin, std::optional<core::Value> creditFlag) {
  if (!origin) return;
  engine::Vec2 from;
  if (origin->getParent()) {
    const engine::Size size = origin->getContentSize();
    // The conversion takes a point in the node's own space, so half its size is its centre.
    from = origin->convertToWorldSpace({size.width / 2, size.height / 2});
  } else {
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    from = {screen.width / 2, screen.height / 2};
  }
  namespace anim = app::AnimationUtil;
  // Only the root kind counts, so an entry with a sub type flies like its plain kind.
  switch (GetRootDropType(entry.droptype)) {
    case DROP_TYPE::Currency:
      // A dropparam that is not a whole number is passed on as code 0.
      anim::ResourceGet(core::wholeOr(entry.dropparam, 0), entry.dropamount, from, std::nullopt, std::move(creditFlag));
      break;
    case DROP_TYPE::PlayerXP: anim::PlayerXPGet(entry.dropamount, from); break;
    case DROP_TYPE::Item: anim::ItemGet(entry.dropparam, entry.dropamount, from); break;
    case DROP_TYPE::TeamHeroXP: anim::TeamHeroXPGet(entry.dropamount, from); break;
    default: break;
  }
}

}  // namespace drop
