#include "tools/localserver/scenario.hpp"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/format.hpp"
#include "native/msgtag.hpp"
#include "native/playerdata_wire.hpp"

namespace localserver {
namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ScenarioError(where + ": " + what); }

int messageNumber(const json& j, const std::string& where) {
  if (j.is_string()) {
    const auto& name = j.get_ref<const std::string&>();
    if (auto n = native::msgNumber(name)) return *n;
    // Decimal numbers are allowed as object keys.
    if (!name.empty() && name.find_first_not_of("-0123456789") == std::string::npos && name.size() < 10)
      return std::stoi(name);
    fail(where, "unknown message name \"" + name + "\"");
  }
  if (j.is_number_integer() && j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
      j.get<std::int64_t>() <= std::numeric_limits<int>::max())
    return j.get<int>();
  fail(where, "a message is a name or a whole number");
}

VarValue scalar(const json& j, const std::string& where) {
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      fail(where, "number out of the 64-bit range");
    return static_cast<std::int64_t>(j.get<std::uint64_t>());
  }
  if (j.is_number_integer()) return j.get<std::int64_t>();
  if (j.is_number_float()) return j.get<double>();
  if (j.is_string()) return j.get<std::string>();
  fail(where, "expected a number or a string");
}

bool isBuiltIn(std::string_view name) { return name == kVarNow || name == kVarSessionId; }

void requireVar(const Vars& vars, const std::string& name, const std::string& where) {
  if (!isBuiltIn(name) && vars.find(name) == vars.end()) fail(where, "undeclared variable \"" + name + "\"");
}

FieldRecipe fieldRecipe(const json& j, const Vars& vars, const std::string& where) {
  if (!j.is_object() || j.size() != 1) fail(where, "a field is an object with one of number, llong, text, field");
  const std::string key = j.begin().key();
  const json& v = j.begin().value();
  FieldRecipe f;
  const bool isVar = v.is_string() && v.get_ref<const std::string&>().starts_with("$");
  if (key == "field") {
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() == 0 || v.get<std::uint64_t>() > 100000)
      fail(where, "field wants the position of a request field, from 1");
    f.kind = FieldRecipe::Kind::Copy;
    f.copy = v.get<std::size_t>();
    return f;
  }
  if (key == "number" || key == "llong") {
    f.kind = key == "number" ? FieldRecipe::Kind::Number : FieldRecipe::Kind::LLong;
    if (!isVar && !v.is_number()) fail(where, key + " wants a number or a \"$variable\"");
    if (!isVar && key == "llong" && !v.is_number_integer()) fail(where, "llong wants a whole number");
  } else if (key == "text") {
    f.kind = FieldRecipe::Kind::Text;
    if (!v.is_string()) fail(where, "text wants a string");
  } else {
    fail(where, "unknown field kind \"" + key + "\"");
  }
  const std::string* s = v.is_string() ? &v.get_ref<const std::string&>() : nullptr;
  if (isVar && !s->starts_with("$$")) {
    f.var = s->substr(1);
    requireVar(vars, f.var, where);
  } else if (s) {
    // "$$x" is the literal text "$x".
    f.literal = s->starts_with("$$") ? s->substr(1) : *s;
  } else {
    f.literal = scalar(v, where);
  }
  return f;
}

using PlayerTables = std::map<std::string, SyncTableRecipe, std::less<>>;

MessageRecipe messageRecipe(const json& j, const Vars& vars, const PlayerTables& tables, const std::string& where) {
  if (!j.is_object()) fail(where, "a message is an object");
  MessageRecipe m;
  if (j.contains("fields") && j.contains("syncData")) fail(where, "a message has fields or syncData, not both");
  for (const auto& [key, v] : j.items()) {
    if (key == "type") {
      m.type = messageNumber(v, where + ".type");
    } else if (key == "syncData") {
      if (!v.is_array() || v.empty()) fail(where + ".syncData", "expected a list of player-data tables");
      for (const auto& t : v) {
        if (!t.is_string()) fail(where + ".syncData", "a table is named by a text");
        const auto& tag = t.get_ref<const std::string&>();
        if (!tables.count(tag)) fail(where + ".syncData", "no rows for table \"" + tag + "\" in playerdata");
        m.syncTables.push_back(tag);
      }
    } else if (key == "fields") {
      if (!v.is_array()) fail(where + ".fields", "expected a list");
      for (std::size_t i = 0; i < v.size(); ++i)
        m.fields.push_back(fieldRecipe(v[i], vars, where + ".fields[" + std::to_string(i) + "]"));
    } else {
      fail(where, "unknown key \"" + key + "\"");
    }
  }
  return m;
}

