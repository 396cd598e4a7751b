/*
 * Checks configuration records against schemas that are JSON files themselves. readSchema turns a
 * schema's text into a Schema and stops at the first mistake, while Checker walks a record and
 * collects its problems in one list without stopping. checkText and checkFolderText parse a file
 * before that walk; the first picks the record's kind by file name, the second by sub-folder.
 * checkFolder reads a family's schema before its files and gathers the problems in a Report, which
 * run prints and turns into the exit status.
 */
#include "tools/tablecheck/tablecheck.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/controls/common/scripthosts.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "core/script/script.hpp"

namespace tablecheck {
namespace {

namespace fs = std::filesystem;
using core::DataNode;
using core::Value;

// These names are reserved: readSchema refuses a shape called like one of them, so a kind name has
// one meaning.
constexpr std::string_view kBaseKinds[] = {"any", "boolean", "number", "integer", "text", "list", "map"};

bool isBaseKind(std::string_view k) {
  return std::find(std::begin(kBaseKinds), std::end(kBaseKinds), k) != std::end(kBaseKinds);
}

// The finite test is needed because infinity equals its own floor. 3.0 passes, 3.5 and infinity do
// not.
bool wholeNumber(const Value& v) {
  return v.isNumber() && std::isfinite(v.asNumber()) && v.asNumber() == std::floor(v.asNumber());
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// ---- schema files ----

FieldSpec readField(const DataNode& n, bool named) {
  if (!n.isTable()) n.fail(std::string("a field must be an object, found ") + n.kindText());
  n.onlyKeys({"name", "kind", "of", "required", "equalsFileName", "choices", "nonEmpty"});
  FieldSpec f;
  // An absent optional key leaves out as it was, which is empty for a fresh FieldSpec. A key that
  // is present must hold some text, so later code can take an empty string as "not given".
  auto text = [&](const char* key, std::string& out, bool required) {
    const DataNode v = n[key];
    if (v.isNil()) {
      if (required) v.fail("missing (required)");
      return;
    }
    if (!v.isText() || v.text().empty()) v.fail(std::string("must be a non-empty text, found ") + v.kindText());
    out = v.string();
  };
  // An absent key keeps the default from FieldSpec; only a real boolean is taken, not 0 or 1.
  auto flag = [&](const char* key, bool& out) {
    const DataNode v = n[key];
    if (v.isNil()) return;
    if (!v.isBool()) v.fail(std::string("must be true or false, found ") + v.kindText());
    out = v.boolean();
  };
  // Only the fields of a shape carry a name. The record, file and folder kinds are read with named
  // false.
  if (named) text("name", f.name, true);
  text("kind", f.kind, true);
  // "kind" has to be read before this line, as it decides whether "of" is required.
  text("of", f.of, f.kind == "list" || f.kind == "map");
  flag("required", f.required);
  flag("equalsFileName", f.equalsFileName);
  flag("nonEmpty", f.nonEmpty);
  // These rules refuse settings that the kind would never use, so that a schema cannot ask for a
  // check that silently does nothing.
  if (f.nonEmpty && f.kind != "list" && f.kind != "map") n["nonEmpty"].fail("only a list or a map can be non-empty");
  if (!f.of.empty() && f.kind != "list" && f.kind != "map") n["of"].fail("only a list or a map has \"of\"");
  if (f.equalsFileName && f.kind != "integer") n["equalsFileName"].fail("only an integer can equal the file name");
  if (const DataNode c = n["choices"]; !c.isNil()) {
    if (f.kind != "text") c.fail("only a text has choices");
    if (!c.isList() || c.length() == 0) c.fail("must be a non-empty list of texts");
    for (std::size_t i = 0; i < c.length(); ++i) {
      if (!c.at(i).isText()) c.at(i).fail(std::string("must be a text, found ") + c.at(i).kindText());
      f.choices.push_back(c.at(i).string());
    }
  }
  return f;
}

// An empty kind passes, since it stands for an "of" or "entries" that was not given. Shapes are
// looked up in s, so they must all be stored there before this is called.
void checkKindName(const DataNode& where, const std::string& kind, const Schema& s) {
  if (!kind.empty() && !isBaseKind(kind) && !s.shapes.count(kind))
    where.fail("unknown kind " + inQuotes(kind) + " (a base kind or a shape of this schema)");
}

// ---- records ----

class Checker {
 public:
  Checker(const Schema& s, std::string_view fileName, std::vector<core::DataError>& out)
      : schema_(s), fileName_(fileName), out_(out) {}

  // Starts the walk for a value that has its own field description, the whole record as well as
  // each known key of a shape.
  void value(const DataNode& n, const FieldSpec& spec) { check(n, spec.kind, spec.of, &spec); }

 private:
  void report(const DataNode& n, std::string message) { out_.push_back(n.error(std::move(message))); }

  static std::string shown(const DataNode& n) {
    if (n.isText()) return std::string(n.kindText()) + " (" + inQuotes(n.text()) + ")";
    if (n.isNumber()) return std::string(n.kindText()) + " (" + core::formatNumber(n.number()) + ")";
    return n.kindText();
  }

  static std::string wanted(const std::string& kind, const std::string& of) {
    if (kind == "boolean") return "true or false";
    if (kind == "number") return "a number";
    if (kind == "integer") return "a whole number";
    if (kind == "text") return "a text";
    if (kind == "list") return "a list of " + of;
    if (kind == "map") return "a table of " + of;
    return "a table (" + kind + ")";
  }

  // Tests the kind first and returns on a mismatch, so the steps below can rely on it. spec is
  // null for the entries of lists and maps and for numbered entries; choices, equalsFileName and
  // nonEmpty therefore apply only to a value with its own description.
  void check(const DataNode& n, const std::string& kind, const std::string& of, const FieldSpec* spec) {
    bool fits = true;
    // Nothing below an "any" value is looked at, however deep it goes.
    if (kind == "any") return;
    if (kind == "boolean")
      fits = n.isBool();
    else if (kind == "number")
      fits = n.isNumber();
    else if (kind == "integer")
      fits = wholeNumber(n.value());
    else if (kind == "text")
      fits = n.isText();
    else
      fits = n.isTable();
    // Lists, maps and shapes all need a table here; what tells them apart is checked further down.
    if (!fits) return report(n, "expected " + wanted(kind, of) + ", found " + shown(n));
    if (kind == "text" && spec && !spec->choices.empty() &&
        std::find(spec->choices.begin(), spec->choices.end(), n.text()) == spec->choices.end()) {
      std::string all;
      for (const auto& c : spec->choices) all += (all.empty() ? "" : ", ") + c;
      return report(n, inQuotes(n.text()) + " is not one of " + all);
    }
    // Compared as text with the whole bare file name, so a leading zero counts: the number 7 fits
    // a file named 7 but not one named 07.
    if (kind == "integer" && spec && spec->equalsFileName && core::formatNumber(n.number()) != fileName_)
      return report(n, core::formatNumber(n.number()) + " differs from the file name " + inQuotes(fileName_));
    // A length of 0 does not prove the table empty, as keys such as texts are not counted in it.
    // The walk over the entries settles that; a list holding only such keys gets its report from
    // list instead.
    if (spec && spec->nonEmpty && (kind == "list" || kind == "map") && n.isTable() && n.length() == 0) {
      bool any = false;
      n.forEach([&](const Value&, const DataNode&) { any = true; });
      if (!any) report(n, "must hold at least one entry");
    }
    if (kind == "list") return list(n, of);
    if (kind == "map") {
      // The keys of a map are free; only the entries are checked. An entry has no "of" of its own
      // to pass on.
      n.forEach([&](const Value&, const DataNode& e) { check(e, of, "", nullptr); });
      return;
    }
    // readSchema has made sure that a kind which is not a base kind names a shape, so for its
    // schemas the lookup succeeds.
    if (auto it = schema_.shapes.find(kind); it != schema_.shapes.end()) shape(n, it->second);
  }

  // Read in index order up to the first missing index: anything else in
  // the table is never read.
  void list(const DataNode& n, const std::string& of) {
    // With the keys 1, 2 and 4 and a length of 2, entries 1 and 2 are checked and 4 is reported as
    // coming after the missing index 3. Keys such as 0, 1.5 or a text get the last message.
    const double length = static_cast<double>(n.length());
    n.forEach([&](const Value& k, const DataNode& e) {
      if (wholeNumber(k) && k.asNumber() >= 1 && k.asNumber() <= length) return check(e, of, "", nullptr);
      if (wholeNumber(k) && k.asNumber() > length)
        return report(e, "comes after the missing index " + core::formatNumber(length + 1) + " and is never read");
      report(e, "a list holds the keys 1 to n only; this key is never read");
    });
  }

  // Works in two passes: first over the keys the table holds, then over the fields the shape
  // declares, because a missing key never turns up in the first pass.
  void shape(const DataNode& n, const Shape& s) {
    bool numbered = false;
    n.forEach([&](const Value& k, const DataNode& e) {
      // Whole-number keys are entries only when the shape gives them a kind. Otherwise such a key
      // falls through to the lookup, finds no field and is reported as unknown.
      if (!s.entries.empty() && wholeNumber(k)) {
        numbered = true;
        return check(e, s.entries, "", nullptr);
      }
      const FieldSpec* f = k.isText() ? s.find(k.asText()) : nullptr;
      if (!f)
        return report(e, "unknown key " + (k.isText() ? inQuotes(k.asText()) : core::toDisplayText(k)) + " in " +
                             s.name + suggestion(k, s));
      value(e, *f);
    });
    // A key that is present with the wrong kind was reported in the first pass and is not called
    // missing as well.
    for (const FieldSpec& f : s.fields)
      if (f.required && !n.has(f.name)) report(n[f.name], "missing (required in " + s.name + ")");
    // Any whole-number key counts, even if its entry had problems; there is no rule here that the
    // numbers start at 1 or follow on.
    if (s.entriesRequired && !numbered) report(n, "holds no numbered entry (one at least in " + s.name + ")");
  }

  // Counts the single-character insertions, removals and replacements that turn a into b, keeping
  // one row of the table. For "hp" and "hq" the row goes from 0 1 2 to 1 0 1 and then to 2 1 1;
  // the last cell gives 1.
  static std::size_t distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      std::size_t diag = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= b.size(); ++j) {
        // The old cell must be saved before it is overwritten, as it is the diagonal neighbour of
        // the next column.
        const std::size_t up = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diag = up;
      }
    }
    return row[b.size()];
  }

