#include "native/filemanager.hpp"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <set>

#include "core/format.hpp"
#include "core/script/script.hpp"
#include "engine/file_utils.hpp"

namespace fs = std::filesystem;

namespace native {
namespace {

bool hasDotDotPart(const std::string& path) {
  for (const auto& part : fs::path(path))
    if (part == "..") return true;
  return false;
}

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// ---- Options: a text or a list of texts ----

std::set<std::string> textsOf(const core::Value& v) {
  std::set<std::string> out;
  if (v.isText()) out.insert(std::string(v.asText()));
  if (v.isTable())
    for (const core::Value& e : v.asTable().arrayPart())
      if (e.isText()) out.insert(std::string(e.asText()));
  return out;
}

struct Options {
  std::set<std::string> sheets;   // empty: every sheet
  std::set<std::string> strings;  // columns kept as text
};

// A sheet name becomes a table file's name: no folder part, no dot.
bool isTableFileName(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\.") == std::string_view::npos;
}

std::optional<double> numberOf(std::string_view s) {
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// One cell as read: nothing, a text, a number or a boolean.
using Cell = core::Value;

// Rows of cells (row 0 the column names) into the table's row maps.
core::Ref<core::Table> rowsOf(const std::vector<std::vector<Cell>>& grid, const Options& opts) {
  auto rows = core::Table::make();
  if (grid.empty()) return rows;
  std::vector<std::string> names;
  for (const Cell& c : grid[0]) names.push_back(c.isNil() ? std::string() : core::toDisplayText(c));
  for (std::size_t r = 1; r < grid.size(); ++r) {
    auto row = core::Table::make();
    for (std::size_t col = 0; col < grid[r].size() && col < names.size(); ++col) {
      const Cell& c = grid[r][col];
      if (names[col].empty() || c.isNil()) continue;
      if (opts.strings.count(names[col]) && !c.isText())
        row->set(names[col], core::Value(core::toDisplayText(c)));
      else
        row->set(names[col], c);
    }
    if (!row->empty()) rows->push(core::Value(row));
  }
  return rows;
}

// ---- CSV ----

bool readCsv(const std::string& source, const std::string& text, std::vector<std::vector<Cell>>& grid,
             std::string& error) {
  std::string_view s = text;
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  std::vector<Cell> row;
  std::string field;
  bool quoted = false, wasQuoted = false, any = false;
  std::size_t line = 1;
  auto endField = [&] {
    if (wasQuoted)
      row.emplace_back(std::string_view(field));
    else if (field.empty())
      row.emplace_back();
    else if (auto n = numberOf(field))
      row.emplace_back(*n);
    else
      row.emplace_back(std::string_view(field));
    field.clear();
    wasQuoted = false;
  };
  auto endRow = [&] {
    endField();
    grid.push_back(std::move(row));
    row.clear();
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    any = true;
    if (quoted) {
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field.push_back(c);
      }
      continue;
    }
    if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      endRow();
      any = false;
      ++line;
    } else if (wasQuoted) {
      error = core::strprintf("%s: text after a closing quote on line %zu", source.c_str(), line);
      return false;
    } else {
      field.push_back(c);
    }
  }
  if (quoted) {
    error = source + ": a quoted field is not closed";
    return false;
  }
  if (any) endRow();
  return true;
}

// ---- xlsx ----

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

constexpr zip_uint64_t kMaxPartBytes = 64u << 20;

// A part of the workbook, or nothing when it is missing or unreadable.
std::optional<std::string> zipPart(zip_t* z, const std::string& name) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(z, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartBytes)
    return std::nullopt;
  zip_file_t* f = zip_fopen(z, name.c_str(), 0);
  if (!f) return std::nullopt;
  std::string out(static_cast<std::size_t>(st.size), '\0');
  const zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), st.size);
  zip_fclose(f);
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return std::nullopt;
  return out;
}

// The text of a string item: its own <t>, or its runs' <t> joined
// (phonetic hints left out).
std::string itemText(const pugi::xml_node& si) {
  if (auto t = si.child("t")) return t.text().get();
  std::string out;
  for (auto r : si.children("r")) out += r.child("t").text().get();
  return out;
}

