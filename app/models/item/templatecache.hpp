#pragma once
// One family of game-data records kept by id: "config/item/12" is read on
// the first request for 12 and kept for the life of the owner. A missing or
// empty file (or one that does not read as a table) is not kept, so the
// next request reads it again. Only whole-number ids in int range name a
// file; any other id gives nothing without a read.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/value.hpp"

namespace item {

// A file's text by its game name, or nothing when there is none.
using FileReader = std::function<std::optional<std::string>(std::string_view name)>;
// The engine's file search paths.
FileReader gameFileReader();

// The table-file record of that name (texts translated), or nothing.
core::Value readRecord(const FileReader& reader, const std::string& name);

// The id as a file-name part: a whole number in int range, else nothing.
std::optional<int> fileId(double id);

class TemplateCache {
 public:
  // folder: "config/item/" and the like.
  TemplateCache(std::string folder, FileReader reader) : folder_(std::move(folder)), reader_(std::move(reader)) {}

  core::Value get(double id);
  const std::map<int, core::Value>& cached() const { return cache_; }

 private:
  std::string folder_;
  FileReader reader_;
  std::map<int, core::Value> cache_;
};

}  // namespace item
