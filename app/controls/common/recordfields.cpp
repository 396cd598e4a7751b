#include "app/controls/common/recordfields.hpp"

#include "core/table.hpp"

namespace app {

core::Value recordField(const core::Value& record, std::string_view name) {
  if (record.isTable()) return record.asTable().get(name);
  if (record.isHost()) return record.asHost().member(name);
  return {};
}

double numberField(const core::Value& record, std::string_view name, double fallback) {
  return recordField(record, name).numberOr(fallback);
}

double numberField(const core::Ref<core::HostObject>& record, std::string_view name, double fallback) {
  return record ? record->member(name).numberOr(fallback) : fallback;
}

std::optional<double> numberFieldIf(const core::Value& record, std::string_view name) {
  const core::Value v = recordField(record, name);
  if (!v.isNumber()) return std::nullopt;
  return v.asNumber();
}

std::string textField(const core::Value& record, std::string_view name) {
  const core::Value v = recordField(record, name);
  return v.isNil() ? std::string() : core::toDisplayText(v);
}

}  // namespace app
