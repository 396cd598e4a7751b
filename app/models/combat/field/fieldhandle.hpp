#pragma once
// A battle field carried in a value: how a field built outside the battle
// manager travels with a scene entry (and its replay after a transition)
// to the view that shows it. Whoever holds the handle shares the field.

#include <memory>
#include <string_view>

#include "app/models/combat/field/combatfield.hpp"
#include "core/value.hpp"

namespace combat {

class FieldHandle final : public core::HostObject {
 public:
  explicit FieldHandle(std::shared_ptr<CombatField> f) : field(std::move(f)) {}
  std::string_view typeName() const override { return "CombatFieldHandle"; }

  static core::Value wrap(std::shared_ptr<CombatField> f) { return core::Value(core::make<FieldHandle>(std::move(f))); }
  // The field a value carries; nothing for any other value.
  static std::shared_ptr<CombatField> from(const core::Value& v) {
    auto* h = v.isHost() ? dynamic_cast<FieldHandle*>(&v.asHost()) : nullptr;
    return h ? h->field : nullptr;
  }

  std::shared_ptr<CombatField> field;
};

}  // namespace combat
