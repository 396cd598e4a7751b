/*
 * Turns scenario JSON into rules and runs them against a World, the variables and player rows a
 * caller keeps. Scenario::read fills Rules in a fixed order (variables, schema and starting rows,
 * replies, timers), because Parser checks the names a rule uses against what was declared before
 * it. At run time answer runs the first rule that holds for a request and tick fires the timed
 * rules. Both let a Run act on a copy of the World, so a rule that throws leaves no half-made
 * edits. Run collects messages and Edits, and editsMessage turns the edits into one player-data
 * push.
 */
#include "tools/localserver/scenario.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "core/format.hpp"
#include "core/json.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"

namespace localserver {

using core::DataNode;
using native::QelNetMsg;
using native::playerdata::DataStruct;
using native::playerdata::FieldType;

namespace {

// Run-time errors go through here with the rule's place in front. Being noreturn, it lets callers
// with a result end on a call to it without a return after it.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ScenarioError(where + ": " + what); }

// Positions in error texts count from 0: the third entry of "timers" is reported as timers[2].
std::string at(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

// An expression with the place it came from, for errors while it runs.
struct Val {
  Expression e;
  std::string where;

  // The error is caught and thrown again only to put the place in front, since an expression that
  // fails while it runs does not name the rule it belongs to.
  VarValue eval(const EvalContext& ctx) const {
    try {
      return e.evaluate(ctx);
    } catch (const ScenarioError& err) {
      fail(where, err.what());
    }
  }
};

// One field of an outgoing message. Number, LLong and Text evaluate value when the message is
// built. Copy takes a field of the request as it came, and of value it uses only the place, for
// its error text.
struct FieldRecipe {
  enum class Kind { Number, LLong, Text, Copy };
  Kind kind = Kind::Number;
  Val value;
  std::size_t copy = 0;  // request field, from 1
};

// One struct serves all kinds of action, and kind decides which members mean something: st and
// table are set for record edits and each, fields for replies and errors, syncTables for a sync.
// Each holds further actions, so the struct nests in itself.
struct Action {
  enum class Kind { Insert, Update, Delete, SetVars, Reply, Error, Sync, Each };
  Kind kind = Kind::Reply;
  std::string where;
  // Record edits.
  std::string table;
  // Points into the schema map of the Rules this action belongs to, which owns the struct, so it
  // is valid only as long as those Rules are.
  const DataStruct* st = nullptr;
  std::optional<Val> id;                          // update, delete (none: the timed row); insert's dataId
  std::vector<std::pair<std::size_t, Val>> set;   // field position -> value (insert: the row's fields)
  std::vector<std::pair<std::size_t, Val>> add;   // field position -> amount
  std::vector<std::pair<std::string, Val>> vars;  // set variables
  // Messages.
  std::optional<int> type;
  // Written in list order. Parser::message puts a reply's "text" first, and an error has its text
  // as the only entry here, the request's number being added when it is sent.
  std::vector<FieldRecipe> fields;
  std::vector<std::string> syncTables;
  // each: the rows of table its condition holds for, one at a time, the
  // variable named by "as" holding the row's id while its condition is
  // tried and its actions run.
  std::string each;
  std::optional<Val> condition;
  std::vector<Action> actions;
};

// when is a set of plain equalities and is tried first; conditions are expressions and all of them
// must hold. Both are tried before the first action runs, so an action cannot change whether its
// own rule applies.
struct Rule {
  std::string where;
  Vars when;
  std::vector<Val> conditions;
  std::vector<Action> actions;
  bool replyFirst = false;
};

// Fires for a single row of table once the number in its time field has been reached by the server
// clock. Its actions have no request and send no messages of their own; their edits reach clients
// through the push that tick returns.
struct TimedRule {
  std::string where;
  std::string table;
  const DataStruct* st = nullptr;
  std::size_t at = 0;  // the time field's position
  std::vector<Val> conditions;
  std::vector<Action> actions;
};

// A starting row kept as expressions, not values: buildTables evaluates them later, so a test can
// still set the variables they read after the scenario was loaded.
struct StartRow {
  std::string where;
  Val dataId;
  std::vector<Val> values;  // schema order
};

}  // namespace

// What a scenario file says once parsed. The playing methods only read it, and what changes during
// play is kept in World. The order inside a replies list matters, since answer stops at the first
// rule that holds.
struct Scenario::Rules {
  Vars vars;
  native::playerdata::StructMap schema;
  bool hasSchema = false;
  std::map<std::string, std::vector<StartRow>, std::less<>> startRows;
  std::map<int, std::vector<Rule>> replies;
  std::vector<TimedRule> timers;
};

namespace {

// A known message name wins over a number. Otherwise the whole key must be a decimal that fits an
// int: "120" gives 120, while "120x" fails because parsing stops before the end, and an empty key
// fails too.
int messageNumberOf(const std::string& name, const DataNode& j, const std::string& where) {
  if (auto n = native::msgNumber(name)) return *n;
  // Decimal numbers are allowed as object keys.
  int n = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  if (!name.empty() && ec == std::errc() && end == name.data() + name.size()) return n;
  failAt(j, where, "unknown message name \"" + name + "\"");
}

int messageNumber(const DataNode& j, const std::string& where) {
  if (j.isText()) return messageNumberOf(j.string(), j, where);
  if (writtenWhole(j))
    if (const std::optional<int> n = core::wholeIn<int>(j.number())) return *n;
  failAt(j, where, "a message is a name or a whole number");
}

// An object's entries, or nothing for any other kind.
std::vector<std::pair<std::string, DataNode>> members(const DataNode& j) {
  return j.isObject() ? sortedEntries(j) : std::vector<std::pair<std::string, DataNode>>{};
}

bool isNumber(const VarValue& v) { return !std::holds_alternative<std::string>(v); }

// Wants a number: on a text std::get throws std::bad_variant_access, not a ScenarioError, so
// callers test isNumber first or read a field already known to hold a number. A 64-bit number
// beyond 2^53 may be rounded.
double realOf(const VarValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  return std::get<double>(v);
}

// Everything a rule part needs to know while it is parsed.
struct Parser {
  // Read, never written, by the parser. Variables and schema must be complete before a rule is
  // parsed, or names declared later would be refused as unknown.
  Scenario::Rules& rules;

  // Builds the set of names an expression may use. The result keeps pointers to rules and, when
  // row is given, to store, so both must outlive it. Filling store again for another row changes
  // what an earlier context sees, so callers finish parsing with one context before they ask for
  // the next.
  ParseContext names(bool hasRequest, const DataStruct* row, const std::string& table,
                     std::vector<std::string>& store) const {
    ParseContext c;
    c.vars = &rules.vars;
    c.hasRequest = hasRequest;
    if (rules.hasSchema) {
      c.tableField = [&schema = rules.schema](const std::string& tag, const std::string& field) {
        auto it = schema.find(tag);
        if (it == schema.end()) return ParseContext::kNoTable;
        // The position -1 stands for the dataId, which is not among the schema's fields. The
        // readers in Run::context take a negative position the same way, so the two must stay in
        // step.
        if (field == "dataId") return -1;
        const auto& fields = it->second->fields;
        for (std::size_t i = 0; i < fields.size(); ++i)
          if (fields[i].name == field) return static_cast<int>(i);
        return ParseContext::kNoField;
      };
      c.tableFields = [&schema = rules.schema](const std::string& tag) {
        std::vector<std::string> out;
        if (auto it = schema.find(tag); it != schema.end())
          for (const auto& f : it->second->fields) out.push_back(f.name);
        return out;
      };
    }
    if (row) {
      store.clear();
      for (const auto& f : row->fields) store.push_back(f.name);
      c.rowFields = &store;
      c.rowTable = table;
    }
    return c;
  }

