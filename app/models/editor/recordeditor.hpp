#pragma once
// One kind of battle record as a record editor keeps it: the records of
// the kind's master file in file order, an index by the kind's key field,
// the next id and the selected id. The models of the record pages hold one
// of these per kind and describe the kind by a RecordKind; the operations
// and the files are the same for all.
//
// A master file that does not read as a list is reported (an alert, the
// operation goes on), the kind starts empty and saveMaster refuses, so the
// file is never written over. A record without a numeric key stays in the
// list, unindexed, reported once at loading.

#include <functional>
#include <string>
#include <vector>

#include "core/table.hpp"
#include "core/value.hpp"
#include "native/filemanager.hpp"

namespace editor {

class Editor;

struct RecordKind {
  std::string name;          // in messages: "buff effect"
  std::string keyField;      // "tmplid" or "id"
  std::string masterFolder;  // below the config folder: "buff/effect/"
  std::string exportFolder;  // below the export folder: "res/config/buff/effects/"
  int listTag = 0, selectTag = 0;
  // A new record without its id; each call gives tables of its own.
  std::function<core::Value()> makeDefault;
};

class RecordSet {
 public:
  explicit RecordSet(RecordKind kind) : kind_(std::move(kind)) {}

  // The master file read (made as "{}" when missing) and indexed.
  void load(Editor& editor);
  // The default record under the next id, appended, not selected.
  void add();
  // The first record with that id; 0 is ignored, an unknown id dispatches.
  void del(double id);
  void select(const core::Value& id);
  // False, changing nothing, for a taken new id (also the same one), one
  // that is not finite or an unknown old one.
  bool renumber(double oldId, double newId);

  // The list's table text over the master file; raises when the master did
  // not read. Both writes raise, writing nothing, for a record holding a
  // number that is not finite, naming the record and the field.
  void saveMaster(const native::FileManager& files) const;
  // One file per indexed record, named by its id, in place of the kind's
  // export folder below root; no records, no folder.
  void exportTo(const native::FileManager& files, const std::string& root) const;

  // The ids of the index, ascending (the choices other pages offer).
  std::vector<core::Value> idsAscending() const;
  // The record of the selected id, or nothing.
  core::Value selected() const;
  const RecordKind& kind() const { return kind_; }

  core::Ref<core::Table> list = core::Table::make();
  core::Ref<core::Table> byId = core::Table::make();
  double nextId = 1;
  core::Value selId;
  std::string masterPath;
  // Why the master file was not taken, or "".
  std::string loadError;

 private:
  void seeId(double id);
  void checkWritable(const core::Value& record, std::size_t position) const;
  RecordKind kind_;
};

}  // namespace editor
