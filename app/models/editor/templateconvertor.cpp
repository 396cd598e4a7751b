/*
 * Runs the configured conversion of spreadsheets into the game's table files. LoadConfig has to
 * come first, as it merges the JSON files into the configuration that Convert and its helpers
 * read. Convert then works in stages: spreadsheets to table files, divide rules over those, extra
 * steps, and last the in-place init of exported files. The order matters because a later stage can
 * read what an earlier one wrote. Text output and folder removal go through the outPathRep
 * mapping. A failure is raised and ends the run, with the files written so far left in place.
 */
#include "app/models/editor/templateconvertor.hpp"

#include <filesystem>
#include <map>

#include "app/controls/common/globalsettings.hpp"
#include "app/controls/common/serialize.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "core/log.hpp"
#include "engine/file_utils.hpp"
#include "native/filemanager.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {

using core::Table;
using core::Value;
using namespace templateinit;

namespace {

// The pointer is borrowed, so something else, such as the configuration, must keep the table alive
// while it is used.
const Table* tableOr(const Value& v) { return v.isTable() ? &v.asTable() : nullptr; }

std::string textOf(const Table& t, const char* key, std::string_view where) {
  const Value v = t.get(key);
  if (!v.isText()) core::raise(std::string(where) + ": " + key + " is not a text");
  return std::string(v.asText());
}

// A converted file is a table file only when its name has no dot.
bool isTableFile(const std::string& path) {
  const std::string name = fileName(path);
  return !name.empty() && name.find('.') == std::string::npos;
}

std::string serialized(const Value& table) { return std::string(app::Serialize::serialize(table).textOr("")); }

// "{name}" of every key replaced in every text of the value, in place.
void replaceKeys(Table& t, const std::vector<std::pair<std::string, std::string>>& keys) {
  // Only values are rewritten, nested tables included; the tables' own keys stay as they are.
  for (const auto& [k, v] : orderedEntries(t)) {
    if (v.isText()) {
      std::string s(v.asText());
      // Names are applied one after another, so a text put in by one can hold the placeholder of a
      // later one. With A as "{B}/x" and then B as "y", "{A}" ends as "y/x".
      for (const auto& [name, text] : keys) replaceAll(s, "{" + name + "}", text);
      t.set(k, Value(s));
    } else if (v.isTable()) {
      replaceKeys(v.asTable(), keys);
    }
  }
}

Params paramsOf(const Value& v) {
  // An absent param means no parameters; only a present value of the wrong type raises.
  if (v.isNil()) return {};
  if (!v.isTable()) core::raise("an opt's param is not a list");
  return listRecords(v.asTable());
}

}  // namespace

// Tables on both sides are merged key by key, and otherwise the later value wins. Lists are tables
// too, so they merge by index: {1, 2, 3} with {9} gives {9, 2, 3}, not a longer list.
void mergeConfig(Table& into, const Table& from) {
  for (const auto& [k, v] : orderedEntries(from)) {
    const Value held = into.get(k);
    if (held.isTable() && v.isTable())
      mergeConfig(held.asTable(), v.asTable());
    else
      into.set(k, v);
  }
}

void TemplateConvertor::LoadConfig(const std::vector<std::string>& paths) {
  const std::string from = app::settingText("EDITOR_WORKSPACE_FROM", "");
  const std::string to = app::settingText("EDITOR_WORKSPACE_TO", "");
  for (const std::string& path : paths) {
    auto text = engine::FileUtils::instance().getStringFromFile(path);
    if (!text) core::raise("can not read the converter configuration " + path);
    // Works on the raw text before it is parsed, so it reaches every path in the file, keys
    // included. It needs both settings; with either one empty the text stays as read.
    if (!from.empty() && !to.empty()) replaceAll(*text, from, to);
    core::Decoded<core::Document> doc = core::readJson(*text, path);
    if (!doc.ok()) core::raise(doc.error().text());
    if (!doc.value().root.isTable()) core::raise(path + ": the converter configuration is not an object");
    // The first file becomes the base and later ones override it, also across calls, so the order
    // of the paths counts.
    if (!config_.isTable())
      config_ = doc.value().root;
    else
      mergeConfig(config_.asTable(), doc.value().root.asTable());
  }
}

std::string TemplateConvertor::ReplaceOutPath(const std::string& path) const {
  const Table* cfg = tableOr(config_);
  const Table* reps = cfg ? tableOr(cfg->get("outPathRep")) : nullptr;
  if (!reps) return path;
  // The first key found in the path decides: all its occurrences are replaced and no further key
  // is tried. With "out/" mapped to "game/", "out/hero" becomes "game/hero".
  for (const auto& [k, v] : orderedEntries(*reps)) {
    const std::string key = keyText(k);
    // An empty key has to be skipped because it would be found in every path.
    if (key.empty() || path.find(key) == std::string::npos) continue;
    std::string out = path;
    replaceAll(out, key, keyText(v));
    return out;
  }
  return path;
}

