// What data may call on the war activities page and its row: onUpdate.

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/liveness/uimapactiveinfo.hpp"
#include "core/host.hpp"

namespace liveness {
namespace {

const core::MemberTable<UILivenessActivity>& rowMembers() {
  static const auto table = [] {
    core::MemberTable<UILivenessActivity> t;
    t.method("onUpdate", [](UILivenessActivity& row, core::Args a) {
      row.onUpdate(core::arg(a, 0));
      return core::Value();
    });
    return t;
  }();
  return table;
}

const core::MemberTable<UIMapActiveInfo>& pageMembers() {
  static const auto table = [] {
    core::MemberTable<UIMapActiveInfo> t;
    t.method("onUpdate", [](UIMapActiveInfo& page, core::Args) {
      page.onUpdate();
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UILivenessActivity>& UILivenessActivity::memberTable() { return rowMembers(); }
const core::MemberTable<UIMapActiveInfo>& UIMapActiveInfo::memberTable() { return pageMembers(); }

}  // namespace liveness
