/*
 * Reads .xlsx and .csv spreadsheets into tables, writes them as script table files, and keeps
 * writing, removing and swapping of folders below a set of root folders. Both readers fill a Grid
 * of cells, and rowsOf turns it into row tables keyed by the names in the grid's first row. The
 * conversion renders every sheet and checks every target path before it writes the first file, so
 * a refused sheet leaves the output folder as it was. Errors travel as text: a helper returns
 * false or an empty optional and fills a message, and an empty message means success.
 */
#include "native/filemanager.hpp"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <set>

#include "core/format.hpp"
#include "core/script/script.hpp"
#include "core/utf8.hpp"
#include "engine/file_utils.hpp"

namespace fs = std::filesystem;

namespace native {
namespace {

// Compares whole path components, so "a/../b" is caught while a file named "a..b" passes.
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
  // Values that are neither a text nor a table, and list entries that are not texts, add nothing;
  // the empty set that can result means no restriction for sheets and no text columns for strings.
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
  // The name is appended to the output folder as it stands, so a separator in it would lead into
  // another folder.
  return !name.empty() && name.find_first_of("/\\.") == std::string_view::npos;
}

// The whole text has to be a number: from_chars skips no leading space and takes no "+", and the
// end check refuses "12 kg". "1e3" gives 1000, and "inf" and "nan" parse but are dropped as not
// finite.
std::optional<double> numberOf(std::string_view s) {
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// One cell as read: nothing, a text, a number or a boolean, with the
// digits of a number as the file stores them (a text column keeps those).
struct Cell {
  core::Value value;
  // Filled for numbers only; rowsOf falls back to the display text when it is empty, as for a
  // boolean.
  std::string digits;
};
// A row of cells and its number in the sheet (1 for the first line).
struct Row {
  // Kept apart from the index in the Grid because a sheet may skip rows; messages name cells by
  // this number.
  std::size_t number = 0;
  std::vector<Cell> cells;
};
using Grid = std::vector<Row>;

// Column 0 -> "A", 26 -> "AA".
std::string columnName(std::size_t col) {
  std::string out;
  // Base 26 without a zero digit, hence the n - 1 at each step. Column 27 starts with n = 28: 27 %
  // 26 = 1 gives "B", then n = 1 gives "A" in front, so "AB".
  for (std::size_t n = col + 1; n > 0; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
  return out;
}
// The row is taken as it is (from 1) and the column from 0: row 3, column 1 is "B3".
std::string cellName(std::size_t row, std::size_t col) { return columnName(col) + std::to_string(row); }

// A number the table file's 14 significant digits do not give back.
bool loses(double n) {
  char buf[40];
  const int len = std::snprintf(buf, sizeof buf, "%.14g", n);
  // Prints the number and reads it back: 0.1 returns unchanged, while 123456789012345 has 15
  // digits and comes back as another number. An unreadable result is an empty optional, which also
  // compares unequal.
  return numberOf(std::string_view(buf, static_cast<std::size_t>(std::max(len, 0)))) != n;
}

// Rows of cells (row 0 the column names) into the table's row maps. A
// column name used twice and a value under a column without a name are
// refused (where says whose sheet); a number the table file rounds is
// kept with a warning.
bool rowsOf(const Grid& grid, const Options& opts, const std::string& where, core::Ref<core::Table>& rows,
            std::string& error, std::vector<std::string>& warnings) {
  // Replaced before anything can fail, so an empty grid succeeds with an empty table.
  rows = core::Table::make();
  if (grid.empty()) return true;
  const Row& head = grid[0];
  std::vector<std::string> names;
  std::map<std::string, std::size_t> seen;
  for (std::size_t col = 0; col < head.cells.size(); ++col) {
    const Cell& c = head.cells[col];
    // A nameless column still gets an entry, which keeps the index in names equal to the column
    // index used below.
    names.push_back(c.value.isNil() ? std::string() : core::toDisplayText(c.value));
    if (names.back().empty()) continue;
    // A failed emplace leaves the first entry in place, so at->second is the earlier column the
    // message points to.
    auto [at, fresh] = seen.emplace(names.back(), col);
    if (!fresh) {
      error = where + ": column " + cellName(head.number, col) + " \"" + names.back() + "\" repeats column " +
              cellName(head.number, at->second) + "; every column needs a name of its own";
      return false;
    }
  }
  for (std::size_t r = 1; r < grid.size(); ++r) {
    auto row = core::Table::make();
    for (std::size_t col = 0; col < grid[r].cells.size(); ++col) {
      const Cell& c = grid[r].cells[col];
      if (c.value.isNil()) continue;
      const std::string place = cellName(grid[r].number, col);
      // A row may be wider than the heading row, so the length is tested before names is indexed.
      if (col >= names.size() || names[col].empty()) {
        error = where + ": cell " + place + " holds a value under column " + cellName(head.number, col) +
                ", which has no name";
        return false;
      }
      // A bare 007 in a CSV reads as the number 7 with the digits "007": a column listed in
      // strings gets "007", any other column gets 7.
      if (opts.strings.count(names[col]) && !c.value.isText()) {
        row->set(names[col], core::Value(c.digits.empty() ? core::toDisplayText(c.value) : c.digits));
        continue;
      }
      // This only warns; the row takes the full value, and the rounding comes when the table is
      // written.
      if (c.value.isNumber() && loses(c.value.asNumber()))
        warnings.push_back(where + ": cell " + place + " holds " + c.digits +
                           ", more digits than the table file's 14 significant ones: written as " +
                           core::strprintf("%.14g", c.value.asNumber()) + " (name the column as text to keep them)");
      row->set(names[col], c.value);
    }
    // A row without values is dropped, so a row's position in the table can be lower than its
    // number in the sheet.
    if (!row->empty()) rows->push(core::Value(row));
  }
  return true;
}

// ---- CSV ----

bool readCsv(const std::string& source, const std::string& text, Grid& grid, std::string& error) {
  std::string_view s = text;
  // A UTF-8 byte order mark would otherwise become part of the first column's name.
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  Row row{1, {}};
  std::string field;
  // quoted is true between the quotes; wasQuoted stays true until the field ends, so the field
  // remains a text and nothing may follow its closing quote; any tells whether the current record
  // has begun.
  bool quoted = false, wasQuoted = false, any = false;
  std::size_t line = 1;
  // Quotes decide the type: 12 becomes a number but "12" in quotes stays a text, and an empty
  // field is nil while a quoted empty one is an empty text.
  auto endField = [&] {
    if (wasQuoted)
      row.cells.push_back({core::Value(std::string_view(field)), {}});
    else if (field.empty())
      row.cells.emplace_back();
    else if (auto n = numberOf(field))
      row.cells.push_back({core::Value(*n), field});
    else
      row.cells.push_back({core::Value(std::string_view(field)), {}});
    field.clear();
    wasQuoted = false;
  };
  auto endRow = [&] {
    endField();
    const std::size_t next = row.number + 1;
    grid.push_back(std::move(row));
    row = Row{next, {}};
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    any = true;
    if (quoted) {
      // A doubled quote inside quotes stands for one quote character, so both are consumed here;
      // otherwise the first would close the field.
      if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        if (c == '\n') ++line;
        field.push_back(c);
      }
      // Commas and line breaks inside quotes are data and must not reach the separator tests
      // below.
      continue;
    }
    // A quote opens a quoted field only at its very start; in a"b it is an ordinary character.
    if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\n' || c == '\r') {
      // Takes "\r\n" as one line end; counted as two it would add an empty record after each line.
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      endRow();
      // Cleared so that a line break at the end of the file does not add an empty last record.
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
  // Ends a last record that has no line break after it.
  if (any) endRow();
  return true;
}

// ---- xlsx ----

struct ZipCloser {
  // The archive is only read, so it is closed without writing anything back.
  void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// Tested against the recorded unpacked size before a buffer of that size is allocated.
constexpr zip_uint64_t kMaxPartBytes = 64u << 20;

// A part of the workbook, or why there is none: "is missing", "is
// damaged ..." or "is too large ...".
struct Part {
  // An empty optional means failure with why filled; a part of zero length is present and holds an
  // empty text.
  std::optional<std::string> text;
  std::string why;
};

Part zipPart(zip_t* z, const std::string& name) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(z, name.c_str(), 0, &st) != 0) return {std::nullopt, "is missing"};
  if (!(st.valid & ZIP_STAT_SIZE)) return {std::nullopt, "is damaged (its size is not recorded)"};
  if (st.size > kMaxPartBytes)
    return {std::nullopt, core::strprintf("is too large (%llu bytes; the limit is %llu MiB)",
                                          static_cast<unsigned long long>(st.size),
                                          static_cast<unsigned long long>(kMaxPartBytes >> 20))};
  auto damaged = [z] { return Part{std::nullopt, std::string("is damaged (") + zip_strerror(z) + ")"}; };
  zip_file_t* f = zip_fopen(z, name.c_str(), 0);
  if (!f) return damaged();
  std::string out(static_cast<std::size_t>(st.size), '\0');
  zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), st.size);
  // The checksum is compared at the end of the data: one more read meets it.
  char past = 0;
  // At the true end this read returns 0. A 1 means more data than the recorded size and a negative
  // result a read or checksum error; both count as damage.
  if (got >= 0 && zip_fread(f, &past, 1) != 0) got = -1;
  if (got < 0) {
    // The message belongs to f, so it is copied before f is closed.
    std::string why = std::string("is damaged (") + zip_file_strerror(f) + ")";
    zip_fclose(f);
    return {std::nullopt, why};
  }
  zip_fclose(f);
  if (static_cast<zip_uint64_t>(got) != st.size) return damaged();
  return {std::move(out), {}};
}

