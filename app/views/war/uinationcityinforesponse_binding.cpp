// What the war map's manager reaches on the castellan fight's dialog by
// name: whether it is still open, its form, and the two switches.

#include "app/views/war/uinationcityinforesponse.hpp"
#include "core/callable.hpp"

namespace war {
namespace {

const core::MemberTable<UINationCityInfoResponse>& members() {
  static const auto table = [] {
    core::MemberTable<UINationCityInfoResponse> t;
    t.field("isOpen", &UINationCityInfoResponse::isOpen)
        .field("form", &UINationCityInfoResponse::form)
        .method("onUpdate",
                [](UINationCityInfoResponse& d, core::Args a) {
                  d.onUpdate(core::arg(a, 1), core::arg(a, 2), core::arg(a, 3), core::arg(a, 4));
                  return core::Value();
                })
        .method("onUpdateTitle", [](UINationCityInfoResponse& d, core::Args a) {
          d.onUpdateTitle(core::arg(a, 1));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UINationCityInfoResponse>& UINationCityInfoResponse::memberTable() { return members(); }

}  // namespace war
