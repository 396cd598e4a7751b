/*
 * Reads table files as text and offers the ordered walks that keep the tools' output repeatable.
 * readReturnedTableFile loads the text, readReturnedTable strips the wrapping words around the
 * literal, and readLiteral parses what is left and refuses functions in it. readBareTable joins
 * the same path at readLiteral. Failures raise with the file's name or path in front, so callers
 * get either a table or an exception.
 */
#include "app/models/editor/templateinit/tabletext.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/script/script.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"

namespace editor::templateinit {
namespace {

// Returns a view into the caller's text, which must stay alive. The casts matter because isspace
// is undefined for negative char values.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// "word" at the start of s, followed by a blank (or the end) when the word
// is a name; s is moved past it and its blanks.
bool takeWord(std::string_view& s, std::string_view word) {
  if (s.substr(0, word.size()) != word) return false;
  std::string_view rest = s.substr(word.size());
  // Keeps "returned" or "local_x" from passing as the shorter word, while "return{" is accepted
  // because a brace can not continue a name.
  if (!rest.empty() && (std::isalnum(static_cast<unsigned char>(rest.front())) || rest.front() == '_')) return false;
  s = trimmed(rest);
  return true;
}

// Looks at keys as well as values, since either side of an entry could hold a function.
void refuseFunctions(const core::Value& v, const std::string& file, int depth = 0) {
  if (v.kind() == core::Kind::Callable) core::raise(file + ": a function literal is not data");
  if (!v.isTable() || depth > 200) return;
  v.asTable().forEach([&](const core::Value& k, const core::Value& e) {
    refuseFunctions(k, file, depth + 1);
    refuseFunctions(e, file, depth + 1);
  });
}

core::Value readLiteral(std::string_view literal, const std::string& file) {
  script::ReadResult r = script::readDocument(literal, false);
  if (!r.ok()) {
    // The reader knows only the text, so the file is filled in here before the error is turned
    // into a message.
    core::DataError e = r.error();
    e.file = file;
    core::raise(e.text());
  }
  core::Value v = std::move(r).value();
  if (!v.isTable()) core::raise(file + ": does not hold a table");
  refuseFunctions(v, file);
  return v;
}

}  // namespace

core::Value readReturnedTable(std::string_view text, const std::string& file) {
  std::string_view s = trimmed(text);
  if (takeWord(s, "return")) return readLiteral(s, file);
  // Each takeWord moves s only when it succeeds, so the chain consumes "local", then "tmpls", and
  // leaves s at the equals sign.
  if (takeWord(s, "local") && takeWord(s, "tmpls") && !s.empty() && s.front() == '=') {
    s = trimmed(s.substr(1));
    std::string_view body = s;
    // The literal ends before the last "return tmpls".
    const std::size_t at = body.rfind("return");
    // Searching from the end keeps a "return" inside the literal, say in a quoted text, from
    // cutting it short. The tail must be exactly "return tmpls"; anything after it leads to the
    // raise below.
    if (at != std::string_view::npos) {
      std::string_view tail = body.substr(at);
      if (takeWord(tail, "return") && tail == "tmpls") return readLiteral(body.substr(0, at), file);
    }
  }
  core::raise(file + ": does not return a table (\"return {...}\" or \"local tmpls = {...} return tmpls\")");
}

core::Value readBareTable(std::string_view text, const std::string& file) {
  std::string_view s = trimmed(text);
  if (s.empty() || s.front() != '{') core::raise(file + ": does not hold a table literal");
  return readLiteral(s, file);
}

std::string readFileText(const std::string& path) {
  auto text = engine::FileUtils::instance().getStringFromFile(path);
  if (!text) core::raise("can not read " + path);
  return *text;
}

core::Value readReturnedTableFile(const std::string& path) { return readReturnedTable(readFileText(path), path); }

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  // An empty pattern is found at every position, so the loop below would never end.
  if (from.empty()) return;
  // Continues after the inserted text, so a replacement that contains the pattern, such as "a" by
  // "aa", is not replaced again.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string joinPath(const std::string& folder, std::string_view name) {
  // An empty folder gives the bare name; adding the slash would turn it into an absolute path.
  if (folder.empty() || folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

// Keys 1, 2, 4, "b", "a" come out as 1, 2, 4, "a", "b": the list part ends at 2, and 4 is sorted
// among the rest.
std::vector<std::pair<core::Value, core::Value>> orderedEntries(const core::Table& table) {
  std::vector<std::pair<core::Value, core::Value>> list, rest;
  std::size_t n = 0;
  while (table.has(static_cast<double>(n + 1))) ++n;
  for (std::size_t i = 1; i <= n; ++i) list.emplace_back(core::Value(static_cast<double>(i)), table.get(double(i)));
  table.forEach([&](const core::Value& k, const core::Value& v) {
    // These positions are already in list; without this test they would appear twice.
    if (core::wholeIn<std::size_t>(k, {1, n})) return;
    rest.emplace_back(k, v);
  });
  std::sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) {
    if (a.first.isNumber() != b.first.isNumber()) return a.first.isNumber();
    if (a.first.isNumber()) return a.first.asNumber() < b.first.asNumber();
    return core::toDisplayText(a.first) < core::toDisplayText(b.first);
  });
  list.insert(list.end(), rest.begin(), rest.end());
  return list;
}

std::vector<core::Value> listRecords(const core::Table& table) {
  std::vector<core::Value> out;
  // A gap ends the walk: with entries at 1, 2 and 4, the one at 4 is not returned.
  for (double i = 1;; ++i) {
    core::Value v = table.get(i);
    if (v.isNil()) break;
    out.push_back(std::move(v));
  }
  return out;
}

core::Table& recordTable(const core::Value& record, std::string_view where) {
  if (!record.isTable()) core::raise(std::string(where) + " is not a record (" + record.kindName() + ")");
  return record.asTable();
}

// Only text keys can be left out: "5" in left does not remove the number key 5.
core::Ref<core::Table> copyWithout(const core::Table& table, const std::set<std::string>& left) {
  auto out = core::Table::make();
  for (const auto& [k, v] : orderedEntries(table))
    if (!(k.isText() && left.count(std::string(k.asText())))) out->set(k, v);
  return out;
}

std::string keyText(const core::Value& key) {
  if (key.isNumber()) return core::formatNumber(key.asNumber());
  return core::toDisplayText(key);
}

}  // namespace editor::templateinit