// Whitespace-only texts are data (a text of one space).
constexpr unsigned kParse = pugi::parse_default | pugi::parse_ws_pcdata;

// The code unit of an "_xHHHH_" escape at s[i], if one stands there.
std::optional<std::uint32_t> escapeAt(std::string_view s, std::size_t i) {
  // The length test comes first because the fixed positions up to i + 6 are read right after it;
  // an i past the end also stops here.
  if (s.size() < i + 7 || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return std::nullopt;
  std::uint32_t unit = 0;
  auto [end, ec] = std::from_chars(s.data() + i + 2, s.data() + i + 6, unit, 16);
  // All four characters must be hex digits: in "_x12G4_" the parse stops at G and the text is no
  // escape.
  if (ec != std::errc() || end != s.data() + i + 6) return std::nullopt;
  return unit;
}

// A workbook writes the characters XML can not hold as "_xHHHH_" (UTF-16
// units; "_x005F_" is the underscore that keeps a literal escape).
std::string unescaped(std::string_view s) {
  if (s.find("_x") == std::string_view::npos) return std::string(s);
  std::string out;
  // One pass over the input, and decoded output is not looked at again: "_x005F_x0041_" gives "_"
  // and then the plain "x0041_", so the literal "_x0041_" survives.
  for (std::size_t i = 0; i < s.size();) {
    const auto unit = escapeAt(s, i);
    if (!unit) {
      out += s[i++];
      continue;
    }
    std::uint32_t cp = *unit;
    std::size_t used = 7;
    if (cp >= 0xD800 && cp < 0xDC00) {
      const auto low = escapeAt(s, i + 7);
      if (!low || *low < 0xDC00 || *low >= 0xE000) {  // a lone half stays as written
        out += s[i++];
        continue;
      }
      // Joins a surrogate pair: "_xD83D__xDE00_" gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
      // and both escapes, 14 characters, are consumed.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
      used = 14;
    } else if (cp >= 0xDC00 && cp < 0xE000) {
      out += s[i++];
      continue;
    }
    core::appendUtf8(out, cp);
    i += used;
  }
  return out;
}

// The text of a string item: its own <t>, or its runs' <t> joined
// (phonetic hints left out).
std::string itemText(const pugi::xml_node& si) {
  if (auto t = si.child("t")) return unescaped(t.text().get());
  std::string out;
  // The runs are joined before unescaping, so an escape or a surrogate pair split between two runs
  // is still decoded.
  for (auto r : si.children("r")) out += r.child("t").text().get();
  return unescaped(out);
}

// The digits a text column keeps for a number cell. Some writers put out
// more digits than a number holds (Gnumeric writes 1.1 as
// "1.10000000000000000002"): past 17 significant ones they say nothing, so
// the shortest digits that read back as the same number stand instead.
std::string storedDigits(std::string_view stored, double n) {
  // From the first non-zero digit to the last, the exponent left out.
  std::size_t seen = 0, significant = 0;
  // Zeros at the end raise seen but not significant: "0.00120" counts 2 significant digits and is
  // returned as stored, its last zero included.
  for (char ch : stored.substr(0, stored.find_first_of("eE"))) {
    if (ch < '0' || ch > '9' || (ch == '0' && seen == 0)) continue;
    ++seen;
    if (ch != '0') significant = seen;
  }
  if (significant <= 17) return std::string(stored);
  char buf[32];
  // Without a precision to_chars writes the shortest text that reads back as n, so the long form
  // of 1.1 becomes "1.1".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  return ec == std::errc() ? std::string(buf, end) : std::string(stored);
}

// "BC12" -> column 54 (0-based 54 - 1), row 12; false when not a reference.
bool cellPlace(std::string_view ref, std::size_t& col, std::size_t& row) {
  std::size_t i = 0, c = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') c = c * 26 + static_cast<std::size_t>(ref[i++] - 'A' + 1);
  // Letters and digits must both be there, and 16384 is the last column a sheet can have. "AA3"
  // runs c through 1 and 27, which gives column 26 and row 3.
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
  // Zip entries have no leading "/", so a target from the package root loses it; other targets are
  // relative to the workbook's folder: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

std::string sheetPlace(const std::string& source, const SheetRef& sheet) {
  return source + ": sheet \"" + sheet.name + "\"";
}

// staleValues: the workbook asks to be recalculated when opened, as writers
// that calculate nothing do (XlsxWriter stores 0 for every formula): no
// formula's stored value is taken.
bool readSheet(zip_t* z, const std::string& source, const SheetRef& sheet, const std::vector<std::string>& shared,
               bool staleValues, Grid& grid, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = sheetPlace(source, sheet) + ": " + why;
    return false;
  };
  {
    Part part = zipPart(z, sheet.part);
    if (!part.text) return fail("its part " + sheet.part + " " + part.why);
    const std::string& text = *part.text;
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), kParse)) return fail("its XML does not read");
    auto data = doc.child("worksheet").child("sheetData");
    std::size_t nextRow = 1;
    for (auto row : data.children("row")) {
      // The row number is optional; a row without one follows directly on the previous row.
      std::size_t r = row.attribute("r").as_ullong(nextRow);
      // Refuses 0, repeated and backward numbers, so row numbers rise strictly; 1048576 is the
      // last row of a sheet.
      if (r < nextRow || r > 1048576) return fail(core::strprintf("row %zu is out of order", r));
      nextRow = r + 1;
      Row cells{r, {}};
      std::size_t nextCol = 0;
      for (auto c : row.children("c")) {
        // A cell without a reference stands right of the cell before it; one with a reference must
        // name the row it is in.
        std::size_t col = nextCol, cr = r;
        const std::string ref = c.attribute("r").value();
        if (!ref.empty() && (!cellPlace(ref, col, cr) || cr != r)) return fail("cell \"" + ref + "\" has a bad place");
        const std::string name = ref.empty() ? cellName(r, col) : ref;
        nextCol = col + 1;
        const std::string kind = c.attribute("t").value();
        const char* v = c.child("v").text().get();
        const bool hasV = c.child("v") != nullptr;
        const bool numeric = kind.empty() || kind == "n";
        const bool noValue = numeric && *v == '\0';
        // Tested before the value is read, since a formula without a result would otherwise pass
        // as an empty cell. An empty text result has the kind "str" and is let through unless
        // staleValues is set.
        if (const auto formula = c.child("f"); formula && (noValue || staleValues))
          return fail("cell " + name + " holds a formula" +
                      (*formula.text().get() ? std::string(" (") + formula.text().get() + ")" : std::string()) +
                      (noValue ? " with no stored value"
                               : " whose stored value was never calculated (the workbook asks to be "
                                 "recalculated when it is opened)") +
                      ": save the workbook from a program that calculates it, or recalculate it there");
        Cell value;
        if (kind == "s") {
          std::size_t index = 0;
          auto [end, ec] = std::from_chars(v, v + std::char_traits<char>::length(v), index);
          // An index needs at least one digit, nothing after it and a place within the shared
          // strings; an empty value fails as well.
          if (!hasV || ec != std::errc() || *end != '\0' || index >= shared.size())
            return fail("cell " + name + " names no shared string");
          value.value = core::Value(shared[index]);
        } else if (kind == "inlineStr") {
          value.value = core::Value(itemText(c.child("is")));
        } else if (kind == "str") {
          value.value = core::Value(std::string_view(v));
        } else if (kind == "b") {
          if (hasV) value.value = core::Value(std::string_view(v) == "1");
        } else if (numeric) {
          // A number cell without a value, such as one that only carries formatting, stays nil.
          if (hasV) {
            auto n = numberOf(v);
            if (!n) return fail("cell " + name + " holds no number");
            value = {core::Value(*n), storedDigits(v, *n)};
          }
        } else if (kind == "e") {
          return fail("cell " + name + " holds the error " + v);
        } else {
          return fail("cell " + name + " is of an unknown kind \"" + kind + "\"");
        }
        // Cells are placed by column, so columns the sheet leaves out become nil cells.
        if (cells.cells.size() <= col) cells.cells.resize(col + 1);
        cells.cells[col] = std::move(value);
      }
      // The first row holding anything names the columns.
      if (grid.empty() &&
          std::all_of(cells.cells.begin(), cells.cells.end(), [](const Cell& x) { return x.value.isNil(); }))
        continue;
      // Blank rows after the heading row are kept here, and rowsOf drops them later.
      grid.push_back(std::move(cells));
    }
  }
  return true;
}