  Val value(const DataNode& j, const ParseContext& c, const std::string& where) const {
    return {Expression::parse(j, c, where), where};
  }

  // Checking the table here is what lets Run::tableOf look the tag up in the schema later without
  // testing the result.
  const DataStruct* tableNamed(const std::string& tag, const DataNode& j, const std::string& where) const {
    if (!rules.hasSchema) failAt(j, where, "record edits need a \"playerdata\" schema");
    auto it = rules.schema.find(tag);
    if (it == rules.schema.end()) failAt(j, where, "the schema has no table \"" + tag + "\"");
    return it->second.get();
  }

  const DataStruct* table(const DataNode& j, const std::string& where, std::string& tag) const {
    if (!j.isText()) failAt(j, where, "a table is named by a text");
    tag = j.string();
    return tableNamed(tag, j, where);
  }

  // A constant of the wrong kind for its field is refused here; the rest
  // is checked when the value is written.
  std::size_t field(const DataStruct& st, const std::string& tag, const std::string& name, const Val& v,
                    const DataNode& j, const std::string& where) const {
    // Returns the field's position in the schema, which is also its index in PlayerRow::values.
    // Rules carry this number, so no field name is looked up while they run.
    for (std::size_t i = 0; i < st.fields.size(); ++i) {
      if (st.fields[i].name != name) continue;
      if (const VarValue* c = v.e.constant()) {
        const bool wantsNumber = st.fields[i].type == FieldType::Number;
        if (wantsNumber != isNumber(*c))
          failAt(j, where, "field \"" + name + "\" of \"" + tag + "\" holds " + (wantsNumber ? "a number" : "a text"));
      }
      return i;
    }
    failAt(j, where, "table \"" + tag + "\" has no field \"" + name + "\"");
  }

  std::vector<std::pair<std::size_t, Val>> fieldValues(const DataNode& j, const DataStruct& st, const std::string& tag,
                                                       const ParseContext& c, const std::string& where,
                                                       bool skipId) const {
    if (!j.isObject()) failAt(j, where, "expected an object of fields");
    std::vector<std::pair<std::size_t, Val>> out;
    for (const auto& [name, v] : sortedEntries(j)) {
      // An insert's row object carries its dataId beside the fields. The caller has parsed it
      // already, so it is skipped here; in "set" and "add" it is an error, because rows are keyed
      // by it.
      if (skipId && name == "dataId") continue;
      const std::string w = where + "." + name;
      if (name == "dataId") failAt(v, w, "the dataId of a row cannot change");
      Val val = value(v, c, w);
      const std::size_t i = field(st, tag, name, val, v, w);
      out.emplace_back(i, std::move(val));
    }
    return out;
  }

  // Reads one {kind: value} object. Constants of the wrong kind are refused while loading;
  // anything computed can only be checked in Run::appendField, when its value is known.
  FieldRecipe fieldRecipe(const DataNode& j, const ParseContext& c, const std::string& where) const {
    const auto entries = members(j);
    if (entries.size() != 1) failAt(j, where, "a field is an object with one of number, llong, text, field");
    const std::string& key = entries[0].first;
    const DataNode& v = entries[0].second;
    FieldRecipe f;
    if (key == "field") {
      if (!c.hasRequest) failAt(j, where, "a timed rule has no request to read");
      // The upper bound keeps the conversion to std::size_t below in range. Whether the request
      // really has that many fields is known only when the rule runs, and appendField checks it
      // then.
      if (!writtenWhole(v) || v.numberText().starts_with('-') || v.number() < 1 || v.number() > 100000)
        failAt(j, where, "field wants the position of a request field, from 1");
      f.kind = FieldRecipe::Kind::Copy;
      f.copy = static_cast<std::size_t>(v.number());
      f.value.where = where;
      return f;
    }
    if (key == "number")
      f.kind = FieldRecipe::Kind::Number;
    else if (key == "llong")
      f.kind = FieldRecipe::Kind::LLong;
    else if (key == "text")
      f.kind = FieldRecipe::Kind::Text;
    else
      failAt(j, where, "unknown field kind \"" + key + "\"");
    f.value = value(v, c, where);
    if (const VarValue* k = f.value.e.constant()) {
      if (f.kind == FieldRecipe::Kind::Text && isNumber(*k)) failAt(j, where, "text wants a text");
      if (f.kind != FieldRecipe::Kind::Text && !isNumber(*k)) failAt(j, where, key + " wants a number");
      // Stricter than at run time: a constant held as a double is refused here, while a computed
      // double passes in appendField if it is a whole number in the 64-bit range.
      if (f.kind == FieldRecipe::Kind::LLong && std::holds_alternative<double>(*k))
        failAt(j, where, "llong wants a whole number");
    }
    return f;
  }

  std::vector<std::string> syncTables(const DataNode& v, const std::string& where) const {
    if (!v.isArray() || v.length() == 0) failAt(v, where, "expected a list of player-data tables");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < v.length(); ++i) {
      std::string tag;
      table(v.at(i), at(where, i), tag);
      out.push_back(tag);
    }
    return out;
  }

  // A message: {"type", "text", "fields"}, or in the old "send" lists also
  // {"syncData": [tables]}.
  // A leading text field (a reply's "text", an error's text): any value but a
  // number constant.
  FieldRecipe textField(const DataNode& j, const ParseContext& c, const std::string& where, const char* what) const {
    FieldRecipe f;
    f.kind = FieldRecipe::Kind::Text;
    f.value = value(j, c, where);
    if (const VarValue* k = f.value.e.constant(); k && isNumber(*k))
      failAt(j, where, std::string(what) + " wants a text");
    return f;
  }

  Action message(const DataNode& j, const ParseContext& c, const std::string& where, bool allowSync) const {
    if (!j.isObject()) failAt(j, where, "a message is an object");
    const auto entries = sortedEntries(j);
    Action a;
    a.where = where;
    // A sync entry carries whole tables and no fields of its own, so no other key may stand beside
    // it.
    if (allowSync && j.has("syncData")) {
      if (entries.size() != 1) failAt(j, where, "a message has fields or syncData, not both");
      a.kind = Action::Kind::Sync;
      a.syncTables = syncTables(j["syncData"], where + ".syncData");
      return a;
    }
    a.kind = Action::Kind::Reply;
    // Taken before the loop so that the text is the first field whatever order the keys come in.
    // The loop then lets "text" pass without adding it a second time.
    if (j.has("text")) a.fields.push_back(textField(j["text"], c, where + ".text", "text"));
    for (const auto& [key, v] : entries) {
      if (key == "type") {
        a.type = messageNumber(v, where + ".type");
      } else if (key == "fields") {
        if (!v.isArray()) failAt(v, where + ".fields", "expected a list");
        for (std::size_t i = 0; i < v.length(); ++i)
          a.fields.push_back(fieldRecipe(v.at(i), c, at(where + ".fields", i)));
      } else if (key != "text") {
        failAt(v, where, "unknown key \"" + key + "\"");
      }
    }
    return a;
  }

