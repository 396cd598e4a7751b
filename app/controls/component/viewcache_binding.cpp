// What data may read on a view's cached picture.

#include "app/controls/component/viewcache.hpp"
#include "engine/render/scene_nodes.hpp"

namespace app {
namespace {

const core::MemberTable<ViewCache>& members() {
  static const auto table = [] {
    core::MemberTable<ViewCache> t;
    t.field("texture", &ViewCache::texture).field("node", &ViewCache::node);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<ViewCache>& ViewCache::memberTable() { return members(); }

}  // namespace app
