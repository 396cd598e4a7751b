#pragma once
// The effect kinds the buff editor offers, ascending by kind: each kind's
// label, its parameters in field-list order (the parameters every kind
// reads first, then the kind's own as its handler reads them) and its
// default parameter values. The effect panel builds its parameter rows
// from a kind's field list; nothing here is ever run.

#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace editor::buff {

struct TemplateParam {
  const char* name;
  const char* type;  // "number", "string" (a formula text is a string) or "array"
  const char* help;  // shown by no panel
};

struct EffectTemplate {
  int kind;          // a BUFFDEFINES number
  const char* name;  // the kind's label
  std::vector<TemplateParam> params;
  // The default parameter values ({} for most kinds).
  std::vector<std::pair<const char*, core::Value>> defaults;
};

// Ascending by kind; NORMAL_DAMAGE (0) first.
const std::vector<EffectTemplate>& EffectTemplates();
const EffectTemplate* FindEffectTemplate(const core::Value& kind);

// The kind's field list: {name, type} per parameter, the stacking mode a
// choice of 1, 2, 3 with its labels. Fresh tables each call.
core::Value EffectDefine(const EffectTemplate& t);
// The kind's default parameters, fresh tables each call.
core::Value EffectTemplateValues(const EffectTemplate& t);

// "kind:name" per template, in the order of EffectTemplates.
std::vector<std::string> GetTemplateNames();

// A new effect: group 1001, NORMAL_DAMAGE and a copy of its default
// parameters. Each call gives tables of its own.
core::Value EffectDefault();

}  // namespace editor::buff
