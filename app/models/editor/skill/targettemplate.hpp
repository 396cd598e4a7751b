#pragma once
// The target kinds a skill page offers: the nearest enemy (1), the enemies
// next to the main one (2: enemynum, range) and random enemies in range (3:
// enemynum). The other kinds of skill target selection are not offered.

#include "app/models/editor/kindtemplate.hpp"

namespace editor::skill {

const KindTemplates& TargetTemplates();
// The pattern of a new skill's target.params: empty.
core::Value TargetDefault();

}  // namespace editor::skill
