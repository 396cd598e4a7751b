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

core::Value UIMailinboxBattlelogNode::member(std::string_view name) {
  return rowMembers<UIMailinboxBattlelogNode>().getOr(*this, name, [&] { return ViewBase::member(name); });
}
core::Value UIMailinboxBattlelogNode::call(std::string_view method, core::Args args) {
  return rowMembers<UIMailinboxBattlelogNode>().callOr(*this, method, args,
                                                       [&] { return ViewBase::call(method, args); });
}
core::Value UIMailNodeTempMail::member(std::string_view name) {
  return rowMembers<UIMailNodeTempMail>().getOr(*this, name, [&] { return ViewBase::member(name); });
}
core::Value UIMailNodeTempMail::call(std::string_view method, core::Args args) {
  return rowMembers<UIMailNodeTempMail>().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

core::Value UIMailNode::member(std::string_view name) {
  return rowMembers<UIMailNode>().getOr(*this, name, [&] { return ViewBase::member(name); });
}
core::Value UIMailNode::call(std::string_view method, core::Args args) {
  return rowMembers<UIMailNode>().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace mail