  // Picks the declared field closest to an unknown text key, or gives an empty text when none is
  // close, so the caller can append the result as it is.
  static std::string suggestion(const Value& k, const Shape& s) {
    if (!k.isText()) return "";
    const FieldSpec* best = nullptr;
    // Starting at 3 with a strict comparison allows two edits at most; two swapped letters cost
    // exactly 2. On a tie the field declared first stays.
    std::size_t bestDistance = 3;
    for (const FieldSpec& f : s.fields)
      if (const std::size_t d = distance(k.asText(), f.name); d < bestDistance) {
        best = &f;
        bestDistance = d;
      }
    return best ? " (did you mean " + inQuotes(best->name) + "?)" : "";
  }

  // The schema and the problem list are held by reference and must outlive the Checker; the file
  // name is copied.
  const Schema& schema_;
  std::string fileName_;
  std::vector<core::DataError>& out_;
};

// ok tells whether the file could be opened. The text alone would not show it, as an empty file
// also gives an empty text.
std::string fileText(const fs::path& p, bool& ok) {
  std::ifstream in(p, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// The pointer leads into fields, so it holds only as long as that vector is not changed. Null
// means that the key is not declared.
const FieldSpec* Shape::find(std::string_view key) const {
  for (const FieldSpec& f : fields)
    if (f.name == key) return &f;
  return nullptr;
}

// Shapes are read before the record, file and folder kinds, so that those can be checked against
// the shape names. The kinds used inside the shapes are checked last.
core::Decoded<Schema> readSchema(std::string_view text, const std::string& file) {
  core::Decoded<core::Document> doc = core::readJson(text, file);
  if (!doc) return doc.error();
  try {
    const DataNode root(*doc);
    if (!root.isTable()) root.fail("a schema must be an object");
    root.onlyKeys({"family", "format", "fileNames", "record", "files", "folders", "shapes"});
    Schema s;
    const DataNode family = root["family"];
    if (!family.isText() || family.text().empty()) family.fail("must be the family's folder name");
    s.family = family.string();
    // Absent keys keep the defaults set in Schema: "table" here and "any" for the file names
    // below.
    if (const DataNode f = root["format"]; !f.isNil()) {
      if (!f.isText() || (f.text() != "table" && f.text() != "json")) f.fail("must be \"table\" or \"json\"");
      s.format = f.string();
    }
    if (const DataNode f = root["fileNames"]; !f.isNil()) {
      if (!f.isText() || (f.text() != "any" && f.text() != "number")) f.fail("must be \"any\" or \"number\"");
      s.fileNames = f.string();
    }
    const DataNode shapes = root["shapes"];
    if (!shapes.isNil() && !shapes.isTable()) shapes.fail("must be an object of shapes");
    shapes.forEach([&](const Value& k, const DataNode& shape) {
      if (!k.isText() || isBaseKind(k.asText())) shape.fail("a shape's name must not be a base kind");
      if (!shape.isTable()) shape.fail("a shape must be an object");
      shape.onlyKeys({"fields", "entries", "entriesRequired"});
      const DataNode fields = shape["fields"];
      const DataNode entries = shape["entries"];
      Shape out;
      if (!entries.isNil()) {
        if (!entries.isText()) entries.fail("must be the kind of the numbered entries");
        out.entries = entries.string();
      }
      // Refused without "entries" even when it is false, since it would have nothing to refer to.
      if (const DataNode required = shape["entriesRequired"]; !required.isNil()) {
        if (!required.isBool() || out.entries.empty()) required.fail("must be true or false, beside \"entries\"");
        out.entriesRequired = required.boolean();
      }
      // "fields" may be left out only beside "entries". A shape with "entries" alone passes, an
      // empty shape fails, and an empty "fields" list fails even beside "entries".
      if (!(fields.isNil() && !out.entries.empty()) && (!fields.isList() || fields.length() == 0))
        fields.fail("must be a non-empty list of fields");
      out.name = std::string(k.asText());
      for (std::size_t i = 0; i < fields.length(); ++i) {
        FieldSpec f = readField(fields.at(i), true);
        // out holds only the fields read so far, so the error points at the second use of the
        // name.
        if (out.find(f.name)) fields.at(i).fail("the field " + inQuotes(f.name) + " is given twice");
        out.fields.push_back(std::move(f));
      }
      s.shapes[out.name] = std::move(out);
    });
    const DataNode record = root["record"];
    if (record.isNil()) record.fail("missing (required)");
    s.record = readField(record, false);
    // Kind names may name shapes given later in the file.
    checkKindName(record["kind"], s.record.kind, s);
    checkKindName(record["of"], s.record.of, s);
    const DataNode files = root["files"];
    if (!files.isNil() && !files.isTable()) files.fail("must be an object of file names to record kinds");
    files.forEach([&](const Value& k, const DataNode& f) {
      if (!k.isText()) f.fail("a file's name must be a text");
      FieldSpec spec = readField(f, false);
      checkKindName(f["kind"], spec.kind, s);
      checkKindName(f["of"], spec.of, s);
      s.files[std::string(k.asText())] = std::move(spec);
    });
    const DataNode folders = root["folders"];
    if (!folders.isNil() && !folders.isTable()) folders.fail("must be an object of sub-folder names to record kinds");
    folders.forEach([&](const Value& k, const DataNode& f) {
      // checkFolder appends this name to the family's folder, which is why a slash is refused.
      if (!k.isText() || k.asText().empty() || k.asText().find('/') != std::string_view::npos)
        f.fail("a sub-folder's name must be a plain name");
      FieldSpec spec = readField(f, false);
      checkKindName(f["kind"], spec.kind, s);
      checkKindName(f["of"], spec.of, s);
      s.folders[std::string(k.asText())] = std::move(spec);
    });
    // A second pass over the shapes, now that all of them are stored, lets a shape hold itself or
    // one given later in the file. readField added one field for each list item, so index i means
    // the same field in both lists and the error lands on the right line.
    shapes.forEach([&](const Value& k, const DataNode& shape) {
      const DataNode fields = shape["fields"];
      const Shape& out = s.shapes[std::string(k.asText())];
      checkKindName(shape["entries"], out.entries, s);
      for (std::size_t i = 0; i < out.fields.size(); ++i) {
        checkKindName(fields.at(i)["kind"], out.fields[i].kind, s);
        checkKindName(fields.at(i)["of"], out.fields[i].of, s);
      }
    });
    return s;
  } catch (const core::DataFailure& f) {
    // The first failure ends the reading, so a schema with several mistakes shows them one at a
    // time.
    return f.error();
  }
}

namespace {

// Walks the record as the given kind only; the rule on numeric file names and the kinds given by
// file name belong to checkRecord.
std::vector<core::DataError> checkRecordAs(const Schema& schema, const core::Document& doc, std::string_view fileName,
                                           const FieldSpec& kind) {
  std::vector<core::DataError> out;
  Checker(schema, fileName, out).value(DataNode(doc), kind);
  return out;
}

// A label ending in .json is read as JSON even when the schema's format is "table", so a family
// may mix the two.
core::Decoded<core::Document> readText(const Schema& schema, std::string_view text, const std::string& label) {
  return schema.format == "json" || label.ends_with(".json") ? core::readJson(text, label)
                                                             : script::readDocumentLines(text, true, label);
}

}  // namespace

std::vector<core::DataError> checkRecord(const Schema& schema, const core::Document& doc, std::string_view fileName) {
  std::vector<core::DataError> out;
  if (schema.fileNames == "number") {
    // Only the characters 0 to 9 count: 12 passes, while an empty name, -3 and 12.json do not. A
    // bad name is reported and the record is still checked.
    const bool digits =
        !fileName.empty() && std::all_of(fileName.begin(), fileName.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
      out.push_back({doc.file, 0, "", "a " + schema.family + " record's file name is its id, a whole number"});
  }
  // A kind given for this very file name replaces the record kind altogether; the two are not
  // merged.
  auto own = schema.files.find(std::string(fileName));
  Checker(schema, fileName, out).value(DataNode(doc), own == schema.files.end() ? schema.record : own->second);
  return out;
}

std::vector<core::DataError> checkText(const Schema& schema, std::string_view text, const std::string& label) {
  core::Decoded<core::Document> doc = readText(schema, text, label);
  // A text that cannot be parsed gives this one problem, as there is no document to walk.
  if (!doc) return {doc.error()};
  return checkRecord(schema, *doc, fs::path(label).filename().string());
}

std::vector<core::DataError> checkFolderText(const Schema& schema, const std::string& folder, std::string_view text,
                                             const std::string& label) {
  const auto kind = schema.folders.find(folder);
  // Looked up before the text is read, so a folder without a kind is reported whatever the file
  // holds.
  if (kind == schema.folders.end()) return {{label, 0, "", "no kind is given for the folder " + inQuotes(folder)}};
  core::Decoded<core::Document> doc = readText(schema, text, label);
  if (!doc) return {doc.error()};
  return checkRecordAs(schema, *doc, fs::path(label).filename().string(), kind->second);
}

Report checkFolder(const std::string& configDir, const std::string& schemaDir) {
  Report r;
  std::error_code ec;
  std::vector<fs::path> families;
  for (const auto& e : fs::directory_iterator(configDir, ec))
    if (e.is_directory()) families.push_back(e.path());
  if (ec) {
    r.problems.push_back(configDir + ": " + ec.message());
    return r;
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(families.begin(), families.end());
  for (const fs::path& dir : families) {
    const std::string family = dir.filename().string();
    // With the schema folder s, the family combatmap is read from s/combatmap/schema.json; without
    // one, the schema lies beside the records.
    const fs::path schemaFile = (schemaDir.empty() ? dir : fs::path(schemaDir) / family) / "schema.json";
    bool ok = false;
    const std::string schemaText = fileText(schemaFile, ok);
    // Without a usable schema the family is passed over, so its files are not counted in checked.
    if (!ok) {
      r.problems.push_back(dir.string() + ": no schema (" + schemaFile.string() + ")");
      continue;
    }
    core::Decoded<Schema> schema = readSchema(schemaText, schemaFile.string());
    if (!schema) {
      r.problems.push_back(schema.errorText());
      continue;
    }
    // The family's own files, then those of the sub-folders its schema
    // gives a kind to (other sub-folders are not read), in name order.
    std::vector<std::pair<std::string, fs::path>> files;
    // Adds the files lying directly in one folder, each with the sub-folder name that later
    // selects the check; the empty name stands for the family's own files.
    auto collect = [&](const fs::path& from, const std::string& folder) {
      for (const auto& e : fs::directory_iterator(from, ec))
        if (e.is_regular_file() && e.path().filename() != "schema.json" &&
            !e.path().filename().string().starts_with("."))
          files.emplace_back(folder, e.path());
    };
    collect(dir, "");
    // A sub-folder named in the schema but absent on disk is passed over without a problem.
    for (const auto& [folder, kind] : schema->folders)
      if (fs::is_directory(dir / folder, ec)) collect(dir / folder, folder);
    // Sorted by path alone, so files of sub-folders may come between the family's own.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [folder, f] : files) {
      // Counted before reading, so a file that cannot be read is in the total as well.
      ++r.checked;
      const std::string text = fileText(f, ok);
      if (!ok) {
        r.problems.push_back(f.string() + ": cannot read the file");
        continue;
      }
      for (const core::DataError& e :
           folder.empty() ? checkText(*schema, text, f.string()) : checkFolderText(*schema, folder, text, f.string()))
        r.problems.push_back(e.text());
    }
  }
  return r;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  app::registerScriptHosts();
  std::string folder, schemas;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--schemas" && i + 1 < args.size()) {
      schemas = args[++i];
    } else if (!args[i].starts_with("-") && folder.empty()) {
      folder = args[i];
    } else {
      // An empty folder marks bad usage. A second folder, an unknown option or --schemas without a
      // value ends up here, and clearing drops a folder already taken.
      folder.clear();
      break;
    }
  }
  if (folder.empty()) {
    err << "usage: tablecheck [--schemas DIR] CONFIG_DIR\n";
    return 2;
  }
  const Report r = checkFolder(folder, schemas);
  for (const auto& p : r.problems) out << p << "\n";
  out << r.checked << " records checked, " << r.problems.size() << " problems\n";
  return r.problems.empty() ? 0 : 1;
}

}  // namespace tablecheck
