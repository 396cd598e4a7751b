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

const core::MemberTable<HintResPoint>& HintResPoint::memberTable() { return members(); }

}  // namespace worldmap
