// What data may reach of the ranking manager by name: the clear and the
// rows as {rows, own}.

#include "app/models/ranking/rankmanager.hpp"
#include "core/table.hpp"

namespace ranking {
namespace {

using RM = RankManager;

const core::MemberTable<RM>& members() {
  static const auto table = [] {
    core::MemberTable<RM> t;
    t.method("clearCache", [](RM& m, core::Args a) {
       const core::Value& tag = core::arg(a, 0);
       if (tag.isText()) m.clearCache(tag.asText());
       return core::Value();
     }).method("GetRankLevelList", [](RM& m, core::Args) {
      const RankList list = m.GetRankLevelList();
      auto rows = core::Table::make();
      for (const auto& row : list.rows) rows->push(core::Value(row));
      return core::Value(core::Table::list({core::Value(rows), list.own ? core::Value(list.own) : core::Value()}));
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<RankManager>& RankManager::memberTable() { return members(); }

}  // namespace ranking