const native::FileManager& TemplateConvertor::files() { return getApp().manager<Editor>()->files(); }

// Maps the path itself, so callers pass the path as configured and must not map it beforehand.
void TemplateConvertor::WriteStringToFile(const std::string& path, std::string_view text) const {
  std::string error;
  if (!getApp().manager<Editor>()->files().WriteStringToFile(ReplaceOutPath(path), text, &error)) core::raise(error);
}

// Uses the same mapping as the writing, so the folder cleared is the one the files then go to.
void TemplateConvertor::removeDirectory(const std::string& folder) const {
  std::string error;
  if (!getApp().manager<Editor>()->files().RemoveDirectory(ReplaceOutPath(folder), &error)) core::raise(error);
}

void TemplateConvertor::Convert() {
  const Table* cfg = tableOr(config_);
  if (!cfg) core::raise("the converter has no configuration");
  const Table* sources = tableOr(cfg->get("xlsConvertPath"));
  if (!sources) core::raise("the converter configuration has no xlsConvertPath list");
  std::vector<std::string> converted, warnings;
  for (const Value& e : listRecords(*sources)) {
    const Table& entry = recordTable(e, "an xlsConvertPath entry");
    const std::string in = textOf(entry, "xlsPath", "xlsConvertPath");
    const std::string out = textOf(entry, "xlsOutPath", "xlsConvertPath");
    const std::string error =
        files().ConvertSpreadsheet(in, out, cfg->get("sheetName"), cfg->get("strColumn"), &warnings);
    // One failed spreadsheet ends the run before any divide rule is applied, as the rules start
    // only after the last entry is converted.
    if (!error.empty()) core::raise(error);
    for (std::string& f : native::FileManager::GetFileNamesInPath(joinPath(out, ""))) converted.push_back(std::move(f));
  }
  // Rounded numbers do not stop the run; the editor's hook shows them in
  // one alert.
  if (!warnings.empty()) {
    std::string text = "converted with warnings:";
    for (const std::string& w : warnings) text += "\n" + w;
    core::reportError(text);
  }
  const std::string exportPath = getApp().manager<Editor>()->m_sExportPath + "res/config/";
  const Table* rules = tableOr(cfg->get("divideRule"));
  for (const std::string& path : converted) {
    core::printInfo("%s", path.c_str());
    if (!isTableFile(path)) continue;
    Value table = readReturnedTableFile(path);
    const std::string name = fileName(path);
    const Table* rule = rules ? tableOr(rules->get(std::string_view(name))) : nullptr;
    // A table file without a divide rule is left as converted.
    if (!rule) continue;
    if (const Table* list = tableOr(rule->get("rules"))) {
      // The rules share one table, so what an initfunc changes in it is seen by the rules after
      // it.
      for (const Value& r : listRecords(*list))
        applyRule(table, name, recordTable(r, name + "'s divide rule"), exportPath);
    } else {
      applyRule(table, name, *rule, exportPath);
    }
  }
  // Runs after the divided files are written, so a step can take them as input.
  if (const Table* steps = tableOr(cfg->get("extraConvert"))) {
    for (const Value& s : listRecords(*steps)) runExtraStep(recordTable(s, "an extraConvert step"));
  }
  if (const Table* inits = tableOr(cfg->get("initConfig"))) {
    for (const auto& [k, v] : orderedEntries(*inits)) {
      const std::string rel = keyText(k);
      core::printInfo("initConfig %s", rel.c_str());
      const std::string path = exportPath + rel;
      Value table = readBareTable(engine::FileUtils::instance().getStringFromFile(path).value_or(""), path);
      const Value func = v.isTable() ? v.asTable().get("initfunc") : Value();
      // The initfunc is optional; without one the file is still read and written back in
      // serialized form.
      if (func.isText()) {
        core::printInfo("try func %s", std::string(func.asText()).c_str());
        RecordInit init = findRecordInit(func.asText());
        if (!init) core::raise("no record init transform " + std::string(func.asText()));
        // This stage passes an empty second argument, where a divide rule passes the configured
        // xlsOutPath.
        init(table.asTable(), Value());
      }
      WriteStringToFile(path, serialized(table));
    }
  }
  core::printInfo("convert complete");
}

