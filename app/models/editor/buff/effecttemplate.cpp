/*
 * Keeps the fixed list of effect kinds and turns its entries into the tables the editor works
 * with. The list is built on first use by prefixing the shared parameters to each kind's own.
 * Callers find a kind with FindEffectTemplate and pass it to EffectDefine for the rows or to
 * EffectTemplateValues for the starting values; EffectDefault does the latter for kind 0. Formula
 * texts are plain strings here and are not evaluated.
 */
#include "app/models/editor/buff/effecttemplate.hpp"

#include "core/format.hpp"
#include "core/table.hpp"

namespace editor::buff {

using core::Table;
using core::Value;

namespace {

// What the game reads of every kind, before the kind's own.
const std::vector<TemplateParam>& common() {
  // The order is the row order, since these ten entries lead every kind's list. The name "stack"
  // is also matched in descriptor, so renaming it only here would turn its choice row into an
  // ordinary number row.
  static const std::vector<TemplateParam> list = {
      {"ownertype", "number", "作用对象位: 士兵0x1, 英雄0x2, 格子0x4"},
      {"lifebase", "number", "持续时间基数"},
      {"lifegrowth", "number", "持续时间每级成长"},
      {"triganima", "number", "生效动画"},
      {"triganchor", "number", "生效动画挂点, 缺省1"},
      {"exitanima", "number", "结束动画"},
      {"exitanchor", "number", "结束动画挂点, 缺省1"},
      {"loopanima", "number", "循环动画"},
      {"loopanchor", "number", "循环动画挂点, 缺省1"},
      {"stack", "number", "叠加方式"},
  };
  return list;
}

// Copies the shared list and appends to the copy, so the static original stays at ten entries.
// Kind 0 brings two of its own and ends with twelve; with({}) yields just the shared ten, as for
// kind 3. Names are not checked for duplicates, so a kind's own must differ from the shared ones.
std::vector<TemplateParam> with(std::vector<TemplateParam> own) {
  std::vector<TemplateParam> all = common();
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

// Level 1 gives 10 * 0 = 0, level 2 gives 10 and level 5 gives 40. The max keeps level 0 at 0
// instead of -10.
const char* const kLevelFormula = "function(level) return 10 * math.max(level - 1, 0) end";

// Parameter groups used by more than one kind are named first, so that a change to a group reaches
// all its kinds together.
std::vector<EffectTemplate> build() {
  // Shared by kinds 8, 9, 10, 21 and 24; with the common ten each of them shows eighteen rows.
  const std::vector<TemplateParam> correction = {{"optype", "number", "修正方式"}, {"value", "string", "修正值"},
                                                 {"role", "number", "攻守"},       {"dmgtype", "number", "伤害类型位"},
                                                 {"owner", "number", "来源"},      {"team", "number", "阵营"},
                                                 {"grouplist", "array", "buff组"}, {"filter", "array", "过滤"}};
  // Shared by kinds 16 and 17, so a row added for one also appears for the other.
  const std::vector<TemplateParam> magic = {{"type", "number", "类型"},
                                            {"attrtype", "string", "属性"},
                                            {"value", "string", "数值公式"},
                                            {"extrafactor", "string", "额外系数公式"},
                                            {"extraracefactor", "number", "种族额外系数"},
                                            {"racelist", "array", "种族"},
                                            {"typelist", "array", "类型列表"},
                                            {"valuestackmax", "number", "叠加上限"}};
  // Shared by kinds 5 and 6, where prob is a number beside the formula text probFunc. Kind 4
  // spells out its own list because its prob is itself a formula text.
  const std::vector<TemplateParam> chance = {
      {"probFunc", "string", "概率公式"}, {"prob", "number", "概率"}, {"times", "number", "次数"}};
  // The single formula row of kinds 14, 36, 44 and 45.
  const std::vector<TemplateParam> formula = {{"value", "string", "公式"}};
  // Goes behind the own parameters of kinds 27 and 28, by way of plus.
  const std::vector<TemplateParam> anima = {{"animaid", "number", "动画"}, {"animaanchor", "number", "动画挂点"}};
  // The first list is taken by value and extended, so the second, used by two kinds, is left
  // unchanged. For kind 28, one own row and two animation rows make three, and with then brings
  // them to thirteen.
  auto plus = [](std::vector<TemplateParam> a, const std::vector<TemplateParam>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Kinds run from 0 to 45 without a gap. Lookup compares the kind number and not the position,
  // but GetTemplateNames follows this order, so a new kind belongs at its ascending place. Kind 0
  // must stay, because EffectDefault dereferences its lookup, and it is the only entry with
  // default values.
  return {
      {0,
       "普通伤害",
       with({{"type", "number", "伤害类型位: 近战普攻0x1, 远程普攻0x2, 近战技能0x4, 远程技能0x8"},
             {"extrafactor", "string", "额外伤害系数, 等级的公式"}}),
       {{"ownertype", Value(1)}, {"type", Value(1)}, {"extrafactor", Value(kLevelFormula)}}},
      {1,
       "修改属性",
       with({{"addattrtype", "number", "按列表修改"},
             {"addattrlist", "array", "属性列表"},
             {"attrtype", "string", "属性"},
             {"operate", "string", "方式"},
             {"value", "string", "数值"},
             {"valuestackmax", "number", "叠加上限"},
             {"spparams", "string", "特殊参数名, 逗号分隔"}}),
       {}},
      {2,
       "触发器",
       with({{"triggerid", "number", "触发器"},
             {"race", "array", "种族"},
             {"subtype", "array", "子类型"},
             {"unitlv", "number", "单位等级"},
             {"targetnum", "number", "目标数"},
             {"sourceType", "number", "来源类型"},
             {"revivable", "number", "可复活"},
             {"range", "number", "范围"},
             {"team", "number", "阵营"},
             {"type", "number", "类型"},
             {"control", "number", "控制"},
             {"unittype", "number", "单位类型位"}}),
       {}},
      {3, "眩晕", with({}), {}},
      {4,
       "连击",
       with({{"streakKey", "number", "连击键"}, {"prob", "string", "概率, 等级的公式"}, {"times", "number", "次数"}}),
       {}},
      {5, "暴击", with(chance), {}},
      {6, "反击", with(chance), {}},
      {7,
       "跳跃",
       with({{"distance", "number", "距离"}, {"number", "number", "次数"}, {"triggerid", "number", "触发器"}}),
       {}},
      {8, "伤害修正", with(correction), {}},
      {9, "按距离修正伤害", with(correction), {}},
      {10, "按buff修正伤害", with(correction), {}},
      {11, "驱散", with({{"grouplist", "array", "buff组"}, {"buffnum", "number", "数量"}}), {}},
      {12, "持续伤害", with({{"value", "string", "数值公式"}, {"type", "number", "类型"}}), {}},
      {13, "持续治疗", with({{"value", "string", "数值公式"}, {"type", "number", "类型"}}), {}},
      {14, "斩杀", with(formula), {}},
      {15, "buff免疫", with({{"prob", "number", "概率"}, {"grouplist", "array", "buff组"}}), {}},
      {16, "魔法伤害", with(magic), {}},
      {17, "魔法治疗", with(magic), {}},
      {18, "定身", with({}), {}},
      {19, "祝福", with({}), {}},
      {20, "禁用", with({}), {}},
      {21, "按受buff士兵修正伤害", with(correction), {}},
      {22, "特殊参数", with({{"name", "string", "参数名"}, {"value", "string", "数值, 等级的公式"}}), {}},
      {23, "复活死者", with({{"percent", "number", "比例"}}), {}},
      {24, "按目标模板修正伤害", with(correction), {}},
      {25, "增加连击", with({{"probFunc", "string", "概率公式"}, {"value", "number", "数值"}}), {}},
      {26, "标记", with({{"markRange", "number", "范围"}, {"soldierType", "array", "士兵类型"}}), {}},
      {27,
       "伤害反射",
       with(plus({{"percent", "string", "比例"},
                  {"range", "number", "范围"},
                  {"reflectType", "number", "反射类型"},
                  {"number", "number", "人数"}},
                 anima)),
       {}},
      {28, "伤害转治疗", with(plus({{"percent", "number", "比例"}}, anima)), {}},
      {29, "混乱", with({}), {}},
      {30,
       "召唤",
       with({{"sumTimes", "number", "召唤次数"},
             {"templatelist", "array", "模板列表"},
             {"initPos", "number", "初始位置"},
             {"countFunc", "string", "数量公式"},
             {"starFunc", "string", "星级公式"},
             {"levelFunc", "string", "等级公式"},
             {"addattrlist", "array", "属性列表"}}),
       {}},
      {31, "特殊参数引用", with({{"refKey", "string", "引用键"}}), {}},
      {32, "冲撞", with({{"power", "number", "力量"}, {"powermax", "number", "力量上限"}}), {}},
      {33,
       "修改buff时间",
       with({{"team", "number", "阵营位"}, {"grouplist", "array", "buff组"}, {"time", "string", "时间"}}),
       {}},
      {34,
       "buff组时间",
       with({{"time", "string", "时间"}, {"operate", "string", "方式"}, {"grouplist", "array", "buff组"}}),
       {}},
      {35, "传送", with({{"effect", "number", "特效"}}), {}},
      {36, "复活", with(formula), {}},
      {37,
       "修改冷却",
       with({{"type", "number", "类型"}, {"coldtime", "number", "冷却时间"}, {"skilltmplid", "number", "技能"}}),
       {}},
      {38, "衰减", with({}), {}},
      {39, "束缚", with({}), {}},
      {40, "拒绝行动", with({}), {}},
      {41, "瘟疫扩散", with({}), {}},
      {42,
       "追击",
       with({{"probFunc", "string", "概率公式"}, {"prob", "number", "概率"}, {"skillid", "number", "技能"}}),
       {}},
      {43, "防御护盾", with({{"projectile", "number", "飞行物"}, {"damagebuffid", "number", "伤害buff"}}), {}},
      {44, "初始数量伤害", with(formula), {}},
      {45, "士兵数量", with(formula), {}},
  };
}

// Converts one parameter into a row table; the help text is not carried over.
Value descriptor(const TemplateParam& p) {
  auto d = Table::map({{"name", Value(p.name)}, {"type", Value(p.type)}});
  // The view makes this a comparison of characters; comparing the bare pointers would compare
  // addresses.
  if (std::string_view(p.name) == "stack") {
    d->set("issel", true);
    // Numbers and labels belong together by position, so both lists must keep the same length and
    // order: the second choice is 2 with the label that starts "2:".
    d->set("list", Value(Table::list({1, 2, 3})));
    d->set("showList", Value(Table::list({Value("1:叠加"), Value("2:取大"), Value("3:替换")})));
  }
  return Value(d);
}

}  // namespace

// Built on the first call and not changed afterwards, so references and pointers into the list
// stay valid while the program runs.
const std::vector<EffectTemplate>& EffectTemplates() {
  static const std::vector<EffectTemplate> all = build();
  return all;
}

// Gives null for a value that is not a number and for a number no kind has; 3 finds kind 3, while
// 3.5 finds nothing. The result points into the static list, so the caller must not free it.
const EffectTemplate* FindEffectTemplate(const Value& kind) {
  if (!kind.isNumber()) return nullptr;
  // The loop variable has to be a reference, since its address is returned; a copy would be gone
  // after the loop.
  for (const EffectTemplate& t : EffectTemplates())
    if (t.kind == kind.asNumber()) return &t;
  return nullptr;
}

// Keeps the parameter order, which puts the shared rows on top.
Value EffectDefine(const EffectTemplate& t) {
  auto list = Table::make();
  for (const TemplateParam& p : t.params) list->push(descriptor(p));
  return Value(list);
}

// For kind 0 the result holds ownertype 1, type 1 and the level formula as extrafactor; the other
// kinds give an empty table. The stored defaults are plain numbers and a text, so a new outer
// table is enough to keep records apart.
Value EffectTemplateValues(const EffectTemplate& t) {
  auto values = Table::make();
  for (const auto& [key, v] : t.defaults) values->set(key, v);
  return Value(values);
}

// Kind 3, for example, gives its number, a colon and its label. The number is part of the text, so
// labels stay distinct even if two kinds shared a name.
std::vector<std::string> GetTemplateNames() {
  std::vector<std::string> out;
  for (const EffectTemplate& t : EffectTemplates()) out.push_back(core::formatNumber(t.kind) + ":" + t.name);
  return out;
}

// The lookup of kind 0 cannot come back null while that entry heads the list. The type set here
// and the kind looked up for params must stay the same number, or a new effect would start with
// another kind's parameters.
Value EffectDefault() {
  return Value(
      Table::map({{"group", 1001}, {"type", 0}, {"params", EffectTemplateValues(*FindEffectTemplate(Value(0)))}}));
}

}  // namespace editor::buff