bool readXlsx(const std::string& source, const Options& opts, SheetsRead& out) {
  std::string& error = out.error;
  int code = 0;
  Zip z(zip_open(source.c_str(), ZIP_RDONLY, &code));
  if (!z) {
    error = source + ": not a workbook (not a zip file)";
    return false;
  }
  Part book = zipPart(z.get(), "xl/workbook.xml");
  // Maps the relation ids the workbook's sheet list uses to the paths of the sheets' parts.
  Part rels = zipPart(z.get(), "xl/_rels/workbook.xml.rels");
  pugi::xml_document bookDoc, relsDoc;
  if (!book.text || !rels.text) {
    error = source + ": not a workbook (" +
            (book.text ? "xl/_rels/workbook.xml.rels " + rels.why : "xl/workbook.xml " + book.why) + ")";
    return false;
  }
  if (!bookDoc.load_buffer(book.text->data(), book.text->size()) ||
      !relsDoc.load_buffer(rels.text->data(), rels.text->size())) {
    error = source + ": not a workbook (no readable xl/workbook.xml and its relations)";
    return false;
  }
  std::vector<std::string> shared;
  Part sst = zipPart(z.get(), "xl/sharedStrings.xml");
  // A workbook without shared strings is valid and gives an empty list; any other reason stops the
  // read.
  if (!sst.text && sst.why != "is missing") {
    error = source + ": xl/sharedStrings.xml " + sst.why;
    return false;
  }
  if (sst.text) {
    pugi::xml_document doc;
    if (!doc.load_buffer(sst.text->data(), sst.text->size(), kParse)) {
      error = source + ": xl/sharedStrings.xml does not read";
      return false;
    }
    // Cells refer to items by position, so an empty item is added too; leaving it out would shift
    // every later text.
    for (auto si : doc.child("sst").children("si")) shared.push_back(itemText(si));
  }
  const bool staleValues = bookDoc.child("workbook").child("calcPr").attribute("fullCalcOnLoad").as_bool();
  std::vector<SheetRef> sheets;
  std::set<std::string> found;
  for (auto sh : bookDoc.child("workbook").child("sheets").children("sheet")) {
    SheetRef ref{sh.attribute("name").value(), {}};
    // Recorded before the filter, for the check of the wanted names below. Sheets not asked for
    // are skipped before the name test, so their names may hold a dot.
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
  // A misspelled sheet name is an error here instead of a table that silently does not appear.
  for (const std::string& wanted : opts.sheets)
    if (!found.count(wanted)) {
      error = source + ": sheet \"" + wanted + "\" is not in the workbook";
      return false;
    }
  for (const SheetRef& sheet : sheets) {
    Grid grid;
    if (!readSheet(z.get(), source, sheet, shared, staleValues, grid, error)) return false;
    out.sheets.push_back({sheet.name, {}});
    if (!rowsOf(grid, opts, sheetPlace(source, sheet), out.sheets.back().rows, error, out.warnings)) return false;
  }
  return true;
}

bool endsWith(std::string_view s, std::string_view tail) {
  // The length test keeps the unsigned subtraction from wrapping when the tail is longer than the
  // text.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

// On failure error is set and sheets is empty, so callers test error first. sheetName has no
// effect on a CSV, whose single table takes the file's name: "items.csv" gives "items".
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
    Grid grid;
    if (!readCsv(source, *text, grid, r.error)) return r;
    r.sheets.push_back({name, {}});
    if (!rowsOf(grid, opts, source, r.sheets.back().rows, r.error, r.warnings)) r.sheets.clear();
    return r;
  }
  if (kind != ".xlsx") {
    r.error = source + ": not a spreadsheet (.xlsx or .csv)";
    return r;
  }
  // libzip opens the file itself and needs a resolved path, while the CSV branch reads through the
  // engine's file lookup.
  const std::string full = engine::FileUtils::instance().fullPathForFilename(source);
  if (full.empty()) {
    r.error = source + ": can not be read";
    return r;
  }
  if (!readXlsx(full, opts, r)) {
    r.sheets.clear();
    r.warnings.clear();
  }
  return r;
}

