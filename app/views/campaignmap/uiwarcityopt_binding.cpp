// What the marker's host and tutorial steps reach on the option ring by
// name: the entries it was built from, its style, and its closing.

#include "app/views/campaignmap/uiwarcityopt.hpp"
#include "core/callable.hpp"

namespace campaignmap {
namespace {

const core::MemberTable<UIWarCityOpt>& members() {
  static const auto table = [] {
    core::MemberTable<UIWarCityOpt> t;
    t.field("optBtInfo", &UIWarCityOpt::optBtInfo)
        .field("style", [](UIWarCityOpt& r) { return core::Value(r.style); })
        .method("doClose", [](UIWarCityOpt& r, core::Args) {
          r.doClose();
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIWarCityOpt>& UIWarCityOpt::memberTable() { return members(); }

}  // namespace campaignmap
