#pragma once
// Game-data records read from table files: where the files come from, one
// file read as a record, and one family of records kept by id
// ("config/skills/110" read on the first request for 110 and kept for the
// life of the owner). A text that does not read is logged with its place
// and reads as nothing, as a missing file does.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/value.hpp"

namespace app {

// A file's text by its game name ("config/skills/110"), or nothing when
// there is no such file. Called from any thread that loads records.
using FileReader = std::function<std::optional<std::string>(std::string_view name)>;

// The engine's file search paths.
FileReader gameFileReader();
// Names "config/<rest>" read from configDir/<rest>; other names are missing.
FileReader configFolderReader(std::string configDir);
// The reader given, or the game's files when it is empty.
FileReader readerOr(FileReader reader);

// The value of a table file: nothing for a missing or empty file, and for a
// text that does not read (logged with the reader's error).
core::Value readTableFile(const FileReader& reader, std::string_view name);
// The same, and whether the file held any text: nothing with text is a
// broken file, without it a missing one.
core::Value readTableFile(const FileReader& reader, std::string_view name, bool& hadText);
// The same when it is a table; anything else is nothing.
core::Value readRecord(const FileReader& reader, std::string_view name);
// The table file kept in slot: read when the slot is nothing, an empty table
// when the file gives no table.
const core::Value& keptTable(const FileReader& reader, std::string_view name, core::Value& slot);

class RecordFamily {
 public:
  // Completes a record just read (ids, derived fields, inlined parts) or
  // refuses it with anything but a table, which is not kept. It sees every
  // value a file gives, tables or not, and may raise.
  using Check = std::function<core::Value(double id, core::Value record)>;

  struct Options {
    FileReader reader;          // the game's files when empty
    bool translate = false;     // texts through the language file
    bool fresh = false;         // the editor build: every request reads anew, nothing is kept
    bool wholeIdsOnly = false;  // only whole ids in int range name a file; others give nothing unread
    Check check;
  };

  // folder: "config/item/" and the like; a record's file is folder + id.
  explicit RecordFamily(std::string folder) : RecordFamily(std::move(folder), Options()) {}
  RecordFamily(std::string folder, Options options);
  RecordFamily(std::string folder, FileReader reader) : RecordFamily(std::move(folder), over(std::move(reader))) {}
  // Options over that reader, the rest as defaults.
  static Options over(FileReader reader) {
    Options options;
    options.reader = std::move(reader);
    return options;
  }
  // Options for translated records over the game's files.
  static Options translated() {
    Options options;
    options.translate = true;
    return options;
  }

  // The record of that id, or nothing: a missing or empty file, one that
  // is no table or does not read, or one the check refused. Nothing is not
  // kept, so the next request reads again; a text that does not read is
  // logged once.
  core::Value get(double id);
  std::string fileName(double id) const;

  const std::map<double, core::Value>& cached() const { return cache_; }
  // A record known without its file (one made in memory, a stand-in's).
  void keep(double id, core::Value record) { cache_.insert_or_assign(id, std::move(record)); }
  void clear() { cache_.clear(); }
  const FileReader& reader() const { return options_.reader; }

 private:
  std::string folder_;
  Options options_;
  std::map<double, core::Value> cache_;
  std::set<std::string> reported_;
};

}  // namespace app
