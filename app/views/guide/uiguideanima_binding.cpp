// What data and the tutorial's manager may read on the animation step.

#include "app/views/guide/uiguideanima.hpp"

namespace guide {
namespace {

const core::MemberTable<UIGuideAnima>& members() {
  static const auto table = [] {
    core::MemberTable<UIGuideAnima> t;
    t.field("tmpl", [](UIGuideAnima& v) { return v.tmpl(); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIGuideAnima>& UIGuideAnima::memberTable() { return members(); }

}  // namespace guide
