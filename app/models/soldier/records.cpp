/*
 * Gathers one table's records into a list sorted by record id. Each SortedWalk borrows a list from
 * a per-thread stack and returns it in its destructor, so walks must end on their own thread, in
 * the reverse of the order they began. sortedRecords copies the rows out before its walk ends.
 */
#include "app/models/soldier/records.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/controls/common/mergeinfo.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/table.hpp"

namespace soldier {

namespace {

// One list per walk under way; a list given back is empty and keeps its room.
struct Lists {
  // Held by pointer, so that growing this vector for a nested walk leaves the outer walk's rows_
  // valid.
  std::vector<std::unique_ptr<std::vector<SortedWalk::Row>>> held;
  std::size_t inUse = 0;
};
thread_local Lists tLists;

}  // namespace

SortedWalk::SortedWalk(const playerdata::PlayerDataMgr& data, std::string_view tag, const char* field, double value) {
  Lists& lists = tLists;
  if (lists.inUse == lists.held.size()) lists.held.push_back(std::make_unique<std::vector<Row>>());
  rows_ = lists.held[lists.inUse++].get();
  const core::Table* filter = field ? playerdata::fieldFilter(field, core::Value(value)) : nullptr;
  try {
    data.ForEachPlayerData(tag, filter, [&](const core::Value& k, const core::Value& v) {
      if (v.isHost()) rows_->emplace_back(k.numberOr(0), v.hostRef());
    });
  } catch (...) {
    // A constructor that throws gets no destructor call, so the list is given back here.
    rows_->clear();
    --lists.inUse;
    throw;
  }
  std::sort(rows_->begin(), rows_->end(), [](const Row& a, const Row& b) { return a.first < b.first; });
}

SortedWalk::~SortedWalk() {
  rows_->clear();
  --tLists.inUse;
}

std::vector<core::Ref<core::HostObject>> sortedRecords(const playerdata::PlayerDataMgr& data, std::string_view tag,
                                                       const char* field, double value) {
  const SortedWalk walk(data, tag, field, value);
  std::vector<core::Ref<core::HostObject>> out;
  out.reserve(walk.size());
  for (const auto& [id, record] : walk) out.push_back(record);
  return out;
}

double num(const core::Value& record, std::string_view name) { return app::recordField(record, name).numberOr(0); }

}  // namespace soldier
