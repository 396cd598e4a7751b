// What data and the screens that meet the standalone city icon by name may
// call: onUpdate (site config), UpdateScale (zoom) and onTouch.

#include "app/views/campaignmap/nodecity.hpp"
#include "core/table.hpp"

namespace campaignmap {
namespace {

const core::MemberTable<NodeCity>& members() {
  static const auto table = [] {
    core::MemberTable<NodeCity> t;
    t.method("onUpdate",
             [](NodeCity& n, core::Args a) {
               n.onUpdate(core::arg(a, 0));
               return core::Value();
             })
        .method("UpdateScale",
                [](NodeCity& n, core::Args a) {
                  n.UpdateScale(core::arg(a, 0).numberOr(1));
                  return core::Value();
                })
        .method("onTouch", [](NodeCity& n, core::Args) {
          n.onTouch();
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<NodeCity>& NodeCity::memberTable() { return members(); }

}  // namespace campaignmap
