/*
 * Lists the trigger condition kinds and turns a kind's parameters into rows. FindTriggerTemplate
 * picks the entry that TriggerDefine converts, while TriggerDefault writes its kind 0 record
 * without consulting the list.
 */
#include "app/models/editor/buff/triggertemplate.hpp"

#include "core/table.hpp"

namespace editor::buff {

using core::Table;
using core::Value;

const std::vector<TriggerTemplate>& TriggerTemplates() {
  // The two shared groups come before the main list because its initialisation copies them: buffs
  // goes into kinds 1 and 4, skills into 2 and 3.
  static const std::vector<TemplateParam> buffs = {{"grouplist", "array", "buff组列表"},
                                                   {"buffnum", "number", "buff数量"}};
  static const std::vector<TemplateParam> skills = {{"skilltype", "number", "技能类型"},
                                                    {"subtype", "number", "子类型"}};
  static const std::vector<TriggerTemplate> all = {
      {0, "无条件", {}},           {1, "自身有buff", buffs},
      {2, "自身使用技能", skills}, {3, "敌人使用技能", skills},
      {4, "敌人有buff", buffs},    {5, "英雄条件", {{"compareFunc", "string", "比较公式"}}},
      {6, "敌方英雄有魔法", {}},   {7, "队伍有士兵", {{"racelist", "array", "种族列表"}}},
  };
  return all;
}

// Null for anything but a number equal to a listed kind, so callers must check before use.
const TriggerTemplate* FindTriggerTemplate(const Value& kind) {
  if (!kind.isNumber()) return nullptr;
  for (const TriggerTemplate& t : TriggerTemplates())
    if (t.kind == kind.asNumber()) return &t;
  return nullptr;
}

Value TriggerDefine(const TriggerTemplate& t) {
  auto list = Table::make();
  for (const TemplateParam& p : t.params)
    list->push(Value(Table::map({{"name", Value(p.name)}, {"type", Value(p.type)}})));
  return Value(list);
}

Value TriggerDefault() {
  auto t = Table::map({{"type", 0}, {"timing", 3}, {"group", 1001}, {"delay", 0}, {"inverval", 0}, {"maxtimes", 1}});
  t->set("trigprobfunc", "function(level) return 10000 end");
  // Two separate tables, so that filling the effect list does not touch the parameters.
  t->set("effectlist", Value(Table::make()));
  t->set("params", Value(Table::make()));
  return Value(t);
}

}  // namespace editor::buff
