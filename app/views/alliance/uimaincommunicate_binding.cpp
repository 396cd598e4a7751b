// What the nation's feed and data may call on a feed cell: onUpdate with
// the row.

#include "app/views/alliance/uimaincommunicate.hpp"

namespace alliance {
namespace {

const core::MemberTable<FeedCell>& members() {
  static const auto table = [] {
    core::MemberTable<FeedCell> t;
    t.method("onUpdate", [](FeedCell& c, core::Args a) {
      c.onUpdate(core::arg(a, 0));
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<FeedCell>& FeedCell::memberTable() { return members(); }

}  // namespace alliance
