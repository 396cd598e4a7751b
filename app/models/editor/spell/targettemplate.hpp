#pragma once
// The target kinds a spell page offers, every kind of spell target
// selection: the unit on one tile (0) and the units around it (1: range).

#include "app/models/editor/kindtemplate.hpp"

namespace editor::spell {

const KindTemplates& TargetTemplates();
// "kind:name" per kind, in the order of TargetTemplates.
std::vector<std::string> GetTemplateNames();
// The pattern of a new spell's target.params: empty.
core::Value TargetDefault();

}  // namespace editor::spell