ReplyRule replyRule(const json& j, const Vars& vars, const PlayerTables& tables, const std::string& where) {
  if (!j.is_object()) fail(where, "a rule is an object");
  ReplyRule r;
  for (const auto& [key, v] : j.items()) {
    if (key == "when") {
      if (!v.is_object()) fail(where + ".when", "expected an object of variables");
      for (const auto& [name, value] : v.items()) {
        requireVar(vars, name, where + ".when");
        r.when[name] = scalar(value, where + ".when." + name);
      }
    } else if (key == "send") {
      if (!v.is_array()) fail(where + ".send", "expected a list of messages");
      for (std::size_t i = 0; i < v.size(); ++i)
        r.send.push_back(messageRecipe(v[i], vars, tables, where + ".send[" + std::to_string(i) + "]"));
    } else {
      fail(where, "unknown key \"" + key + "\"");
    }
  }
  return r;
}

// what names the file in the error: "file", "scenario file".
std::string readFile(const std::string& path, const char* what = "file") {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScenarioError(std::string("cannot read ") + what + " " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "playerdata": {"schema": path, "rows": {tag: [{"dataId": n, field: value, ...}]}}.
// Rows are checked against the schema here, so a bad row fails the load.
PlayerTables playerTables(const json& j, const Vars& vars) {
  if (!j.is_object()) fail("playerdata", "expected an object");
  for (const auto& [key, v] : j.items())
    if (key != "schema" && key != "rows") fail("playerdata", "unknown key \"" + key + "\"");
  auto schemaPath = j.find("schema");
  if (schemaPath == j.end() || !schemaPath->is_string()) fail("playerdata.schema", "expected the schema file's path");
  std::string path = schemaPath->get<std::string>();
  if (!path.starts_with("/")) path = sourceRoot() + "/" + path;
  native::playerdata::StructMap schema;
  try {
    schema = native::playerdata::parseSchema(readFile(path), path);
  } catch (const std::exception& e) {
    fail("playerdata.schema", e.what());
  }
  PlayerTables out;
  auto rows = j.find("rows");
  if (rows == j.end()) return out;
  if (!rows->is_object()) fail("playerdata.rows", "expected an object of tables");
  for (const auto& [tag, list] : rows->items()) {
    const std::string where = "playerdata.rows." + tag;
    auto st = schema.find(tag);
    if (st == schema.end()) fail(where, "the schema has no table \"" + tag + "\"");
    if (!list.is_array()) fail(where, "expected a list of rows");
    SyncTableRecipe& table = out[tag];
    table.structTag = static_cast<double>(st->second->structtag);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      const json& row = list[i];
      if (!row.is_object()) fail(at, "a row is an object");
      if (!row.contains("dataId")) fail(at, "a row needs its dataId");
      for (const auto& [name, v] : row.items()) {
        bool known = name == "dataId";
        for (const auto& f : st->second->fields) known = known || f.name == name;
        if (!known) fail(at, "table \"" + tag + "\" has no field \"" + name + "\"");
      }
      std::vector<FieldRecipe> recipe;
      recipe.push_back(fieldRecipe(json{{"number", row["dataId"]}}, vars, at + ".dataId"));
      for (const auto& f : st->second->fields) {
        const bool isNumber = f.type == native::playerdata::FieldType::Number;
        auto v = row.find(f.name);
        // Fields a row leaves out go as the server's defaults: 0 or "".
        json value = v != row.end() ? *v : (isNumber ? json(0) : json(""));
        recipe.push_back(fieldRecipe(json{{isNumber ? "number" : "text", value}}, vars, at + "." + f.name));
      }
      table.rows.push_back(std::move(recipe));
    }
  }
  return out;
}

bool sameValue(const VarValue& a, const VarValue& b) {
  auto num = [](const VarValue& v) -> std::optional<double> {
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
  };
  if (a.index() == b.index()) return a == b;
  auto x = num(a), y = num(b);
  return x && y && *x == *y;
}

const VarValue& lookup(const Vars& vars, const std::string& name) {
  auto it = vars.find(name);
  if (it == vars.end()) throw ScenarioError("variable \"" + name + "\" has no value");
  return it->second;
}

void appendField(native::QelNetMsg& out, const FieldRecipe& f, const native::QelNetMsg& request, const Vars& vars) {
  if (f.kind == FieldRecipe::Kind::Copy) {
    if (f.copy > request.fields().size())
      throw ScenarioError(core::strprintf("message %d has no field %zu to copy", request.type(), f.copy));
    out.fields().push_back(request.fields()[f.copy - 1]);
    return;
  }
  const VarValue& v = f.var.empty() ? f.literal : lookup(vars, f.var);
  const std::string what = f.var.empty() ? "a literal" : "variable \"" + f.var + "\"";
  switch (f.kind) {
    case FieldRecipe::Kind::Number:
      if (auto* i = std::get_if<std::int64_t>(&v)) return out.WriteNumber(static_cast<double>(*i));
      if (auto* d = std::get_if<double>(&v)) return out.WriteNumber(*d);
      throw ScenarioError(what + " is not a number");
    case FieldRecipe::Kind::LLong:
      if (auto* i = std::get_if<std::int64_t>(&v)) return out.WriteLLong(*i);
      throw ScenarioError(what + " is not a whole number");
    case FieldRecipe::Kind::Text:
      if (auto* s = std::get_if<std::string>(&v)) return out.WriteString(*s);
      throw ScenarioError(what + " is not a text");
    case FieldRecipe::Kind::Copy:
      break;
  }
}

}  // namespace

