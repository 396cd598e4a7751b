/*
 * Maps an effect kind to the handler that BuffEffect::Trig runs. Default fills one shared table
 * through the register functions of each family of kinds, and Find turns a record's type into a
 * slot or nothing.
 */
#include "app/models/combat/buff/buffhandle.hpp"

#include <cmath>
#include <string>

#include "app/models/combat/buff/controlkinds.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/buff/otherkinds.hpp"
#include "core/error.hpp"

namespace combat {

void BuffHandleTable::Register(BUFFDEFINES kind, BuffHandler handler) {
  const int index = static_cast<int>(kind);
  // Checked before the index is used, since the array access itself tests no bounds. Registering a
  // kind twice keeps the later handler.
  if (index < 0 || index >= kBuffKindCount) core::raise("no effect kind " + std::to_string(index));
  m_handlers[static_cast<std::size_t>(index)] = std::move(handler);
}

const BuffHandler* BuffHandleTable::Find(std::optional<double> type) const {
  // The range test is written as a negation so that NaN fails it too, before the cast to an index.
  // A type of 2.5 is in range but refused, as its floor is 2.
  if (!type || !(*type >= 0 && *type < kBuffKindCount) || std::floor(*type) != *type) return nullptr;
  const BuffHandler& handler = m_handlers[static_cast<std::size_t>(*type)];
  return handler ? &handler : nullptr;
}

const BuffHandler* BuffHandleTable::Find(const core::Value& type) const {
  return Find(type.isNumber() ? std::optional<double>(type.asNumber()) : std::nullopt);
}

namespace BuffHandle {

const BuffHandleTable& Default() {
  // The kinds' handlers register here as they are built.
  static const BuffHandleTable table = [] {
    BuffHandleTable t;
    RegisterOtherKinds(t);
    registerDamageKinds(t);
    registerAttrKinds(t);
    registerStateKinds(t);
    registerAttackKinds(t);
    registerCorrectionKinds(t);
    registerOverTimeKinds(t);
    registerSpecialKinds(t);
    RegisterControlKinds(t);
    return t;
  }();
  return table;
}

}  // namespace BuffHandle

}  // namespace combat
