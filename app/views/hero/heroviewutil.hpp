#pragma once
// Small helpers the hero screens share.

#include <functional>

#include "engine/node.hpp"
#include "packages/mvc/myapp.hpp"

namespace hero {
class HeroManager;
}

namespace heroview {

// The four attributes in the order the screens show them, and the tags
// their tooltips take.
inline constexpr const char* kAttrKeys[4] = {"attack", "defence", "magic", "soldiers"};
inline constexpr const char* kAttrTags[4] = {"攻击", "防御", "魔法", "带兵"};

}  // namespace heroview
