/*
 * Gives the tooltips one way to read game data and to reach the nodes of their layout. The record
 * lookups answer with nil, nothing or an empty list when a manager, tag or record is missing, so
 * callers can chain them with few checks, while a wrong kind of id or node raises. The helpers
 * that take a node name all go through node(), which finds what the view has bound, so a tooltip
 * binds its layout before using them.
 */
#include "app/views/hint/hintdata.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/combat/magicnumber.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "core/error.hpp"
#include "core/host_convert.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace hint {

double numberArg(const core::Value& v, std::string_view method) {
  // Wraps the value as a one-entry argument list, so argAs can check it as argument 0 of the named
  // method.
  return core::argAs<double>(core::Args(&v, 1), 0, method);
}

core::Value skillTemplate(const core::Value& id) {
  auto skills = model<skill::SkillManager>();
  // Tested before the id is converted, so a bad id raises only when the skill model is there.
  if (!skills) return {};
  return skill::templateValue(skills->GetSkillTmpl(core::argAs<int>(core::Args(&id, 1), 0, "GetSkillTmpl")));
}

std::optional<double> numberField(const core::Value& record, std::string_view name) {
  return app::numberFieldIf(record, name);
}

std::string text(std::string_view key) { return app::Localization::GetDescText(key); }

// The Ref from model() ends with this statement, so the bare pointer relies on the app keeping the
// manager alive. Use it at once and don't store it.
playerdata::PlayerDataMgr* playerData() { return model<playerdata::PlayerDataMgr>().get(); }

namespace {

// An empty filter gives an empty table, never null.
core::Ref<core::Table> filterTable(const std::map<std::string, core::Value>& filter) {
  auto t = core::Table::make();
  for (const auto& [k, v] : filter) t->set(k, v);
  return t;
}

}  // namespace

core::Value playerRecord(std::string_view tag, const std::map<std::string, core::Value>& filter) {
  auto* data = playerData();
  // A tag the data manager has no structure for reads as no record, and the query below is not
  // reached.
  if (!data || !data->m_tDataStruct.count(std::string(tag))) return {};
  auto f = filterTable(filter);
  // f owns the filter table for the length of the call, as the manager receives just the bare
  // pointer.
  auto row = data->GetPlayerDataOne(tag, f.get());
  return row ? core::Value(row) : core::Value();
}

core::Value playerRecordById(std::string_view tag, double id) {
  auto* data = playerData();
  if (!data || !data->m_tDataStruct.count(std::string(tag))) return {};
  auto row = data->GetPlayerData(tag, id);
  return row ? core::Value(row) : core::Value();
}

std::vector<core::Value> playerRecords(std::string_view tag, const std::map<std::string, core::Value>& filter) {
  std::vector<core::Value> out;
  auto* data = playerData();
  if (!data || !data->m_tDataStruct.count(std::string(tag))) return out;
  auto f = filterTable(filter);
  auto rows = data->GetPlayerDataAll(tag, f.get());
  if (!rows) return out;
  std::map<double, core::Value> byId;
  rows->forEach([&](const core::Value& k, const core::Value& row) {
    // The map puts the rows in id order whatever order forEach visits them in: keys 7, 3 and 12
    // come out as 3, 7, 12. Rows under a key that is not a number are left out.
    if (k.isNumber()) byId[k.asNumber()] = row;
  });
  for (auto& [id, row] : byId) out.push_back(row);
  return out;
}

std::string currencyField(int code) {
  // The name does not come from the model itself, but without the model the result is empty, which
  // callers treat as an unknown currency.
  if (!model<currency::CurrencyManager>()) return {};
  return std::string(currency::CURRENCY_NAME(code));
}

std::optional<CityBuilding> cityBuilding(const std::map<std::string, core::Value>& filter) {
  auto city = model<city::CityMgr>();
  if (!city) return std::nullopt;
  auto f = filterTable(filter);
  const core::Value tmpl = city->GetBuildingTmplOne(f.get());
  if (tmpl.isNil()) return std::nullopt;
  // The template only says which building it is; its current level is asked for separately by the
  // template's id.
  const double level = city->GetBuildingLevel(numberArg(field(tmpl, "id"), "GetBuildingLevel"));
  return CityBuilding{tmpl, level};
}

// The two levels are independent: lv goes into the text as given, while magicLevel only serves to
// find magicNum.
std::string skillDesc(const core::Value& skill, double lv, double magicLevel) {
  // magicNum is the battle's own base magic number of that level.
  auto params =
      core::Table::map({{"lv", core::Value(lv)}, {"magicNum", core::Value(combat::MagicNumber::GetNum(magicLevel))}});
  return app::ViewUtil::ApplyDesc(textField(skill, "desc"), *params);
}

engine::Node& node(app::ViewBase& view, std::string_view name) {
  engine::Node* n = app::ViewUtil::BoundNode(view, name);
  if (!n) core::raise("tooltip " + view.getName() + ": its layout binds no " + std::string(name));
  return *n;
}

engine::ui::Text& label(app::ViewBase& view, std::string_view name) {
  auto* t = dynamic_cast<engine::ui::Text*>(&node(view, name));
  if (!t) core::raise("tooltip " + view.getName() + ": " + std::string(name) + " is not a text");
  return *t;
}

app::RichText& richText(app::ViewBase& view, std::string_view name, std::string* templateText) {
  engine::Node& n = node(view, name);
  // Taken from the second call on, since the first one binds the rich text under the same name.
  if (auto* rich = dynamic_cast<app::RichText*>(&n)) {
    if (templateText) *templateText = rich->getString();
    return *rich;
  }
  auto* placeholder = dynamic_cast<engine::ui::Text*>(&n);
  if (!placeholder)
    core::raise("tooltip " + view.getName() + ": " + std::string(name) + " is neither text nor rich text");
  // Text and tag are read before BindRichText puts another node in the label's place; n should not
  // be used after that.
  if (templateText) *templateText = placeholder->getString();
  const int tag = n.getTag();
  core::Value replaced = app::ViewUtil::BindRichText(view, n, "richText");
  // A result that is no host object becomes a null pointer here, so the one check below covers
  // both that and a wrong type.
  auto* rich = dynamic_cast<app::RichText*>(replaced.isHost() ? &replaced.asHost() : nullptr);
  if (!rich) core::raise("tooltip " + view.getName() + ": no rich text for " + std::string(name));
  // The tag keeps the gap the tooltip measured below the part.
  rich->setTag(tag);
  // Rebinds the name to the new node; otherwise later lookups would still find the replaced label.
  app::ViewUtil::SetBoundField(view, name, replaced);
  return *rich;
}

void setText(app::ViewBase& view, std::string_view name, const std::string& value) {
  label(view, name).setString(value);
}

void fillText(engine::Node& target, std::vector<core::Value> values) {
  // values has to outlive the call, as the argument list is built on its storage. The first value
  // fills {1}, the second {2}.
  app::ViewUtil::SetLocalString(&target, core::Args(values.data(), values.size()));
}

void fillText(app::ViewBase& view, std::string_view name, std::vector<core::Value> values) {
  fillText(node(view, name), std::move(values));
}

}  // namespace hint