Scenario Scenario::parse(std::string_view text) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& e) {
    throw ScenarioError(std::string("scenario: not JSON: ") + e.what());
  }
  if (!root.is_object()) fail("scenario", "the top level is an object");
  Scenario s;
  // Variables first: rules name them.
  if (auto it = root.find("vars"); it != root.end()) {
    if (!it->is_object()) fail("vars", "expected an object");
    for (const auto& [name, v] : it->items()) {
      if (isBuiltIn(name)) fail("vars." + name, "a built-in variable cannot be declared");
      s.vars_[name] = scalar(v, "vars." + name);
    }
  }
  // Player-data rows next: replies push them.
  if (auto it = root.find("playerdata"); it != root.end()) s.playerData_ = playerTables(*it, s.vars_);
  for (const auto& [key, v] : root.items()) {
    if (key == "vars" || key == "playerdata") continue;
    if (key != "replies") fail("scenario", "unknown key \"" + key + "\"");
    if (!v.is_object()) fail("replies", "expected an object of messages");
    for (const auto& [name, rules] : v.items()) {
      const std::string where = "replies." + name;
      const int number = messageNumber(json(name), where);
      if (!rules.is_array()) fail(where, "expected a list of rules");
      auto& list = s.rules_[number];
      for (std::size_t i = 0; i < rules.size(); ++i)
        list.push_back(replyRule(rules[i], s.vars_, s.playerData_, where + "[" + std::to_string(i) + "]"));
    }
  }
  return s;
}

Scenario Scenario::load(const std::string& path) {
  const std::string text = readFile(path, "scenario file");
  try {
    return parse(text);
  } catch (const ScenarioError& e) {
    throw ScenarioError(path + ": " + e.what());
  }
}

core::Ref<native::QelNetMsg> Scenario::syncMessage(const MessageRecipe& recipe, const native::QelNetMsg& request,
                                                   const Vars& vars) const {
  std::vector<native::playerdata::SyncTable> tables;
  for (const auto& tag : recipe.syncTables) {
    const SyncTableRecipe& t = playerData_.find(tag)->second;
    native::playerdata::SyncTable block;
    block.tag = tag;
    block.structTag = t.structTag;
    for (const auto& fields : t.rows) {
      // Filled like any message, then taken apart into a row.
      auto filled = native::QelNetMsg::create();
      native::QelNetMsg& values = *filled;
      for (const auto& f : fields) appendField(values, f, request, vars);
      native::playerdata::SyncRow row;
      row.dataId = std::get<double>(values.fields().front());
      for (std::size_t i = 1; i < values.fields().size(); ++i) {
        const auto& v = values.fields()[i];
        if (const auto* d = std::get_if<double>(&v))
          row.values.emplace_back(*d);
        else
          row.values.emplace_back(std::string_view(std::get<std::string>(v)));
      }
      block.rows.push_back(std::move(row));
    }
    tables.push_back(std::move(block));
  }
  auto m = native::playerdata::encodeSyncData(tables, {});
  if (recipe.type) m->WriteType(*recipe.type);
  return m;
}

std::vector<core::Ref<native::QelNetMsg>> Scenario::replies(const native::QelNetMsg& request, const Vars& vars) const {
  std::vector<core::Ref<native::QelNetMsg>> out;
  auto it = rules_.find(request.type());
  if (it == rules_.end()) return out;
  for (const auto& rule : it->second) {
    bool holds = true;
    for (const auto& [name, want] : rule.when) {
      auto v = vars.find(name);
      holds = holds && v != vars.end() && sameValue(v->second, want);
    }
    if (!holds) continue;
    for (const auto& recipe : rule.send) {
      if (!recipe.syncTables.empty()) {
        out.push_back(syncMessage(recipe, request, vars));
        continue;
      }
      auto m = native::QelNetMsg::create();
      m->WriteType(recipe.type.value_or(request.type()));
      for (const auto& f : recipe.fields) appendField(*m, f, request, vars);
      out.push_back(m);
    }
    break;
  }
  return out;
}

std::string defaultScenarioPath() { return LOCALSERVER_DEFAULT_SCENARIO; }

std::string sourceRoot() { return LOCALSERVER_SOURCE_ROOT; }

}  // namespace localserver