  // One action of a "do" list; timed is the timed rule's table struct.
  Action action(const DataNode& j, const std::string& where, const TimedRule* timed) const {
    // A timed rule has no request, so its expressions may not read one, but "row" means the row
    // whose time came. A reply rule is the other way round.
    const bool hasRequest = timed == nullptr;
    const DataStruct* timedRow = timed ? timed->st : nullptr;
    const std::string timedTable = timed ? timed->table : std::string();
    const auto entries = members(j);
    if (entries.empty())
      failAt(j, where, "an action is an object: insert, update, delete, var, reply, error, sync or each");
    // Shared by the contexts made below. Each branch parses the expressions of one context before
    // it builds another, since names clears and refills this list when it is given a row.
    std::vector<std::string> store;
    std::string kind;
    // The first key found in this order names the action. A second action key in the same object
    // is then refused by only: {"insert": ..., "delete": ...} is read as an insert with an unknown
    // key "delete".
    for (const char* k : {"insert", "update", "delete", "var", "reply", "error", "sync", "each"})
      if (kind.empty() && j.has(k)) kind = k;
    if (kind.empty()) failAt(j, where, "unknown action \"" + entries[0].first + "\"");
    auto only = [&](std::initializer_list<const char*> keys) {
      for (const auto& [key, v] : entries) {
        bool ok = false;
        for (const char* k : keys) ok = ok || key == k;
        if (!ok) failAt(v, where, "unknown key \"" + key + "\" in " + kind);
      }
    };
    Action a;
    a.where = where;
    if (j.has("insert")) {
      only({"insert", "row"});
      a.kind = Action::Kind::Insert;
      a.st = table(j["insert"], where + ".insert", a.table);
      const DataNode row = j["row"];
      if (!row.isObject()) failAt(row, where, "insert wants a \"row\" object");
      if (!row.has("dataId")) failAt(row, where + ".row", "a row needs its dataId");
      auto c = names(hasRequest, timedRow, timedTable, store);
      a.id = value(row["dataId"], c, where + ".row.dataId");
      a.set = fieldValues(row, *a.st, a.table, c, where + ".row", true);
      return a;
    }
    if (j.has("update") || j.has("delete")) {
      const bool update = j.has("update");
      if (update)
        only({"update", "id", "set", "add"});
      else
        only({"delete", "id"});
      a.kind = update ? Action::Kind::Update : Action::Kind::Delete;
      a.st = table(j[update ? "update" : "delete"], where + (update ? ".update" : ".delete"), a.table);
      if (j.has("id")) {
        a.id = value(j["id"], names(hasRequest, timedRow, timedTable, store), where + ".id");
      } else if (!timed || timed->table != a.table) {
        failAt(j, where, "which row: \"id\" is missing");
      }
      if (!update) return a;
      if (!j.has("set") && !j.has("add")) failAt(j, where, "update wants \"set\" or \"add\"");
      // Inside an update, "row" reads the row being updated.
      auto c = names(hasRequest, a.st, a.table, store);
      if (j.has("set")) a.set = fieldValues(j["set"], *a.st, a.table, c, where + ".set", false);
      if (j.has("add")) {
        a.add = fieldValues(j["add"], *a.st, a.table, c, where + ".add", false);
        for (const auto& [i, v] : a.add)
          if (a.st->fields[i].type != FieldType::Number)
            failAt(j["add"][a.st->fields[i].name], v.where,
                   "add wants a number field; \"" + a.st->fields[i].name + "\" holds a text");
      }
      return a;
    }
    if (j.has("each")) {
      only({"each", "as", "if", "do"});
      a.kind = Action::Kind::Each;
      a.st = table(j["each"], where + ".each", a.table);
      if (j.has("as")) {
        const DataNode as = j["as"];
        if (!as.isText()) failAt(as, where + ".as", "expected the name of a variable");
        a.each = as.string();
        if (isBuiltInVar(a.each)) failAt(as, where + ".as", "a built-in variable cannot be set");
        // The loop variable must be declared like any other, so a misspelt name stops the load
        // instead of quietly making a new variable.
        if (!rules.vars.count(a.each)) failAt(as, where + ".as", "undeclared variable \"" + a.each + "\"");
      }
      // Inside the condition, "row" reads the row being tried.
      if (j.has("if")) a.condition = value(j["if"], names(hasRequest, a.st, a.table, store), where + ".if");
      if (!j.has("do")) failAt(j, where, "each wants \"do\"");
      // The inner actions get the same timed argument, so inside an each "row" still means the
      // timed row, or nothing in a reply rule. They reach the row of the current turn through the
      // "as" variable. Replies in a timed rule are refused at this depth too.
      a.actions = actions(j["do"], where + ".do", timed);
      return a;
    }
    if (j.has("var")) {
      only({"var"});
      a.kind = Action::Kind::SetVars;
      const DataNode v = j["var"];
      const auto vars = members(v);
      if (vars.empty()) failAt(v, where + ".var", "expected an object of variables");
      auto c = names(hasRequest, timedRow, timedTable, store);
      for (const auto& [name, e] : vars) {
        const std::string w = where + ".var." + name;
        if (isBuiltInVar(name)) failAt(e, w, "a built-in variable cannot be set");
        if (!rules.vars.count(name)) failAt(e, w, "undeclared variable \"" + name + "\"");
        a.vars.emplace_back(name, value(e, c, w));
      }
      return a;
    }
    if (j.has("reply") || j.has("error") || j.has("sync")) {
      if (timed) failAt(j, where, "a timed rule only edits rows and sets variables");
      only({kind.c_str()});
      auto c = names(true, nullptr, {}, store);
      if (j.has("reply")) return message(j["reply"], c, where + ".reply", false);
      if (j.has("sync")) {
        a.kind = Action::Kind::Sync;
        a.syncTables = syncTables(j["sync"], where + ".sync");
        return a;
      }
      a.kind = Action::Kind::Error;
      a.fields.push_back(textField(j["error"], c, where + ".error", "error"));
      return a;
    }
    failAt(j, where, "unknown action \"" + kind + "\"");
  }

  std::vector<Action> actions(const DataNode& v, const std::string& where, const TimedRule* timed) const {
    if (!v.isArray()) failAt(v, where, "expected a list of actions");
    std::vector<Action> out;
    for (std::size_t i = 0; i < v.length(); ++i) out.push_back(action(v.at(i), at(where, i), timed));
    return out;
  }

