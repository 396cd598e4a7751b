/*
 * Holds the fixed list of spell target kinds and derives the page's names from it.
 */
#include "app/models/editor/spell/targettemplate.hpp"

#include "app/models/combat/spell/spell.hpp"
#include "core/table.hpp"

namespace editor::spell {

using core::Value;

const KindTemplates& TargetTemplates() {
  using combat::SPELL_TARGET_TYPE;
  // The cast is needed because a scoped enum does not convert to a number by itself; the list is
  // built once.
  static const KindTemplates all = {
      {static_cast<int>(SPELL_TARGET_TYPE::SINGLE_TILE), "单个格子", {}},
      {static_cast<int>(SPELL_TARGET_TYPE::ROUND), "圆形范围", {{"range", "number", Value(1), "范围半径"}}},
  };
  return all;
}

std::vector<std::string> GetTemplateNames() { return kindNames(TargetTemplates()); }

Value TargetDefault() { return Value(core::Table::make()); }

}  // namespace editor::spell
