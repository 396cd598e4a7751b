#pragma once
// The war's single table files, read through the data kit and kept by name.
// A file that gives a table is kept for the owner's life; a missing file,
// one that is no table and one that does not read (the kit logs it with
// its name) give nothing and are read again on the next request, so a file
// written later is found.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/controls/common/recordfamily.hpp"
#include "core/value.hpp"

namespace campaignmap {

class KeptFiles {
 public:
  // What is kept of a file's table (an index of it, its first row); a
  // result that is no table is given but not kept.
  using Shape = std::function<core::Value(const core::Value& table)>;

  KeptFiles() = default;
  KeptFiles(const KeptFiles&) = delete;
  KeptFiles& operator=(const KeptFiles&) = delete;

  // The game's files while empty. Replacing it keeps what was read.
  void setReader(app::FileReader reader) { reader_ = std::move(reader); }
  // A reader that always reads through the current one, for the record
  // families of the same owner.
  app::FileReader source() const;
  // A family's options over source(), with its check.
  app::RecordFamily::Options familyOptions(app::RecordFamily::Check check) const;

  // The file's value, read anew: nothing when missing or unreadable.
  core::Value read(std::string_view name) const;
  // The file's table (shaped), kept once it is a table. Found by the name's
  // view: asked for on every tick, a name is spelled only to keep it.
  core::Value get(std::string_view name, const Shape& shape = {});

 private:
  app::FileReader reader_;
  std::map<std::string, core::Value, std::less<>> kept_;
};

}  // namespace campaignmap
