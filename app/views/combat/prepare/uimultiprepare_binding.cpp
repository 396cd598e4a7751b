// What data may read on the several-teams preparation: its enter button, as
// the battle manager holds it while the upload runs.

#include "app/controls/component/nodebits.hpp"
#include "app/views/combat/prepare/uimultiprepare.hpp"
#include "core/host.hpp"
#include "engine/ui/button.hpp"

namespace combatprepare {
namespace {

// Holds the button through a Ref, so the wrapper does not depend on a raw pointer while a caller
// keeps it.
struct CombatButton final : core::HostObject {
  explicit CombatButton(engine::ui::Button* b) : button(b) {}
  core::Ref<engine::ui::Button> button;
  std::string_view typeName() const override { return "Button"; }
  core::Value call(std::string_view method, core::Args a) override;
};

const core::MemberTable<CombatButton>& buttonMembers() {
  // Built on the first call and then shared by the wrappers; the entries take the object as a
  // parameter, so the table holds no state of one button.
  static const auto table = [] {
    core::MemberTable<CombatButton> t;
    t.method("setEnabled", [](CombatButton& b, core::Args a) {
      b.button->setEnabled(core::arg(a, 0).truthy());
      return core::Value();
    });
    return t;
  }();
  return table;
}

core::Value CombatButton::call(std::string_view method, core::Args a) {
  // A method the table does not know goes on to HostObject::call.
  return buttonMembers().callOr(*this, method, a, [&] { return HostObject::call(method, a); });
}

const core::MemberTable<UIMultiPrepare>& members() {
  static const auto table = [] {
    core::MemberTable<UIMultiPrepare> t;
    t.field("btnCombat", [](UIMultiPrepare& v) {
      engine::ui::Button* b = app::nodebits::boundButton(v, "btnCombat");
      // Each read makes a new wrapper around the same button, so two reads are different objects
      // with one effect. Without a bound button the name is left to ViewBase.
      return b ? core::Value(core::Ref<core::HostObject>(core::make<CombatButton>(b)))
               : v.ViewBase::member("btnCombat");
    });
    return t;
  }();
  return table;
}

}  // namespace

core::Value UIMultiPrepare::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

}  // namespace combatprepare