// Tries the roots in order and returns the path the first match yields; callers work on that
// result, not on their own argument. With no roots every path is refused.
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
  // The result is not looked at: if the folder could not be made, the write below fails and
  // reports it.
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
  // Does not follow a link, so a link at this path is refused as not a folder and its target stays
  // untouched.
  const auto st = fs::symlink_status(*inside, ec);
  // Nothing there counts as removed; ReplaceDirectory relies on this when no ".old" folder exists.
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
  // The target is checked only if fresh passed, so why keeps the reason of the first refusal.
  auto to = from ? confined(target, &why) : std::nullopt;
  if (!from || !to) {
    setError(error, "not moved: " + why);
    return false;
  }
  const std::string aside = *to + ".old";
  // Has to go first: a filled folder left at this name would make the rename of the target fail.
  if (!RemoveDirectory(aside, error)) return false;
  std::error_code ec;
  if (fs::exists(*to, ec)) fs::rename(*to, aside, ec);
  // Runs only when the target is out of the way or was not there, so fresh is not moved onto a
  // filled folder.
  if (!ec) fs::rename(*from, *to, ec);
  if (ec) {
    setError(error, "can not put " + fresh + " in the place of " + target + ": " + ec.message());
    return false;
  }
  // The new folder is already in place here, so a failure reports only the leftover old one.
  return RemoveDirectory(aside, error);
}

