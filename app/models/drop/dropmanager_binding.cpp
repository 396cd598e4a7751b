// What data may reach of the drop manager by name: the type codes, root and
// sub types, sorting and merging of record lists, the pushed-list cache and
// reward names. Lists are tables of {type, param, amount} records; a sort
// reorders the table in place, a merge keeps unmerged records themselves.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "core/table.hpp"
#include "engine/node.hpp"
#include "engine/ui/text.hpp"

namespace drop {

namespace {

using DM = DropManager;

// Builds a new table on each call, so whoever receives it can change it without touching the Drop
// it came from.
core::Value recordOf(const Drop& d) {
  return core::Value(core::Table::map({{core::Value("type"), core::Value(d.type)},
                                       {core::Value("param"), core::Value(d.param)},
                                       {core::Value("amount"), core::Value(d.amount)}}));
}

core::Value listOf(const std::vector<Drop>& drops) {
  auto t = core::Table::make();
  for (const Drop& d : drops) t->push(recordOf(d));
  return core::Value(t);
}

// A list argument's records from 1 up to the first gap.
std::vector<core::Value> recordsOf(const core::Value& list) {
  // A value that is not a table reads as an empty list rather than an error. With records at 1, 2
  // and 4, only the first two are returned.
  std::vector<core::Value> out;
  if (!list.isTable()) return out;
  for (double i = 1;; ++i) {
    core::Value r = list.asTable().get(i);
    if (r.isNil()) break;
    out.push_back(std::move(r));
  }
  return out;
}

// Sorts positions instead of Drops, so the caller's own record values go back into the table and
// fields beyond type, param and amount are not lost. Records that compare equal may change places,
// as std::sort is not stable.
core::Value sortList(DM&, core::Args a) {
  core::Ref<core::Table> list = core::argAs<core::Ref<core::Table>>(a, 0, "SortDropList");
  std::vector<core::Value> records = recordsOf(core::Value(list));
  std::vector<std::size_t> order(records.size());
  std::vector<Drop> drops;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // order and drops stay parallel to records: after the sort, order {2, 0, 1} means the third
    // record comes first.
    order[i] = i;
    drops.push_back(dropOf(records[i]));
  }
  std::sort(order.begin(), order.end(),
            [&](std::size_t x, std::size_t y) { return dropComesFirst(drops[x], drops[y]); });
  // Writes from the copy in records, so overwriting position 1 does not lose the value that stood
  // there. Entries behind a gap were not read and stay where they are.
  for (std::size_t i = 0; i < order.size(); ++i) list->set(core::Value(static_cast<double>(i + 1)), records[order[i]]);
  return {};
}

// Each argument is one list, and their records are joined in argument order. An argument that is
// not a table adds nothing.
core::Value mergeLists(DM&, core::Args a) {
  std::vector<core::Value> records;
  for (const core::Value& list : a)
    for (core::Value& r : recordsOf(list)) records.push_back(std::move(r));
  // drops has one element for each element of records, in the same order; the kept index from
  // mergePlan relies on that to find the original record.
  std::vector<Drop> drops;
  for (const core::Value& r : records) drops.push_back(dropOf(r));
  auto out = core::Table::make();
  // Two mergeable records of one type and param with amounts 3 and 4 become one new record of 7,
  // while a kept entry passes its own record on.
  for (const MergedEntry& e : mergePlan(drops)) out->push(e.kept ? records[*e.kept] : recordOf(e.sum));
  return core::Value(out);
}

core::Value dropTypes() {
  auto t = core::Table::make();
  for (const DropTypeName& n : dropTypeNames()) t->set(core::Value(n.name), core::Value(n.code));
  return core::Value(t);
}

// A node argument, or null for nothing and for a value of another kind.
template <class T>
T* nodeAt(core::Args a, std::size_t i) {
  // A host object of another class also gives null through the cast, so SetDrop treats a wrong
  // widget like a missing one.
  const core::Value& v = core::arg(a, i);
  return v.isHost() ? dynamic_cast<T*>(&v.asHost()) : nullptr;
}

// For methods that cannot work without the node. The index counts from 0 but the error counts from
// 1, so i = 1 is reported as argument 2. The dereference at the end relies on raiseBadArgument not
// returning.
engine::Node& needNode(core::Args a, std::size_t i, const char* method) {
  engine::Node* n = nodeAt<engine::Node>(a, i);
  if (!n) core::raiseBadArgument(static_cast<int>(i + 1), method, "node", core::arg(a, i).kindName());
  return *n;
}

std::vector<Drop> dropsOf(const core::Value& list) {
  std::vector<Drop> out;
  for (const core::Value& r : recordsOf(list)) out.push_back(dropOf(r));
  return out;
}

double numberOr(core::Args a, std::size_t i, double fallback) { return core::arg(a, i).numberOr(fallback); }

const core::MemberTable<DM>& members() {
  // Built once, on the first call, and kept until the program ends, so the reference handed out
  // stays valid.
  static const auto table = [] {
    core::MemberTable<DM> t;
    t.field("DROP_TYPE", [](DM&) { return dropTypes(); })
        .field("remoteDropInfo",
               [](DM& m) {
                 // A snapshot made at each read: changing it does not change the cache, and
                 // reading it does not pop a list.
                 auto cache = core::Table::make();
                 for (const auto& [key, drops] : m.remoteDropInfo()) cache->set(core::Value(key), listOf(drops));
                 return core::Value(cache);
               })
        .method("GetRootDropType",
                [](DM&, core::Args a) {
                  return core::Value(GetRootDropType(core::argAs<double>(a, 0, "GetRootDropType")));
                })
        .method(
            "GetSubDropType",
            [](DM&, core::Args a) { return core::Value(GetSubDropType(core::argAs<double>(a, 0, "GetSubDropType"))); })
        .method(
            "isDropCanMerge",
            [](DM&, core::Args a) { return core::Value(isDropCanMerge(core::argAs<double>(a, 0, "isDropCanMerge"))); })
        .method("SortDropList", sortList)
        .method("MergeDropAry", mergeLists)
        .method("PopRemoteDrop",
                [](DM& m, core::Args a) {
                  // This removes the list, so data has to keep the result; asking again for the
                  // same key gives nil.
                  std::optional<std::vector<Drop>> list = m.PopRemoteDrop(core::argAs<double>(a, 0, "PopRemoteDrop"));
                  return list ? listOf(*list) : core::Value();
                })
        .method("SetDrop",
                [](DM& m, core::Args a) {
                  // The four widgets are optional here, unlike the node of the SetNodeDrop
                  // methods, which raises an error when it is missing.
                  m.SetDrop(dropOf(core::arg(a, 0)), nodeAt<engine::Node>(a, 1), nodeAt<engine::ui::Text>(a, 2),
                            nodeAt<engine::ui::Text>(a, 3), nodeAt<engine::Node>(a, 4), core::arg(a, 5).truthy());
                  return core::Value();
                })
        .method("SetNodeDrop",
                [](DM& m, core::Args a) {
                  m.SetNodeDrop(dropOf(core::arg(a, 0)), needNode(a, 1, "SetNodeDrop"));
                  return core::Value();
                })
        .method("SetNodeDropAry",
                [](DM& m, core::Args a) {
                  m.SetNodeDropAry(dropsOf(core::arg(a, 0)), needNode(a, 1, "SetNodeDropAry"), core::arg(a, 2).truthy(),
                                   static_cast<float>(numberOr(a, 3, 0)));
                  return core::Value();
                })
        .method("SetNodeDropAryContainer",
                [](DM& m, core::Args a) {
                  const char* name = "SetNodeDropAryContainer";
                  // The width is read as a required argument because the rows wrap by it; the two
                  // spacings fall back to 0.
                  m.SetNodeDropAryContainer(dropsOf(core::arg(a, 0)), needNode(a, 1, name),
                                            static_cast<float>(core::argAs<double>(a, 2, name)),
                                            static_cast<float>(numberOr(a, 3, 0)),
                                            static_cast<float>(numberOr(a, 4, 0)));
                  return core::Value();
                })
        .method("GetDropName", [](DM& m, core::Args a) {
          std::optional<std::string> name = m.GetDropName(dropOf(core::arg(a, 0)));
          return name ? core::Value(*name) : core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<DropManager>& DropManager::memberTable() { return members(); }

}  // namespace drop
