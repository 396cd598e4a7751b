#pragma once
// A read-only overlay of several records, so that a player's record and its
// template read as one. Sources are held by reference (later changes show
// through); writes stay in the overlay.

#include <string_view>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "core/host.hpp"
#include "core/table.hpp"

namespace app {

class MergedRecord final : public core::HostObject {
 public:
  explicit MergedRecord(core::Args sources);

  // Own field first, then the sources in order, the first that has the
  // field giving it; an absent source ends the search. "mergeAry" is the
  // list of sources.
  core::Value get(std::string_view name) const;
  void set(std::string_view name, core::Value value);
  // Only what the overlay itself holds: mergeAry and the fields written.
  core::Ref<core::Table> ownFields() const;
  const std::vector<core::Value>& sources() const { return sources_; }

  std::string_view typeName() const override { return "MergeInfo"; }
  core::Value member(std::string_view name) override { return get(name); }
  void setMember(std::string_view name, const core::Value& v) override { set(name, v); }

 private:
  std::vector<core::Value> sources_;
  core::Ref<core::Table> mergeAry_;
  core::Ref<core::Table> own_;
};

// The overlay of the given records, asked in this order.
core::Ref<MergedRecord> MergeInfo(core::Args records);
template <class... A>
core::Ref<MergedRecord> MergeInfo(const core::Value& first, const A&... rest) {
  const core::Value argv[] = {first, core::Value(rest)...};
  return MergeInfo(core::Args(argv, 1 + sizeof...(A)));
}

}  // namespace app
