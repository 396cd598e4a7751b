// What data (the inbox's list) may call on the mail and report rows: their
// redraw and their touch.

#include "app/views/mail/uimailinboxbattlelognode.hpp"
#include "app/views/mail/uimailnode.hpp"
#include "app/views/mail/uimailnodetempmail.hpp"
#include "core/callable.hpp"
#include "core/object.hpp"

namespace mail {
namespace {

template <class Row>
const core::MemberTable<Row>& rowMembers() {
  static const auto table = [] {
    core::MemberTable<Row> t;
    t.method("onUpdate", [](Row& self, core::Args args) {
      self.onUpdate(core::arg(args, 0));
      return core::Value();
    });
    t.method("onTouch", [](Row& self, core::Args) {
      self.onTouch();
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIMailinboxBattlelogNode>& UIMailinboxBattlelogNode::memberTable() {
  return rowMembers<UIMailinboxBattlelogNode>();
}
const core::MemberTable<UIMailNodeTempMail>& UIMailNodeTempMail::memberTable() {
  return rowMembers<UIMailNodeTempMail>();
}
const core::MemberTable<UIMailNode>& UIMailNode::memberTable() { return rowMembers<UIMailNode>(); }

}  // namespace mail
