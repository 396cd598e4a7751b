#include "app/views/hint/hintdata.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace hint {

core::Ref<core::HostObject> manager(std::string_view key) {
  app::MyApp* app = app::AppStatic;
  return app ? app->optionalManager(key) : nullptr;
}

core::Value ask(std::string_view key, std::string_view method, std::vector<core::Value> args) {
  auto m = manager(key);
  if (!m) return {};
  return m->call(method, core::Args(args.data(), args.size()));
}

core::Value constantOf(std::string_view key, std::string_view name) {
  auto m = manager(key);
  return m ? m->member(name) : core::Value();
}

std::optional<double> numberField(const core::Value& record, std::string_view name) {
  return app::numberFieldIf(record, name);
}

std::string text(std::string_view key) { return app::Localization::GetDescText(key); }

playerdata::PlayerDataMgr* playerData() {
  auto held = manager(playerdata::PlayerDataMgr::kKey);
  return dynamic_cast<playerdata::PlayerDataMgr*>(held.get());
}

namespace {

core::Ref<core::Table> filterTable(const std::map<std::string, core::Value>& filter) {
  auto t = core::Table::make();
  for (const auto& [k, v] : filter) t->set(k, v);
  return t;
}

}  // namespace

core::Value playerRecord(std::string_view tag, const std::map<std::string, core::Value>& filter) {
  auto* data = playerData();
  if (!data || !data->m_tDataStruct.count(std::string(tag))) return {};
  auto f = filterTable(filter);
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
    if (k.isNumber()) byId[k.asNumber()] = row;
  });
  for (auto& [id, row] : byId) out.push_back(row);
  return out;
}

std::string currencyField(int code) {
  const core::Value names = constantOf(kCurrencyManager, "CURRENCY_NAME");
  if (!names.isTable()) return {};
  const core::Value name = names.asTable().get(static_cast<double>(code));
  return name.isText() ? std::string(name.asText()) : std::string();
}

std::optional<CityBuilding> cityBuilding(const std::map<std::string, core::Value>& filter) {
  if (!manager(kCityManager)) return std::nullopt;
  const core::Value tmpl = ask(kCityManager, "GetBuildingTmplOne", {core::Value(filterTable(filter))});
  if (tmpl.isNil()) return std::nullopt;
  const core::Value level = ask(kCityManager, "GetBuildingLevel", {field(tmpl, "id")});
  return CityBuilding{tmpl, level.numberOr(0)};
}

std::string skillDesc(const core::Value& skill, double lv, double magicLevel) {
  // The magic-number table belongs to the skill side; a build without it
  // reads magicNum as 0 rather than failing every description.
  const core::Value magic = ask(kMagicNumber, "GetNum", {core::Value(magicLevel)});
  auto params = core::Table::map({{"lv", core::Value(lv)}, {"magicNum", core::Value(magic.numberOr(0))}});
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
  if (auto* rich = dynamic_cast<app::RichText*>(&n)) {
    if (templateText) *templateText = rich->getString();
    return *rich;
  }
  auto* placeholder = dynamic_cast<engine::ui::Text*>(&n);
  if (!placeholder)
    core::raise("tooltip " + view.getName() + ": " + std::string(name) + " is neither text nor rich text");
  if (templateText) *templateText = placeholder->getString();
  const int tag = n.getTag();
  core::Value replaced = app::ViewUtil::BindRichText(view, n, "richText");
  auto* rich = dynamic_cast<app::RichText*>(replaced.isHost() ? &replaced.asHost() : nullptr);
  if (!rich) core::raise("tooltip " + view.getName() + ": no rich text for " + std::string(name));
  // The tag keeps the gap the tooltip measured below the part.
  rich->setTag(tag);
  app::ViewUtil::SetBoundField(view, name, replaced);
  return *rich;
}

void setText(app::ViewBase& view, std::string_view name, const std::string& value) {
  label(view, name).setString(value);
}

void fillText(engine::Node& target, std::vector<core::Value> values) {
  app::ViewUtil::SetLocalString(&target, core::Args(values.data(), values.size()));
}

void fillText(app::ViewBase& view, std::string_view name, std::vector<core::Value> values) {
  fillText(node(view, name), std::move(values));
}

}  // namespace hint