  // A single expression and a list are both accepted, the list meaning that all must hold. An
  // empty list gives no conditions, which Run::holds counts as true.
  std::vector<Val> conditions(const DataNode& v, const ParseContext& c, const std::string& where) const {
    std::vector<Val> out;
    if (!v.isArray()) {
      out.push_back(value(v, c, where));
      return out;
    }
    for (std::size_t i = 0; i < v.length(); ++i) out.push_back(value(v.at(i), c, at(where, i)));
    return out;
  }

  Rule rule(const DataNode& j, const std::string& where) const {
    if (!j.isObject()) failAt(j, where, "a rule is an object");
    Rule r;
    r.where = where;
    std::vector<std::string> store;
    const auto c = names(true, nullptr, {}, store);
    for (const auto& [key, v] : sortedEntries(j)) {
      if (key == "when") {
        if (!v.isObject()) failAt(v, where + ".when", "expected an object of variables");
        for (const auto& [name, value] : sortedEntries(v)) {
          if (!isBuiltInVar(name) && !rules.vars.count(name))
            failAt(value, where + ".when", "undeclared variable \"" + name + "\"");
          // The wanted value is a plain constant here, not an expression, so whenHolds can compare
          // it without evaluating anything.
          r.when[name] = scalarValue(value, where + ".when." + name);
        }
      } else if (key == "if") {
        r.conditions = conditions(v, c, where + ".if");
      } else if (key == "do") {
        auto more = actions(v, where + ".do", nullptr);
        r.actions.insert(r.actions.end(), more.begin(), more.end());
      } else if (key == "send") {
        // The older form: a list of messages, no edits.
        if (!v.isArray()) failAt(v, where + ".send", "expected a list of messages");
        for (std::size_t i = 0; i < v.length(); ++i)
          r.actions.push_back(message(v.at(i), c, at(where + ".send", i), true));
      } else if (key == "replyFirst") {
        if (!v.isBool()) failAt(v, where + ".replyFirst", "expected true or false");
        r.replyFirst = v.boolean();
      } else {
        failAt(v, where, "unknown key \"" + key + "\"");
      }
    }
    // Both keys add to the same action list in the loop above, so using them together would leave
    // their order up to the order of the keys. It is refused instead.
    if (j.has("do") && j.has("send")) failAt(j, where, "a rule has do or send, not both");
    return r;
  }

