// What data may call on the ranking's page and row: onUpdate.

#include "app/views/ranking/uirankingmain.hpp"
#include "core/host.hpp"

namespace ranking {
namespace {

// The table is built on the first call and shared by later ones; the function-local static makes
// that first build thread-safe.
const core::MemberTable<UIRankingMainPersonal>& pageMembers() {
  static const auto table = [] {
    core::MemberTable<UIRankingMainPersonal> t;
    // Arguments are ignored, since the page reads its data from the managers itself.
    t.method("onUpdate", [](UIRankingMainPersonal& page, core::Args) {
      page.onUpdate();
      return core::Value();
    });
    return t;
  }();
  return table;
}

const core::MemberTable<UIRankingMainPersonalNode>& rowMembers() {
  static const auto table = [] {
    core::MemberTable<UIRankingMainPersonalNode> t;
    t.method("onUpdate", [](UIRankingMainPersonalNode& row, core::Args a) {
      // The first argument is the ranked player's record, passed on unchecked to the row.
      row.onUpdate(core::arg(a, 0));
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIRankingMainPersonal>& UIRankingMainPersonal::memberTable() { return pageMembers(); }
const core::MemberTable<UIRankingMainPersonalNode>& UIRankingMainPersonalNode::memberTable() { return rowMembers(); }

}  // namespace ranking