// Writes one table by one rule: the optional initfunc changes the records first, then the table
// goes out whole or split by the values of a column.
void TemplateConvertor::applyRule(Value& table, const std::string& name, const Table& rule,
                                  const std::string& exportPath) {
  const Value func = rule.get("initfunc");
  if (func.isText()) {
    RecordInit init = findRecordInit(func.asText());
    if (!init) core::raise("no record init transform " + std::string(func.asText()));
    init(table.asTable(), config_.asTable().get("xlsOutPath"));
  }
  const std::string outpath = textOf(rule, "outpath", name + "'s divide rule");
  const Value by = rule.get("divideby");
  if (!by.isText()) {
    // The parts are simply joined, so outpath needs its closing "/" to act as a folder: "hero/"
    // and "list" give "hero/list".
    WriteStringToFile(exportPath + outpath + name, serialized(table));
    return;
  }
  const bool isKey = rule.get("iskey").truthy();
  const std::string column(by.asText());
  std::vector<std::pair<std::string, Value>> files;  // in order of first appearance
  // Maps a column value to its index in files. An index stays right when the vector grows, where a
  // pointer to an element would not.
  std::map<std::string, std::size_t> at;
  std::size_t index = 0;
  for (const Value& r : listRecords(table.asTable())) {
    ++index;
    const Value key =
        recordTable(r, core::strprintf("record %zu of table %s", index, name.c_str())).get(std::string_view(column));
    // Raised while grouping, before the old folder is removed, so a bad record leaves the earlier
    // output standing.
    if (key.isNil())
      core::raise(core::strprintf("record %zu of table %s has no column %s", index, name.c_str(), column.c_str()));
    const std::string text = keyText(key);
    auto found = at.find(text);
    if (found == at.end()) {
      at.emplace(text, files.size());
      // With iskey the file holds the record itself, otherwise a list of records. For column
      // values 2, 1, 2 the list form gives file "2" with records 1 and 3 and file "1" with record
      // 2; the iskey form keeps record 1 for "2" and only logs record 3.
      files.emplace_back(text, isKey ? r : Value(Table::make()));
      if (!isKey) files.back().second.asTable().push(r);
    } else if (isKey) {
      core::printInfo("duplicated key column %s in table %s", text.c_str(), name.c_str());
    } else {
      files[found->second].second.asTable().push(r);
    }
  }
  // Clears files of values that no longer occur in the table. Everything in the folder goes, so of
  // two dividing rules with the same outpath only the later one's files remain.
  removeDirectory(exportPath + outpath);
  for (const auto& [value, content] : files) WriteStringToFile(exportPath + outpath + value, serialized(content));
}

// Takes the step by non-const reference because the placeholders are replaced in the
// configuration's own table, before any of its paths is read.
void TemplateConvertor::runExtraStep(Table& step) {
  if (const Table* reps = tableOr(config_.asTable().get("extraRepKey"))) {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& [k, v] : orderedEntries(*reps)) keys.emplace_back(keyText(k), keyText(v));
    replaceKeys(step, keys);
  }
  const std::string in = textOf(step, "inPath", "an extraConvert step");
  core::printInfo("extraConvert %s", in.c_str());
  const Value out = step.get("outPath");
  std::error_code ec;
  // With the error code a missing path gives false instead of throwing, and is then handled as a
  // single file below.
  if (std::filesystem::is_directory(in, ec)) {
    if (!out.isText()) core::raise("the extraConvert step over the folder " + in + " has no outPath");
    for (const std::string& file : native::FileManager::GetFileNamesInPath(joinPath(in, ""))) {
      if (!isTableFile(file)) continue;
      core::printInfo("extraConvert %s", file.c_str());
      std::string target = file;
      // The target is the file's path with the input folder exchanged for the output folder: for
      // "raw/a" to "cfg", "raw/a/hero" goes to "cfg/hero".
      replaceAll(target, in, out.asText());
      processInput(file, Value(target), step);
    }
    return;
  }
  processInput(in, out, step);
}

void TemplateConvertor::processInput(const std::string& in, const Value& out, const Table& step) {
  const std::string text = readFileText(in);
  // The first character alone picks the reader: "{" means a bare table, anything else, a leading
  // space too, a text that returns one.
  Value table = !text.empty() && text.front() == '{' ? readBareTable(text, in) : readReturnedTable(text, in);
  if (const Table* opts = tableOr(step.get("opt"))) {
    const ExtraContext context{files()};
    for (const Value& o : listRecords(*opts)) {
      const Table& opt = recordTable(o, "an opt of " + in);
      const std::string require = textOf(opt, "require", "an opt of " + in);
      core::printInfo("try opt %s", require.c_str());
      ExtraTransform f = findExtra(require);
      if (!f) core::raise("no extra transform " + require);
      // The transforms form a chain in list order, each getting the table the one before it gave,
      // hence the check after each one.
      table = f(context, table, paramsOf(opt.get("param")));
      if (!table.isTable()) core::raise(require + " gave no table");
    }
  }
  // Without an outPath the opts still run, but their resulting table is not written.
  if (!out.isText()) return;
  std::string written = serialized(table);
  // Makes the file a chunk that returns its table when it is run, instead of a bare table.
  if (step.get("haveReturn").truthy()) written = "local tmpls = " + written + " return tmpls";
  WriteStringToFile(std::string(out.asText()), written);
}

void registerTemplateConvertor() { app::registerManager<TemplateConvertor>(TemplateConvertor::kKey); }

}  // namespace editor
