#include "app/controls/common/mergeinfo.hpp"

namespace app {

MergedRecord::MergedRecord(core::Args sources)
    : sources_(sources.begin(), sources.end()), mergeAry_(core::Table::make()), own_(core::Table::make()) {
  // Positions keep their places even for absent sources.
  for (std::size_t i = 0; i < sources_.size(); ++i)
    mergeAry_->set(core::Value(static_cast<double>(i + 1)), sources_[i]);
}

core::Value MergedRecord::get(std::string_view name) const {
  if (name == "mergeAry") return mergeAry_;
  if (const core::Value* own = own_->find(core::Value(name))) return *own;
  for (const auto& src : sources_) {
    if (src.isNil()) break;
    core::Value v = recordField(src, name);
    if (!v.isNil()) return v;
  }
  return {};
}

void MergedRecord::set(std::string_view name, core::Value value) {
  if (name == "mergeAry") {
    // The source list is the overlay's own; replacing it is not a field write.
    return;
  }
  own_->set(name, std::move(value));
}

core::Ref<core::Table> MergedRecord::ownFields() const {
  auto out = core::Table::make();
  out->set("mergeAry", mergeAry_);
  own_->forEach([&](const core::Value& k, const core::Value& v) { out->set(k, v); });
  return out;
}

core::Ref<MergedRecord> MergeInfo(core::Args records) { return core::make<MergedRecord>(records); }

}  // namespace app
