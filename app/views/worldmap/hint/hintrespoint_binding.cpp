// What data may call on the resource point's hint: its two sums.

#include "app/views/worldmap/hint/hintrespoint.hpp"

namespace worldmap {

namespace {

const core::MemberTable<HintResPoint>& members() {
  static const auto table = [] {
    core::MemberTable<HintResPoint> t;
    t.method("CaculateIncrease", &HintResPoint::CaculateIncrease)
        .method("CalculateComData", &HintResPoint::CalculateComData);
    return t;
  }();
  return table;
}

}  // namespace

core::Value HintResPoint::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return HintCommonBuilding::member(name); });
}

core::Value HintResPoint::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return HintCommonBuilding::call(method, args); });
}

}  // namespace worldmap