  TimedRule timedRule(const DataNode& j, const std::string& where) const {
    if (!j.isObject()) failAt(j, where, "a timed rule is an object");
    for (const auto& [key, v] : sortedEntries(j))
      if (key != "table" && key != "at" && key != "if" && key != "do") failAt(v, where, "unknown key \"" + key + "\"");
    TimedRule t;
    t.where = where;
    if (!j.has("table")) failAt(j, where, "a timed rule names its \"table\"");
    t.st = table(j["table"], where + ".table", t.table);
    const DataNode atField = j["at"];
    if (!atField.isText()) failAt(atField, where + ".at", "expected the name of a time field");
    bool found = false;
    for (std::size_t i = 0; i < t.st->fields.size(); ++i)
      if (t.st->fields[i].name == atField.text()) {
        // tick reads this field with realOf, which throws on a text, so the kind has to be settled
        // at load time.
        if (t.st->fields[i].type != FieldType::Number) failAt(atField, where + ".at", "a time field holds a number");
        t.at = i;
        found = true;
      }
    if (!found) failAt(atField, where + ".at", "table \"" + t.table + "\" has no field \"" + atField.string() + "\"");
    std::vector<std::string> store;
    if (j.has("if")) t.conditions = conditions(j["if"], names(false, t.st, t.table, store), where + ".if");
    if (!j.has("do")) failAt(j, where, "a timed rule wants \"do\"");
    t.actions = actions(j["do"], where + ".do", &t);
    return t;
  }
};

// what names the file in the error: "file", "scenario file". Only regular
// files: a device would never end.
std::string readFile(const std::string& path, const char* what = "file") {
  std::error_code ec;
  // The error_code form keeps a missing path from throwing a filesystem error, so a missing path
  // and a folder both end in the same ScenarioError.
  if (!std::filesystem::is_regular_file(path, ec)) throw ScenarioError(std::string("cannot read ") + what + " " + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScenarioError(std::string("cannot read ") + what + " " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "playerdata": {"schema": path, "rows": {tag: [{"dataId": n, field: value, ...}]}}.
void playerData(const DataNode& j, Scenario::Rules& rules) {
  if (!j.isObject()) failAt(j, "playerdata", "expected an object");
  for (const auto& [key, v] : sortedEntries(j))
    if (key != "schema" && key != "rows") failAt(v, "playerdata", "unknown key \"" + key + "\"");
  const DataNode schemaPath = j["schema"];
  if (!schemaPath.isText()) failAt(schemaPath, "playerdata.schema", "expected the schema file's path");
  std::string path = schemaPath.string();
  // A relative schema path counts from the source root, not from the scenario file's folder,
  // unlike "shared". Scenarios in different folders can therefore name the schema by the same
  // path.
  if (!path.starts_with("/")) path = sourceRoot() + "/" + path;
  try {
    rules.schema = native::playerdata::parseSchema(readFile(path), path);
  } catch (const std::exception& e) {
    failAt(schemaPath, "playerdata.schema", e.what());
  }
  rules.hasSchema = true;
  const DataNode rows = j["rows"];
  if (rows.isNil()) return;
  if (!rows.isObject()) failAt(rows, "playerdata.rows", "expected an object of tables");
  Parser p{rules};
  std::vector<std::string> store;
  // Starting rows are evaluated before there is a request or a current row, so their expressions
  // are parsed without either.
  const ParseContext c = p.names(false, nullptr, {}, store);
  for (const auto& [tag, list] : sortedEntries(rows)) {
    const std::string where = "playerdata.rows." + tag;
    const DataStruct* st = p.tableNamed(tag, list, where);
    if (!list.isArray()) failAt(list, where, "expected a list of rows");
    auto& out = rules.startRows[tag];
    for (std::size_t i = 0; i < list.length(); ++i) {
      const std::string w = at(where, i);
      const DataNode row = list.at(i);
      if (!row.isObject()) failAt(row, w, "a row is an object");
      if (!row.has("dataId")) failAt(row, w, "a row needs its dataId");
      StartRow r{w, p.value(row["dataId"], c, w + ".dataId"), {}};
      // Fields a row leaves out go as the server's defaults: 0 or "".
      for (const auto& f : st->fields) {
        Expression zero = Expression::constant(f.type == FieldType::Number ? VarValue(std::int64_t{0}) : VarValue(""));
        r.values.push_back({std::move(zero), w + "." + f.name});
      }
      // The values were filled with defaults in schema order just above, so the position of each
      // given field is a valid index. The assignment replaces the default and keeps the list the
      // full length that buildTables walks.
      for (auto& [pos, v] : p.fieldValues(row, *st, tag, c, w, true)) r.values[pos] = std::move(v);
      out.push_back(std::move(r));
    }
  }
}

// Record edits of one rule, announced together.
struct Edits {
  std::vector<std::string> order;
  std::map<std::string, std::set<double>, std::less<>> changed, deleted;

  // Makes both sets even when only one will be filled, since merge and editsMessage read them with
  // at(), which throws for a missing table.
  void touch(const std::string& tag) {
    if (!changed.count(tag) && !deleted.count(tag)) order.push_back(tag);
    changed[tag];
    deleted[tag];
  }
  void change(const std::string& tag, double id) {
    touch(tag);
    deleted[tag].erase(id);
    changed[tag].insert(id);
  }
  void remove(const std::string& tag, double id) {
    touch(tag);
    changed[tag].erase(id);
    deleted[tag].insert(id);
  }
  // o counts as the later of the two, so its fate for a row replaces the one recorded here. Within
  // o no id is in both sets, so the order of the two loops does not matter.
  void merge(const Edits& o) {
    for (const auto& tag : o.order) {
      for (double id : o.changed.at(tag)) change(tag, id);
      for (double id : o.deleted.at(tag)) remove(tag, id);
    }
  }
  bool empty() const { return order.empty(); }
};

// Numbers go out as doubles, also those held as 64-bit integers, so an integer beyond 2^53 can
// reach the client rounded.
native::playerdata::SyncRow wireRow(const PlayerRow& row) {
  native::playerdata::SyncRow out;
  out.dataId = row.dataId;
  for (const auto& v : row.values) {
    if (auto* s = std::get_if<std::string>(&v))
      out.values.emplace_back(std::string_view(*s));
    else
      out.values.emplace_back(realOf(v));
  }
  return out;
}

double structTagOf(const PlayerTable& t) { return static_cast<double>(t.st->structtag); }

// Rows are read from world when the message is built, so a row edited several times appears once,
// with its final values. world must be the one the edits were made in: the table lookup is not
// tested.
core::Ref<QelNetMsg> editsMessage(const Edits& edits, const World& world) {
  std::vector<native::playerdata::SyncTable> tables;
  std::vector<native::playerdata::SyncDelete> deletes;
  for (const auto& tag : edits.order) {
    const PlayerTable& t = world.tables.find(tag)->second;
    native::playerdata::SyncTable block{tag, structTagOf(t), {}, std::nullopt};
    for (double id : edits.changed.at(tag))
      if (auto r = t.rows.find(id); r != t.rows.end()) block.rows.push_back(wireRow(r->second));
    if (!block.rows.empty()) tables.push_back(std::move(block));
    const auto& gone = edits.deleted.at(tag);
    if (!gone.empty()) deletes.push_back({tag, structTagOf(t), std::vector<double>(gone.begin(), gone.end())});
  }
  return native::playerdata::encodeSyncData(tables, deletes);
}

// One run of a rule's actions.
class Run {
 public:
  // Keeps references to the rules and the world and a pointer to the request, so it must not
  // outlive them. answer and tick make a new Run for each rule they try, which keeps messages and
  // edits from mixing.
  Run(const Scenario::Rules& rules, World& world, const QelNetMsg* request, const Clock& clock)
      : rules_(rules), world_(world), request_(request), clock_(clock) {}

  // The timed row that "row" and id-less edits of its table mean.
  void setTimedRow(const std::string& table, double id) {
    timedTable_ = table;
    timedId_ = id;
  }

  // The closures point at this Run and at the given row, so a context must be used up while both
  // exist. A row passed in takes precedence over the timed row, which is how an update or an each
  // condition reads its own row.
  EvalContext context(const PlayerRow* row = nullptr) const {
    EvalContext c;
    c.request = request_;
    c.vars = &world_.vars;
    c.now = clock_.now;
    c.sessionId = clock_.sessionId;
    c.held = [this](const std::string& tag, double id, int field) -> std::optional<VarValue> {
      const PlayerRow* r = findRow(tag, id);
      if (!r) return std::nullopt;
      return field < 0 ? VarValue(r->dataId) : r->values[static_cast<std::size_t>(field)];
    };
    c.ids = [this](const std::string& tag) {
      std::vector<double> out;
      if (auto t = world_.tables.find(tag); t != world_.tables.end())
        for (const auto& [id, row] : t->second.rows) out.push_back(id);
      return out;
    };
    if (row) {
      c.row = [row](int i) -> VarValue {
        return i < 0 ? VarValue(row->dataId) : row->values[static_cast<std::size_t>(i)];
      };
    } else if (!timedTable_.empty()) {
      // The row is looked up at each read, not remembered, because an earlier action of the same
      // rule may have changed or deleted it. Once it is gone, reading it fails the rule.
      c.row = [this](int i) -> VarValue {
        const PlayerRow* r = findRow(timedTable_, timedId_);
        if (!r)
          throw ScenarioError(core::strprintf("the timed row %g of \"%s\" is gone", timedId_, timedTable_.c_str()));
        return i < 0 ? VarValue(r->dataId) : r->values[static_cast<std::size_t>(i)];
      };
    }
    return c;
  }

  // Stops at the first condition that is false, so a later one may rely on an earlier one: test
  // that a row exists, then read it. The second try is there because isTrue can refuse a value,
  // and that error also needs the condition's place.
  bool holds(const std::vector<Val>& conditions) const {
    for (const auto& c : conditions) {
      const VarValue v = c.eval(context());
      try {
        if (!isTrue(v)) return false;
      } catch (const ScenarioError& e) {
        fail(c.where, e.what());
      }
    }
    return true;
  }

  void perform(const Action& a) {
    switch (a.kind) {
      case Action::Kind::Insert: {
        PlayerTable& t = table(a);
        const double id = rowId(a);
        if (t.rows.count(id)) fail(a.where, core::strprintf("table \"%s\" already has row %g", a.table.c_str(), id));
        PlayerRow row;
        row.dataId = id;
        for (const auto& f : a.st->fields)
          row.values.push_back(f.type == FieldType::Number ? VarValue(0.0) : VarValue(""));
        // The new row is not in the table yet while its values are evaluated, so an expression
        // cannot look it up there. It is stored only after all values passed their checks.
        const auto ctx = context();
        for (const auto& [i, v] : a.set) row.values[i] = checked(*a.st, i, v.eval(ctx), v.where);
        t.rows[id] = std::move(row);
        edits.change(a.table, id);
        return;
      }
      case Action::Kind::Update: {
        PlayerRow& row = existing(a);
        // Every value sees the row as it was before this action.
        const PlayerRow before = row;
        const auto ctx = context(&before);
        std::vector<std::pair<std::size_t, VarValue>> writes;
        for (const auto& [i, v] : a.set) writes.emplace_back(i, checked(*a.st, i, v.eval(ctx), v.where));
        // Sums start from the old value, not from one just set, and are written after the sets.
        // With a field at 10, set to 3 and add 5 in one action leave 15, not 8.
        for (const auto& [i, v] : a.add) {
          const VarValue amount = v.eval(ctx);
          if (!isNumber(amount)) fail(v.where, "add wants a number");
          VarValue sum = before.values[i];
          // Two integers are added exactly, and an overflow is an error. If either side is a
          // double, the sum is a double as well: 7 plus 0.5 gives 7.5, and an inserted row's
          // default 0.0 plus 5 gives 5.0.
          if (auto* x = std::get_if<std::int64_t>(&sum); x && std::holds_alternative<std::int64_t>(amount)) {
            std::int64_t r = 0;
            if (__builtin_add_overflow(*x, std::get<std::int64_t>(amount), &r))
              fail(v.where, "add overflows the 64-bit range");
            sum = r;
          } else {
            sum = realOf(sum) + realOf(amount);
          }
          writes.emplace_back(i, sum);
        }
        for (auto& [i, v] : writes) row.values[i] = std::move(v);
        edits.change(a.table, row.dataId);
        return;
      }
      case Action::Kind::Delete: {
        // The id is copied out first because erasing the row ends the life of the reference that
        // existing returns.
        const double id = existing(a).dataId;
        table(a).rows.erase(id);
        edits.remove(a.table, id);
        return;
      }
      case Action::Kind::SetVars: {
        std::vector<std::pair<std::string, VarValue>> values;
        // Evaluates everything before storing anything, so the entries do not see each other's
        // results: with a at 1 and b at 2, {"a": b, "b": a} swaps them.
        for (const auto& [name, v] : a.vars) values.emplace_back(name, v.eval(context()));
        for (auto& [name, v] : values) world_.vars[name] = std::move(v);
        return;
      }
      case Action::Kind::Reply:
      case Action::Kind::Error: {
        auto m = QelNetMsg::create();
        const int number = request_ ? request_->type() : 0;
        // A reply without a "type" goes out under the request's own number.
        m->WriteType(a.kind == Action::Kind::Error ? native::MSG_TAG::MsgError : a.type.value_or(number));
        for (const auto& f : a.fields) appendField(*m, f);
        // The failed request's number, as the client reads it: 64-bit.
        if (a.kind == Action::Kind::Error) m->WriteLLong(number);
        messages.push_back(m);
        return;
      }
      case Action::Kind::Each: {
        // The rows held when it begins, in id order; one an earlier turn
        // deleted is passed over, and each condition sees the rows as the
        // earlier turns left them.
        std::vector<double> ids;
        // Ids are collected up front because the inner actions may insert into or erase from this
        // very table, which could invalidate an iterator over it. Rows inserted during the loop
        // get no turn.
        for (const auto& [id, row] : table(a).rows) ids.push_back(id);
        for (const double id : ids) {
          const PlayerRow* row = findRow(a.table, id);
          if (!row) continue;
          // Set before the condition, which may read it. The variable is not put back afterwards:
          // it keeps the id of the last row tried, even if the condition turned that row down.
          if (!a.each.empty()) world_.vars[a.each] = id;
          if (a.condition) {
            const VarValue holds = a.condition->eval(context(row));
            try {
              if (!isTrue(holds)) continue;
            } catch (const ScenarioError& e) {
              fail(a.condition->where, e.what());
            }
          }
          for (const auto& inner : a.actions) perform(inner);
        }
        return;
      }
      case Action::Kind::Sync: {
        std::vector<native::playerdata::SyncTable> tables;
        for (const auto& tag : a.syncTables) {
          // Shows the tables as they stand at this action; edits made later in the rule are not in
          // this message. Tables without rows are still listed, with an empty block.
          PlayerTable& t = tableOf(tag);
          native::playerdata::SyncTable block{tag, structTagOf(t), {}, std::nullopt};
          for (const auto& [id, row] : t.rows) block.rows.push_back(wireRow(row));
          tables.push_back(std::move(block));
        }
        messages.push_back(native::playerdata::encodeSyncData(tables, {}));
        return;
      }
    }
  }

  std::vector<core::Ref<QelNetMsg>> messages;
  Edits edits;

 private:
  // Makes the table on first use and gives it its struct, so a returned table has st set. The tag
  // must be in the schema, which Parser::tableNamed saw to.
  PlayerTable& tableOf(const std::string& tag) {
    PlayerTable& t = world_.tables[tag];
    if (!t.st) t.st = rules_.schema.find(tag)->second;
    return t;
  }
  PlayerTable& table(const Action& a) { return tableOf(a.table); }

  const PlayerRow* findRow(const std::string& tag, double id) const {
    auto t = world_.tables.find(tag);
    if (t == world_.tables.end()) return nullptr;
    auto r = t->second.rows.find(id);
    return r == t->second.rows.end() ? nullptr : &r->second;
  }

  double rowId(const Action& a) const {
    if (!a.id) return timedId_;
    const VarValue v = a.id->eval(context());
    if (!isNumber(v)) fail(a.id->where, "a dataId is a number");
    return realOf(v);
  }

  // The reference points into the table's map and holds only until that row is erased.
  PlayerRow& existing(const Action& a) {
    const double id = rowId(a);
    PlayerTable& t = table(a);
    auto r = t.rows.find(id);
    if (r == t.rows.end()) fail(a.where, core::strprintf("table \"%s\" has no row %g", a.table.c_str(), id));
    return r->second;
  }

  // Catches computed values of the wrong kind that Parser::field could not judge. It keeps the
  // rule that a number field never holds a text, which lets realOf be used on stored rows without
  // a test.
  static VarValue checked(const DataStruct& st, std::size_t i, VarValue v, const std::string& where) {
    const bool wantsNumber = st.fields[i].type == FieldType::Number;
    if (wantsNumber != isNumber(v))
      fail(where, "field \"" + st.fields[i].name + "\" holds " + (wantsNumber ? "a number" : "a text"));
    return v;
  }

  void appendField(QelNetMsg& out, const FieldRecipe& f) const {
    if (f.kind == FieldRecipe::Kind::Copy) {
      if (!request_ || f.copy > request_->fields().size())
        fail(f.value.where,
             core::strprintf("message %d has no field %zu to copy", request_ ? request_->type() : 0, f.copy));
      // Scenario files count request fields from 1, the list from 0: copy 2 takes index 1. The
      // check above and the parser's lower bound of 1 keep the index inside the list.
      out.fields().push_back(request_->fields()[f.copy - 1]);
      return;
    }
    const VarValue v = f.value.eval(context());
    // If the expression is just a variable, the error names it, which points a test at the setVar
    // call with the wrong kind of value.
    const std::string* var = f.value.e.variable();
    const std::string what = var ? "variable \"" + *var + "\"" : "the value";
    switch (f.kind) {
      case FieldRecipe::Kind::Number:
        // In this switch a branch either returns after writing or ends in fail, which does not
        // return, so no case runs on into the next.
        if (isNumber(v)) return out.WriteNumber(realOf(v));
        fail(f.value.where, what + " is not a number");
      case FieldRecipe::Kind::LLong:
        if (auto* i = std::get_if<std::int64_t>(&v)) return out.WriteLLong(*i);
        if (auto* d = std::get_if<double>(&v))
          if (const std::optional<std::int64_t> i = core::wholeIn<std::int64_t>(*d)) return out.WriteLLong(*i);
        fail(f.value.where, what + " is not a whole number");
      case FieldRecipe::Kind::Text:
        if (auto* s = std::get_if<std::string>(&v)) return out.WriteString(*s);
        fail(f.value.where, what + " is not a text");
      case FieldRecipe::Kind::Copy: break;
    }
  }

  const Scenario::Rules& rules_;
  World& world_;
  const QelNetMsg* request_;
  Clock clock_;
  std::string timedTable_;
  double timedId_ = 0;
};

bool whenHolds(const Vars& when, const Vars& vars, const Clock& clock) {
  for (const auto& [name, want] : when) {
    VarValue have;
    // The clock's two names are answered from clock and never looked up in vars, so a value stored
    // there under such a name has no effect. A variable that is missing altogether makes the rule
    // not apply, without an error.
    if (name == kVarNow)
      have = clock.now;
    else if (name == kVarSessionId)
      have = clock.sessionId;
    else if (auto v = vars.find(name); v != vars.end())
      have = v->second;
    else
      return false;
    if (!sameValue(have, want)) return false;
  }
  return true;
}

}  // namespace

// Starts with empty rules instead of a null pointer, so the other methods can use rules_ without a
// test. Such a scenario answers nothing and has no schema.
Scenario::Scenario() : rules_(std::make_shared<Rules>()) {}

namespace {

// The rule files of a scenario's "shared" folder, by name: every scenario
// of the folder takes them under its own rules.
struct SharedFile {
  std::string path;
  core::Document doc;
};

// Reads and checks the files but does not add their rules. read keeps the parsed documents and
// goes over them three times, since the variables of all files must be known before the first rule
// is parsed.
std::vector<SharedFile> sharedFiles(const DataNode& j, const std::string& file) {
  if (!j.isText() || j.string().empty()) failAt(j, "shared", "expected the name of a folder of rule files");
  if (file.empty()) failAt(j, "shared", "a scenario read from no file has no folder to share");
  const std::filesystem::path folder = std::filesystem::path(file).parent_path() / j.string();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) failAt(j, "shared", "no folder " + folder.string());
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") paths.push_back(entry.path().string());
  // If the folder cannot be opened, the iterator starts at its end and the loop does nothing, so
  // the error is only noticed here.
  if (ec) failAt(j, "shared", "cannot list " + folder.string() + ": " + ec.message());
  // A directory lists its files in no fixed order. Sorting by path makes it certain which file's
  // rule is tried first and which file's variable counts.
  std::sort(paths.begin(), paths.end());
  std::vector<SharedFile> out;
  for (const std::string& path : paths) {
    auto doc = core::readJson(readFile(path, "shared rule file"), path, scenarioJsonLimits());
    if (!doc) throw ScenarioError(doc.errorText());
    const DataNode root(*doc);
    if (!root.isObject()) failAt(root, "shared", "the top level is an object");
    for (const auto& [key, v] : sortedEntries(root))
      if (key != "vars" && key != "replies" && key != "timers")
        failAt(v, "shared", "unknown key \"" + key + "\" (a shared file holds vars, replies and timers)");
    out.push_back({path, std::move(doc).value()});
  }
  return out;
}

void readVars(const DataNode& vars, Scenario::Rules& rules, bool keep) {
  if (vars.isNil()) return;
  if (!vars.isObject()) failAt(vars, "vars", "expected an object");
  for (const auto& [name, v] : sortedEntries(vars)) {
    if (isBuiltInVar(name)) failAt(v, "vars." + name, "a built-in variable cannot be declared");
    // A scenario's own value wins over a shared file's.
    if (keep && rules.vars.count(name)) continue;
    rules.vars[name] = scalarValue(v, "vars." + name);
  }
}

void readReplies(const DataNode& replies, Scenario::Rules& rules, Parser& p) {
  if (replies.isNil()) return;
  if (!replies.isObject()) failAt(replies, "replies", "expected an object of messages");
  for (const auto& [name, list] : sortedEntries(replies)) {
    const std::string where = "replies." + name;
    const int number = messageNumberOf(name, list, where);
    if (!list.isArray()) failAt(list, where, "expected a list of rules");
    // Adds to the rules already there. A message listed in several files, or once by name and once
    // by number, ends up with one list that answer goes through in the order of reading.
    auto& out = rules.replies[number];
    for (std::size_t i = 0; i < list.length(); ++i) out.push_back(p.rule(list.at(i), at(where, i)));
  }
}

void readTimers(const DataNode& timers, Scenario::Rules& rules, Parser& p) {
  if (timers.isNil()) return;
  if (!timers.isArray()) failAt(timers, "timers", "expected a list of timed rules");
  for (std::size_t i = 0; i < timers.length(); ++i) rules.timers.push_back(p.timedRule(timers.at(i), at("timers", i)));
}

}  // namespace

core::Decoded<Scenario> Scenario::read(std::string_view text, std::string file) {
  // Copied before file is moved into the reader; the shared folder is found from it.
  const std::string path = file;
  auto doc = core::readJson(text, std::move(file), scenarioJsonLimits());
  if (!doc) return doc.error();
  const DataNode root(*doc);
  auto rules = std::make_shared<Rules>();
  try {
    if (!root.isObject()) failAt(root, "scenario", "the top level is an object");
    // "http" belongs to the HTTP side (http_channel.hpp).
    for (const auto& [key, v] : sortedEntries(root))
      if (key != "vars" && key != "playerdata" && key != "replies" && key != "timers" && key != "http" &&
          key != "shared")
        failAt(v, "scenario", "unknown key \"" + key + "\"");
    // Variables first, then the schema and rows: rules name them. The
    // shared files' rules come after the scenario's own, so its own rule
    // for a message is tried first.
    readVars(root["vars"], *rules, false);
    std::vector<SharedFile> shared;
    if (const DataNode folder = root["shared"]; !folder.isNil()) shared = sharedFiles(folder, path);
    // All shared variables are in place before the starting rows and rules are parsed, so those
    // may use a variable declared only in a shared file.
    for (const SharedFile& f : shared) readVars(DataNode(f.doc)["vars"], *rules, true);
    if (const DataNode pd = root["playerdata"]; !pd.isNil()) playerData(pd, *rules);
    Parser p{*rules};
    readReplies(root["replies"], *rules, p);
    for (const SharedFile& f : shared) readReplies(DataNode(f.doc)["replies"], *rules, p);
    readTimers(root["timers"], *rules, p);
    for (const SharedFile& f : shared) readTimers(DataNode(f.doc)["timers"], *rules, p);
  } catch (const core::DataFailure& f) {
    return f.error();
  }
  Scenario s;
  s.rules_ = std::move(rules);
  return s;
}

Scenario Scenario::parse(std::string_view text) {
  // With no file name there is no folder to start from, so a text using "shared" is refused.
  auto s = read(text, "");
  if (!s) throw ScenarioError(s.errorText());
  return std::move(s).value();
}

Scenario Scenario::load(const std::string& path) {
  auto s = read(readFile(path, "scenario file"), path);
  if (!s) throw ScenarioError(s.errorText());
  return std::move(s).value();
}

const Vars& Scenario::vars() const { return rules_->vars; }

// Only the variables are set. The tables stay empty until buildTables runs for a request that has
// rules.
World Scenario::start() const {
  World w;
  w.vars = rules_->vars;
  return w;
}

const native::playerdata::StructMap* Scenario::schema() const { return rules_->hasSchema ? &rules_->schema : nullptr; }

bool Scenario::hasTimedRules() const { return !rules_->timers.empty(); }

// Evaluates the starting rows once, with the variables and clock of that moment; changing a
// variable later does not alter rows already built. The tables are put together on the side and
// moved in at the end, so an error leaves the world marked as not built and the next request tries
// again.
void Scenario::buildTables(World& world, const Clock& clock) const {
  if (world.tablesBuilt) return;
  PlayerTables tables;
  // Gives each schema table an entry, also those without starting rows, so an empty table is
  // present with its struct set.
  for (const auto& [tag, st] : rules_->schema) tables[tag].st = st;
  EvalContext c;
  c.vars = &world.vars;
  c.now = clock.now;
  c.sessionId = clock.sessionId;
  for (const auto& [tag, rows] : rules_->startRows) {
    PlayerTable& t = tables[tag];
    for (const auto& r : rows) {
      const VarValue id = r.dataId.eval(c);
      if (!isNumber(id)) fail(r.dataId.where, "a dataId is a number");
      PlayerRow row;
      row.dataId = realOf(id);
      for (std::size_t i = 0; i < r.values.size(); ++i) {
        VarValue v = r.values[i].eval(c);
        const bool wantsNumber = t.st->fields[i].type == FieldType::Number;
        if (wantsNumber != isNumber(v)) fail(r.values[i].where, wantsNumber ? "wants a number" : "wants a text");
        row.values.push_back(std::move(v));
      }
      if (t.rows.count(row.dataId)) fail(r.where, core::strprintf("a second row %g", row.dataId));
      t.rows[row.dataId] = std::move(row);
    }
  }
  world.tables = std::move(tables);
  world.tablesBuilt = true;
}

std::vector<core::Ref<QelNetMsg>> Scenario::answer(const QelNetMsg& request, World& world, const Clock& clock,
                                                   Match* match) const {
  Match dummy = Match::Ran;
  // Lets the code below set the outcome without asking whether the caller wants it. Since it is
  // set to Ran before the actions, a caller sees Ran even when one of them throws.
  Match& found = match ? *match : dummy;
  found = Match::NoRule;
  auto it = rules_->replies.find(request.type());
  if (it == rules_->replies.end()) return {};
  found = Match::NoneHeld;
  // Edits go to a copy, kept only when the whole rule succeeds.
  World work = world;
  buildTables(work, clock);
  for (const auto& rule : it->second) {
    if (!whenHolds(rule.when, work.vars, clock)) continue;
    // Conditions and actions share one Run, and the first rule that holds ends the search. Rules
    // after it are not tried, so a general fallback has to stand last in its list.
    Run run(*rules_, work, &request, clock);
    if (!run.holds(rule.conditions)) continue;
    found = Match::Ran;
    for (const auto& a : rule.actions) run.perform(a);
    auto out = std::move(run.messages);
    if (!run.edits.empty()) {
      auto push = editsMessage(run.edits, work);
      // The push with the edits normally goes ahead of the replies, so the client has the new rows
      // when it reads the answer; "replyFirst" puts it behind them. It is built from work, so this
      // has to happen before work is moved away below.
      out.insert(rule.replyFirst ? out.end() : out.begin(), push);
    }
    world = std::move(work);
    return out;
  }
  world = std::move(work);  // the rows built stay built
  return {};
}

std::vector<core::Ref<QelNetMsg>> Scenario::tick(World& world, const Clock& clock,
                                                 std::vector<std::string>& errors) const {
  // Rows are built by the first request, from the variables the test set
  // before it; until then no row is due.
  if (rules_->timers.empty() || !world.tablesBuilt) return {};
  Edits all;
  for (const auto& rule : rules_->timers) {
    // The ids due now, taken before any firing changes the table.
    std::vector<std::pair<double, double>> due;
    for (const auto& [id, row] : world.tables[rule.table].rows) {
      const double when = realOf(row.values[rule.at]);
      // A time of 0 or less is never due. The time is part of the key in fired, so a row can come
      // due again once its time changes: at clock 120 a row with time 100 fires; if the rule sets
      // it to 160, it fires again when the clock gets there.
      if (when > 0 && when <= static_cast<double>(clock.now) && !world.fired.count({rule.table, id, when}))
        due.emplace_back(id, when);
    }
    for (const auto& [id, when] : due) {
      // Each firing gets its own copy, so one that fails loses only its own edits, while the ones
      // before it are kept and the next ones see them.
      World work = world;
      Run run(*rules_, work, nullptr, clock);
      run.setTimedRow(rule.table, id);
      try {
        // A row whose conditions do not hold is not marked as fired, so it is tried again at the
        // next tick and can still fire later.
        if (!run.holds(rule.conditions)) continue;
        for (const auto& a : rule.actions) run.perform(a);
      } catch (const ScenarioError& e) {
        errors.push_back(e.what());
        // Marked in world itself, because work is thrown away. Without the mark the same error
        // would come back at every tick.
        world.fired.insert({rule.table, id, when});
        continue;
      }
      work.fired.insert({rule.table, id, when});
      world = std::move(work);
      all.merge(run.edits);
    }
  }
  if (all.empty()) return {};
  // One push covers all firings of this tick and is built from the final world: a row changed by
  // two rules is sent once, and a row changed and then deleted only as deleted.
  return {editsMessage(all, world)};
}

// Works on a world of its own that is dropped at the end, so edits show in the returned messages
// but last no longer than the call. Since no clock is passed, the two built-in values are taken
// from vars.
std::vector<core::Ref<QelNetMsg>> Scenario::replies(const QelNetMsg& request, const Vars& vars) const {
  World w;
  w.vars = vars;
  Clock clock;
  auto number = [&](std::string_view name) -> std::int64_t {
    auto it = vars.find(name);
    if (it == vars.end() || !isNumber(it->second)) return 0;
    const double d = realOf(it->second);
    // Converting a double outside the 64-bit range is undefined, so such values become 0, like a
    // missing variable or a text. NaN fails both comparisons and also gives 0.
    return d > -9e18 && d < 9e18 ? static_cast<std::int64_t>(d) : 0;
  };
  clock.now = number(kVarNow);
  clock.sessionId = number(kVarSessionId);
  return answer(request, w, clock);
}

// This path and the source root are macros fixed when the program is built, so they do not depend
// on the folder the server is started from.
std::string defaultScenarioPath() { return LOCALSERVER_DEFAULT_SCENARIO; }

std::string sourceRoot() { return LOCALSERVER_SOURCE_ROOT; }

}  // namespace localserver