// folder is put in front of each name as it is, so it must end in "/". Subfolders are not entered,
// and a folder that can not be opened gives an empty list.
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
                                            const core::Value& sheetName, const core::Value& strColumn,
                                            std::vector<std::string>* warnings) const {
  SheetsRead read = readSpreadsheet(source, sheetName, strColumn);
  if (!read.error.empty()) return read.error;
  if (warnings) warnings->insert(warnings->end(), read.warnings.begin(), read.warnings.end());
  const std::string folder = endsWith(outFolder, "/") ? outFolder : outFolder + "/";
  std::vector<std::pair<std::string, std::string>> files;
  for (const SheetTable& sheet : read.sheets) {
    std::string text = "return ";
    // When writeValue returns false an empty table is written, so the file still returns a table.
    if (!script::writeValue(core::Value(sheet.rows), 1, text)) text += "{\n}";
    std::string why;
    if (!confined(folder + sheet.name, &why)) return source + ": not written: " + why;
    files.emplace_back(folder + sheet.name, std::move(text));
  }
  // Starts only after every path has passed; a failing write ends the loop, and the files written
  // before it stay.
  for (const auto& [path, text] : files) {
    std::string error;
    if (!WriteStringToFile(path, text, &error)) return source + ": " + error;
  }
  return {};
}

}  // namespace native
