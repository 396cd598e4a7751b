#pragma once
// Checks the table files under config/ against their family's schema before
// they ship. Each family folder (config/combatmap) holds one "schema.json"
// saying the record's keys, their kinds, which are required and the shapes
// nested in them (docs/data.md). A misspelt key, a wrong kind, a missing
// required key or a list with holes is reported with file, line and key path:
// the game itself reads such a value as nothing or 0 without a word.

#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_error.hpp"
#include "core/document.hpp"

namespace tablecheck {

// What a key may hold: a base kind, or a shape's name.
struct FieldSpec {
  std::string name;
  std::string kind;  // "any", "boolean", "number", "integer", "text", "list", "map" or a shape
  std::string of;    // for "list" and "map": the entries' kind
  bool required = false;
  bool equalsFileName = false;       // a number equal to the file's name
  bool nonEmpty = false;             // for "list" and "map": at least one entry
  std::vector<std::string> choices;  // for "text": the texts allowed
};

struct Shape {
  std::string name;
  std::vector<FieldSpec> fields;
  std::string entries;           // the kind of whole-number keys, when the shape also holds numbered entries
  bool entriesRequired = false;  // at least one numbered entry
  const FieldSpec* find(std::string_view key) const;
};

struct Schema {
  std::string family;
  std::string format = "table";              // "table" (a table file, "return" allowed) or "json"
  std::string fileNames = "any";             // "any" or "number": record files are named by their id
  FieldSpec record;                          // the kind of the whole file
  std::map<std::string, FieldSpec> files;    // by bare file name: a file whose kind differs from record
  std::map<std::string, FieldSpec> folders;  // sub-folders read, by name: the kind of each of their files
  std::map<std::string, Shape> shapes;
};

// Reads and checks a schema file's own text.
core::Decoded<Schema> readSchema(std::string_view text, const std::string& file);

// Checks a record read with lines. fileName is the record's bare file name.
std::vector<core::DataError> checkRecord(const Schema& schema, const core::Document& doc, std::string_view fileName);
// Reads the text as the schema's format says and checks it; label names it
// in the problems.
std::vector<core::DataError> checkText(const Schema& schema, std::string_view text, const std::string& label);
// The same for a file of a sub-folder the schema names, checked as the kind
// the schema gives that folder.
std::vector<core::DataError> checkFolderText(const Schema& schema, const std::string& folder, std::string_view text,
                                             const std::string& label);

struct Report {
  int checked = 0;
  std::vector<std::string> problems;
};
// Every family folder below configDir, in name order, and every file in it
// but the schema, with the files of the sub-folders its schema names, in
// name order. Schemas are read from schemaDir/<family>
// (by default configDir itself). A folder without a schema is a problem.
Report checkFolder(const std::string& configDir, const std::string& schemaDir = "");

// The command line: tablecheck [--schemas DIR] CONFIG_DIR. Gives the exit
// status: 0 all good, 1 problems, 2 bad usage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tablecheck
