#pragma once
// The rows of the player-data mirror, the data sets that hold them and the
// notice state that every write into a row reports to.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/host.hpp"
#include "core/table.hpp"
#include "native/playerdata_wire.hpp"

namespace playerdata {

using native::playerdata::DataStruct;

// Automatic notice, the lock and the changes collected while notice is
// paused. Rows keep it alive, so a row held after its removal still reports.
struct NoticeState final : core::Object {
  bool autoNotifyChange = true;
  bool lockNotifyChange = false;
  bool haveChange = false;
  core::Ref<core::Table> changeList = core::Table::make();

  // The change list's map of a tag, made on first use.
  core::Table& tagChanges(const core::Value& tag);
  void enter(const core::Value& tag, const core::Value& dataId, core::Value entry) {
    tagChanges(tag).set(dataId, std::move(entry));
    haveChange = true;
  }
};

class DataSet;

// One record of the server. Reads give its fields, its identity (tag,
// dataId, struct) and its children by child tag; writes go through the
// noticing write path.
class PlayerDataRow final : public core::HostObject {
 public:
  PlayerDataRow(core::Value tag, double dataId, core::Ref<DataStruct> st, core::Ref<NoticeState> notice);

  const core::Value& tag() const { return tag_; }
  double dataId() const { return dataId_; }
  const DataStruct& structure() const { return *struct_; }
  // The field values and whatever client code wrote.
  const core::Table& record() const { return *record_; }
  // Every write into the record counts one: a field set, a sync's values.
  // A reader that finds the count it saw last knows the record unchanged
  // without comparing it.
  std::uint64_t writes() const { return writes_; }

  core::Value get(std::string_view name) const;
  // Whether get(name) == want, for a filter's test of every row: the key's
  // own hash finds the field. A name no field holds gives false without the
  // children map get would make: a map made for the test is no filter's
  // value, and a filter holds no nil.
  bool fieldIs(const core::Value& name, const core::Value& want) const;
  // The noticing write path.
  void set(std::string_view name, core::Value value);
  // The children of this row under a tag whose struct names this row's tag
  // as its parent: a new map from dataId to child row; nothing when the
  // tag is no child of this row's tag, or the row is out of its set.
  core::Value children(std::string_view childTag) const;

  // Sync only: stores values in fields order, without notices.
  void assign(const std::vector<core::Value>& values);
  // The set and its count of changes to the row's tag, which writes add to.
  void attach(DataSet* set, std::uint64_t* tagChanges = nullptr) {
    set_ = set;
    tagChanges_ = tagChanges;
  }
  DataSet* owner() const { return set_; }

  std::string_view typeName() const override { return "PlayerData"; }
  core::Value member(std::string_view name) override { return get(name); }
  void setMember(std::string_view name, const core::Value& v) override { set(name, v); }

 private:
  core::Value tag_;
  double dataId_;
  core::Ref<DataStruct> struct_;
  core::Ref<NoticeState> notice_;
  core::Ref<core::Table> record_;
  std::uint64_t writes_ = 0;
  DataSet* set_ = nullptr;  // the set holding the row; null once removed
  std::uint64_t* tagChanges_ = nullptr;
};

// The row behind a value of a set's tag map.
inline PlayerDataRow& rowOf(const core::Value& v) { return static_cast<PlayerDataRow&>(v.asHost()); }

// Table tag -> (dataId -> row). Rows point back at their set for their
// children; the set detaches them when it lets them go. The schema tells
// which tag is a child of which; its owner outlives the set.
class DataSet final : public core::Object {
 public:
  explicit DataSet(const native::playerdata::StructMap& schema) : schema_(schema) {}
  ~DataSet() override;

  const native::playerdata::StructMap& schema() const { return schema_; }

  core::Table* find(std::string_view tag) const;
  core::Table& ensure(std::string_view tag);
  // Adds a row under its id; it must not be held by a set.
  void store(core::Table& rows, const core::Ref<PlayerDataRow>& row);
  // Takes a row out of the set; gives it when it was there.
  core::Ref<PlayerDataRow> remove(core::Table& rows, const core::Value& dataId);
  // The tag's map becomes an empty one.
  void clearTag(std::string_view tag);
  // Every change to a tag's rows counts one: a row stored or taken out, the
  // tag emptied, a write into a row it holds. A reader that finds the count
  // it saw last knows the tag's rows and records unchanged without a walk.
  std::uint64_t changes(std::string_view tag) const;
  // A tag's rows and its count of changes, side by side: a walk of every
  // tag reads the counts without a lookup each.
  struct TagRows {
    core::Ref<core::Table> rows;
    std::uint64_t changes = 0;
    core::Value name;  // the tag as a text value, made once
  };
  // The tag's entry, made empty when there is none.
  TagRows& entry(std::string_view tag);
  const TagRows* findEntry(std::string_view tag) const;
  const std::map<std::string, TagRows, std::less<>>& tags() const { return tags_; }

 private:
  const native::playerdata::StructMap& schema_;
  // The nodes stay put, so rows point at their counts.
  std::map<std::string, TagRows, std::less<>> tags_;
  // The same entries by the name's bytes (views of tags_' keys): every
  // query finds its tag here.
  std::uint64_t* changesOf(const core::Value& tag);
  std::unordered_map<std::string_view, TagRows*> byName_;
};

}  // namespace playerdata
