#pragma once
// Reading the battle team records (TeamInfo and its parts) the field is
// given: fields by name, lists 1..n, the skill template of an entry.

#include <string_view>
#include <vector>

#include "app/models/skill/skilltmpl.hpp"
#include "core/value.hpp"

namespace combat::records {

core::Value field(const core::Value& record, std::string_view name);
double number(const core::Value& record, std::string_view name, double fallback = 0);
std::vector<core::Value> listOf(const core::Value& list);
// Writes items back as the list 1..n of the table list.
void setList(const core::Value& list, const std::vector<core::Value>& items);
// The template of a skill entry ({template, level}), or null.
core::Ref<const skill::SkillTmpl> skillOf(const core::Value& entry);
// A value holding a skill template, for records built here.
core::Value skillValue(const core::Ref<const skill::SkillTmpl>& tmpl);
// A table copied at every depth.
core::Value copy(const core::Value& v);
// attributes[key], 0 when absent.
double attr(const core::Value& attributes, std::string_view key);
void setAttr(const core::Value& attributes, std::string_view key, double value);

// A template id of a TeamInfo part ("template" record: tmplid or id).
double templateId(const core::Value& info);
// The hero display record {tmplId, level, star}.
core::Value heroRecord(double tmplId, double level, double star);
// Hero display record of a TeamInfo's heroInfo, null without one.
core::Value heroDisplay(const core::Value& teamInfo);
// {tmplId, level, star, amount} of a TeamInfo stack.
core::Value stackOf(const core::Value& info);

}  // namespace combat::records
