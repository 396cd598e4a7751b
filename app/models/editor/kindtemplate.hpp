#pragma once
// A kind of a record's sub-record (a skill's prerequisite or target, a
// spell's target) as the parameter pages offer it: its number, its name,
// and its parameters with a suggested value and a description each. The
// pages use the number and the parameter rows only; the suggestions are
// never copied into a record.

#include <string>
#include <vector>

#include "core/value.hpp"

namespace editor {

struct KindParam {
  const char* name;  // the key in params
  const char* type;  // the row's property type
  core::Value suggested;
  const char* desc;
};

struct KindTemplate {
  int kind;
  const char* name;
  std::vector<KindParam> params;
};
// Ascending by kind.
using KindTemplates = std::vector<KindTemplate>;

const KindTemplate* findKind(const KindTemplates& templates, const core::Value& kind);
// {name, type} per parameter, fresh tables each call.
core::Value kindDefine(const KindTemplate& t);
// The kinds' numbers, and "kind:name" per kind, in the same order.
std::vector<core::Value> kindNumbers(const KindTemplates& templates);
std::vector<std::string> kindNames(const KindTemplates& templates);

}  // namespace editor
