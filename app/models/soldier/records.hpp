#pragma once
// The player's records of one table in a fixed order (record id upward),
// so answers built from them repeat from run to run.

#include <string_view>
#include <utility>
#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"

namespace playerdata {
class PlayerDataMgr;
}

namespace soldier {

// Records of tag whose field equals value (every record without a field).
std::vector<core::Ref<core::HostObject>> sortedRecords(const playerdata::PlayerDataMgr& data, std::string_view tag,
                                                       const char* field = nullptr, double value = 0);

// The same records for one walk, in the same order, laid out in a list the
// thread keeps for its next walk: the red dots walk them every second, and
// a walk then allocates nothing. Walks nest (each has its own list); the
// records are read when the walk starts.
class SortedWalk {
 public:
  SortedWalk(const playerdata::PlayerDataMgr& data, std::string_view tag, const char* field = nullptr,
             double value = 0);
  ~SortedWalk();
  SortedWalk(const SortedWalk&) = delete;
  SortedWalk& operator=(const SortedWalk&) = delete;

  using Row = std::pair<double, core::Ref<core::HostObject>>;  // record id, record
  const std::vector<Row>& rows() const { return *rows_; }
  auto begin() const { return rows_->begin(); }
  auto end() const { return rows_->end(); }
  bool empty() const { return rows_->empty(); }
  std::size_t size() const { return rows_->size(); }

 private:
  std::vector<Row>* rows_;
};

// A number field of any record; 0 when absent.
double num(const core::Value& record, std::string_view name);

}  // namespace soldier
