#pragma once
// The trigger condition kinds the buff editor offers (0 to 7, ascending),
// each with the parameters the game's condition of that kind reads, and the
// default trigger record. The trigger panel shows every parameter as a text
// row; the group and race lists are list texts, so an exported trigger
// holds lists.

#include <vector>

#include "app/models/editor/buff/effecttemplate.hpp"
#include "core/value.hpp"

namespace editor::buff {

struct TriggerTemplate {
  int kind;  // a TRIG_DEFINES number
  const char* name;
  std::vector<TemplateParam> params;
};

// Ascending by kind.
const std::vector<TriggerTemplate>& TriggerTemplates();
const TriggerTemplate* FindTriggerTemplate(const core::Value& kind);
// {name, type} per parameter; fresh tables each call.
core::Value TriggerDefine(const TriggerTemplate& t);

// A new trigger: the always-true condition checked at the start of the
// battle, firing once without delay, always, in group 1001, with empty
// effect list and parameters. Each call gives tables of its own.
core::Value TriggerDefault();

}  // namespace editor::buff