// "BC12" -> column 54 (0-based 54 - 1), row 12; false when not a reference.
bool cellPlace(std::string_view ref, std::size_t& col, std::size_t& row) {
  std::size_t i = 0, c = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') c = c * 26 + static_cast<std::size_t>(ref[i++] - 'A' + 1);
  if (i == 0 || i == ref.size() || c > 16384) return false;
  std::size_t r = 0;
  auto [end, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
  if (ec != std::errc() || end != ref.data() + ref.size() || r == 0) return false;
  col = c - 1;
  row = r;
  return true;
}

struct SheetRef {
  std::string name, part;
};

std::string partPath(std::string target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

bool readSheet(zip_t* z, const std::string& source, const SheetRef& sheet, const std::vector<std::string>& shared,
               std::vector<std::vector<Cell>>& grid, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = source + ": sheet \"" + sheet.name + "\": " + why;
    return false;
  };
  {
    auto text = zipPart(z, sheet.part);
    if (!text) return fail("its part " + sheet.part + " is missing");
    pugi::xml_document doc;
    if (!doc.load_buffer(text->data(), text->size())) return fail("its XML does not read");
    auto data = doc.child("worksheet").child("sheetData");
    std::size_t nextRow = 1;
    for (auto row : data.children("row")) {
      std::size_t r = row.attribute("r").as_ullong(nextRow);
      if (r < nextRow || r > 1048576) return fail(core::strprintf("row %zu is out of order", r));
      nextRow = r + 1;
      std::vector<Cell> cells;
      std::size_t nextCol = 0;
      for (auto c : row.children("c")) {
        std::size_t col = nextCol, cr = r;
        const std::string ref = c.attribute("r").value();
        if (!ref.empty() && (!cellPlace(ref, col, cr) || cr != r)) return fail("cell \"" + ref + "\" has a bad place");
        const std::string name = ref.empty() ? core::strprintf("%zu:%zu", r, col + 1) : ref;
        nextCol = col + 1;
        const std::string kind = c.attribute("t").value();
        const char* v = c.child("v").text().get();
        const bool hasV = c.child("v") != nullptr;
        Cell value;
        if (kind == "s") {
          std::size_t index = 0;
          auto [end, ec] = std::from_chars(v, v + std::char_traits<char>::length(v), index);
          if (!hasV || ec != std::errc() || *end != '\0' || index >= shared.size())
            return fail("cell " + name + " names no shared string");
          value = core::Value(shared[index]);
        } else if (kind == "inlineStr") {
          value = core::Value(itemText(c.child("is")));
        } else if (kind == "str") {
          value = core::Value(std::string_view(v));
        } else if (kind == "b") {
          if (hasV) value = core::Value(std::string_view(v) == "1");
        } else if (kind.empty() || kind == "n") {
          if (hasV) {
            auto n = numberOf(v);
            if (!n) return fail("cell " + name + " holds no number");
            value = core::Value(*n);
          }
        } else {
          return fail("cell " + name + " is of an unknown kind \"" + kind + "\"");
        }
        if (cells.size() <= col) cells.resize(col + 1);
        cells[col] = value;
      }
      // The first row holding anything names the columns.
      if (grid.empty() && std::all_of(cells.begin(), cells.end(), [](const Cell& x) { return x.isNil(); })) continue;
      grid.push_back(std::move(cells));
    }
  }
  return true;
}

bool readXlsx(const std::string& source, const Options& opts, std::vector<SheetTable>& out, std::string& error) {
  int code = 0;
  Zip z(zip_open(source.c_str(), ZIP_RDONLY, &code));
  if (!z) {
    error = source + ": not a workbook (not a zip file)";
    return false;
  }
  auto book = zipPart(z.get(), "xl/workbook.xml");
  auto rels = zipPart(z.get(), "xl/_rels/workbook.xml.rels");
  pugi::xml_document bookDoc, relsDoc;
  if (!book || !rels || !bookDoc.load_buffer(book->data(), book->size()) ||
      !relsDoc.load_buffer(rels->data(), rels->size())) {
    error = source + ": not a workbook (no readable xl/workbook.xml and its relations)";
    return false;
  }
  std::vector<std::string> shared;
  if (auto sst = zipPart(z.get(), "xl/sharedStrings.xml")) {
    pugi::xml_document doc;
    if (!doc.load_buffer(sst->data(), sst->size())) {
      error = source + ": xl/sharedStrings.xml does not read";
      return false;
    }
    for (auto si : doc.child("sst").children("si")) shared.push_back(itemText(si));
  }
  std::vector<SheetRef> sheets;
  std::set<std::string> found;
  for (auto sh : bookDoc.child("workbook").child("sheets").children("sheet")) {
    SheetRef ref{sh.attribute("name").value(), {}};
    found.insert(ref.name);
    if (!opts.sheets.empty() && !opts.sheets.count(ref.name)) continue;
    if (!isTableFileName(ref.name)) {
      error = source + ": sheet \"" + ref.name + "\" can not name a table file (no dot, no folder)";
      return false;
    }
    const std::string id = sh.attribute("r:id").value();
    for (auto rel : relsDoc.child("Relationships").children("Relationship"))
      if (id == rel.attribute("Id").value()) ref.part = partPath(rel.attribute("Target").value());
    if (ref.part.empty()) {
      error = source + ": sheet \"" + ref.name + "\": its XML is not in the workbook";
      return false;
    }
    sheets.push_back(std::move(ref));
  }
  for (const std::string& wanted : opts.sheets)
    if (!found.count(wanted)) {
      error = source + ": sheet \"" + wanted + "\" is not in the workbook";
      return false;
    }
  for (const SheetRef& sheet : sheets) {
    std::vector<std::vector<Cell>> grid;
    if (!readSheet(z.get(), source, sheet, shared, grid, error)) return false;
    out.push_back({sheet.name, rowsOf(grid, opts)});
  }
  return true;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

SheetsRead readSpreadsheet(const std::string& source, const core::Value& sheetName, const core::Value& strColumn) {
  SheetsRead r;
  const Options opts{textsOf(sheetName), textsOf(strColumn)};
  const std::string kind = lower(fs::path(source).extension().string());
  if (kind == ".csv") {
    auto text = engine::FileUtils::instance().getStringFromFile(source);
    if (!text) {
      r.error = source + ": can not be read";
      return r;
    }
    const std::string name = fs::path(source).stem().string();
    if (!isTableFileName(name)) {
      r.error = source + ": \"" + name + "\" can not name a table file (no dot, no folder)";
      return r;
    }
    std::vector<std::vector<Cell>> grid;
    if (!readCsv(source, *text, grid, r.error)) return r;
    r.sheets.push_back({name, rowsOf(grid, opts)});
    return r;
  }
  if (kind != ".xlsx") {
    r.error = source + ": not a spreadsheet (.xlsx or .csv)";
    return r;
  }
  const std::string full = engine::FileUtils::instance().fullPathForFilename(source);
  if (full.empty()) {
    r.error = source + ": can not be read";
    return r;
  }
  if (!readXlsx(full, opts, r.sheets, r.error)) r.sheets.clear();
  return r;
}

std::optional<std::string> FileManager::confined(const std::string& path, std::string* why) const {
  if (hasDotDotPart(path)) {
    setError(why, path + " has a \"..\" part");
    return std::nullopt;
  }
  for (const std::string& root : roots_)
    if (auto inside = engine::pathStrictlyBelow(path, root)) return inside;
  setError(why, path + " is not below the editor's work or export folder");
  return std::nullopt;
}

bool FileManager::WriteStringToFile(const std::string& path, std::string_view text, std::string* error) const {
  std::string why;
  auto inside = confined(path, &why);
  if (!inside) {
    setError(error, "not written: " + why);
    return false;
  }
  std::error_code ec;
  fs::create_directories(fs::path(*inside).parent_path(), ec);
  if (!engine::FileUtils::instance().writeStringToFile(text, *inside)) {
    setError(error, "can not write " + path);
    return false;
  }
  return true;
}

bool FileManager::RemoveDirectory(const std::string& path, std::string* error) const {
  std::string why;
  auto inside = confined(path, &why);
  if (!inside) {
    setError(error, "not removed: " + why);
    return false;
  }
  std::error_code ec;
  const auto st = fs::symlink_status(*inside, ec);
  if (ec || !fs::exists(st)) return true;
  if (!fs::is_directory(st)) {
    setError(error, "not removed: " + path + " is not a folder");
    return false;
  }
  fs::remove_all(*inside, ec);
  if (ec) {
    setError(error, "can not remove " + path + ": " + ec.message());
    return false;
  }
  return true;
}

bool FileManager::ReplaceDirectory(const std::string& fresh, const std::string& target, std::string* error) const {
  std::string why;
  auto from = confined(fresh, &why);
  auto to = from ? confined(target, &why) : std::nullopt;
  if (!from || !to) {
    setError(error, "not moved: " + why);
    return false;
  }
  const std::string aside = *to + ".old";
  if (!RemoveDirectory(aside, error)) return false;
  std::error_code ec;
  if (fs::exists(*to, ec)) fs::rename(*to, aside, ec);
  if (!ec) fs::rename(*from, *to, ec);
  if (ec) {
    setError(error, "can not put " + fresh + " in the place of " + target + ": " + ec.message());
    return false;
  }
  return RemoveDirectory(aside, error);
}

std::vector<std::string> FileManager::GetFileNamesInPath(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  for (std::string& n : names) n = folder + n;
  return names;
}

std::string FileManager::ConvertSpreadsheet(const std::string& source, const std::string& outFolder,
                                            const core::Value& sheetName, const core::Value& strColumn) const {
  SheetsRead read = readSpreadsheet(source, sheetName, strColumn);
  if (!read.error.empty()) return read.error;
  const std::string folder = endsWith(outFolder, "/") ? outFolder : outFolder + "/";
  std::vector<std::pair<std::string, std::string>> files;
  for (const SheetTable& sheet : read.sheets) {
    std::string text = "return ";
    if (!script::writeValue(core::Value(sheet.rows), 1, text)) text += "{\n}";
    std::string why;
    if (!confined(folder + sheet.name, &why)) return source + ": not written: " + why;
    files.emplace_back(folder + sheet.name, std::move(text));
  }
  for (const auto& [path, text] : files) {
    std::string error;
    if (!WriteStringToFile(path, text, &error)) return source + ": " + error;
  }
  return {};
}

}  // namespace native
