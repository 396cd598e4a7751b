// What data may read and call on the holy-city activity manager by name.
// GetRewardList gives {tiers, cityNums, brackets, lastStart} or nothing;
// GetPlayerRank gives {rank, score}.

#include "app/models/campaignmap/holyactivitymgr.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"

namespace campaignmap {
namespace {

using Mgr = HolyActiviryMgr;

// An empty vector gives an empty table rather than nil, so a tier list without entries still keeps
// its place among its neighbours.
core::Value listOf(const std::vector<core::Value>& values) {
  auto list = core::Table::make();
  for (const core::Value& v : values) list->push(v);
  return core::Value(list);
}

// The four parts sit at fixed positions, so data reads them by place. No reward list gives nil,
// which differs from a list whose parts are empty.
core::Value rewardValue(const std::optional<Mgr::RewardList>& r) {
  if (!r) return {};
  auto tiers = core::Table::make();
  for (const auto& t : r->tiers) tiers->push(listOf(t));
  auto cities = core::Table::make();
  for (double c : r->cityNums) cities->push(core::Value(c));
  auto brackets = core::Table::make();
  // Each bracket becomes its own two-entry list, so a bracket from 4 to 10 arrives as {4, 10}.
  for (const auto& [from, to] : r->brackets)
    brackets->push(core::Value(core::Table::list({core::Value(from), core::Value(to)})));
  return core::Value(
      core::Table::list({core::Value(tiers), core::Value(cities), core::Value(brackets), core::Value(r->lastStart)}));
}

// A rank such as "20+" stays text and a plain rank stays a number, so the reader must handle both.
// The empty alternative matches neither test and falls through to nil.
core::Value shown(const Mgr::ShownRank& rank) {
  if (const double* n = std::get_if<double>(&rank)) return core::Value(*n);
  if (const std::string* s = std::get_if<std::string>(&rank)) return core::Value(*s);
  return {};
}

const core::MemberTable<Mgr>& members() {
  // Built once, on the first call, and kept from then on, which lets members() hand out a
  // reference.
  static const auto table = [] {
    core::MemberTable<Mgr> t;
    t.method("GetRewardList", [](Mgr& m, core::Args) -> core::Value { return rewardValue(m.GetRewardList()); })
        .method("GetPlayerRank",
                [](Mgr& m, core::Args) -> core::Value {
                  const auto [rank, score] = m.GetPlayerRank();
                  return core::Value(core::Table::list({shown(rank), core::Value(score)}));
                })
        .method("ReqCurrentRank",
                [](Mgr& m, core::Args a) -> core::Value {
                  // The lambda below copies this reference, so the callable stays alive until the
                  // reply arrives, long after the argument list is gone.
                  core::Ref<core::Callable> f(core::argAs<core::Callable*>(a, 0, "ReqCurrentRank"));
                  // Called without a callable, the request still goes out, and a successful reply
                  // then only replaces the kept ranking.
                  if (!f) {
                    m.ReqCurrentRank();
                    return {};
                  }
                  m.ReqCurrentRank([f](const core::Ref<core::Table>& list) {
                    // The array lives just for this call. It carries the list as a shared table,
                    // so what the callback writes into it also shows in the manager's ranking.
                    const core::Value args[] = {core::Value(list)};
                    f->call(core::Args(args, 1));
                  });
                  return {};
                })
        .method("GetRankList", [](Mgr& m, core::Args) -> core::Value { return core::Value(m.GetRankList()); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<HolyActiviryMgr>& HolyActiviryMgr::memberTable() { return members(); }

}  // namespace campaignmap
