/*
 * Keeps synced records as rows grouped by tag and counts changes, so readers can tell when data is
 * unchanged. PlayerDataRow::set first reports the row, at once or into the shared NoticeState's
 * change list, then raises the counts and stores the value; assign stores a sync's values without
 * a report. DataSet hands its rows raw pointers to itself and to the tag's count, so rows are
 * detached when the set lets them go. Children are not stored in their parent: a read finds them
 * through the schema and the owning set.
 */
#include "app/models/playerdata/playerdatarow.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "core/log.hpp"

namespace playerdata {

core::Table& NoticeState::tagChanges(const core::Value& tag) {
  if (const core::Value* t = changeList->find(tag); t && t->isTable()) return t->asTable();
  auto map = core::Table::make();
  changeList->set(tag, map);
  return *map;
}

PlayerDataRow::PlayerDataRow(core::Value tag, double dataId, core::Ref<DataStruct> st, core::Ref<NoticeState> notice)
    : tag_(std::move(tag)),
      dataId_(dataId),
      struct_(std::move(st)),
      notice_(std::move(notice)),
      record_(core::Table::make()) {
  // A record holds its struct's fields: room for them once, not growth per field.
  if (struct_) record_->reserveEntries(struct_->fields.size());
}

namespace {

// Whether name is one of the row's identity names, told by the first byte
// before the bytes: every field read asks, and a compare of two names of
// one length is a call.
bool isIdentity(std::string_view name) {
  if (name.empty()) return false;
  switch (name[0]) {
    case 't': return name == "tag";
    case 'd': return name == "dataId";
    case 's': return name == "struct";
    default: return false;
  }
}

}  // namespace

core::Value PlayerDataRow::get(std::string_view name) const {
  if (isIdentity(name)) {
    if (name == "tag") return tag_;
    if (name == "dataId") return dataId_;
    return core::Value(struct_);
  }
  // By the bytes: a read (every filter test) allocates no key.
  if (core::Value v = record_->get(name); !v.isNil()) return v;
  // Only a name that is neither an identity name nor a non-nil field gets here, so a field hides a
  // child tag of the same name.
  return children(name);
}

bool PlayerDataRow::fieldIs(const core::Value& name, const core::Value& want) const {
  const std::string_view n = name.asText();
  if (isIdentity(n)) return get(n) == want;
  const core::Value* v = record_->find(name);
  return v && !v->isNil() && *v == want;
}

core::Value PlayerDataRow::children(std::string_view childTag) const {
  // The parent's own subtable is not the judge: a child listed under two
  // parents follows the one prepared last, and a top-level table listed as
  // a child stays top-level.
  if (!set_) return {};
  const auto& schema = set_->schema();
  const auto it = schema.find(childTag);
  if (it == schema.end() || it->second->parentTag.empty() || it->second->parentTag != tag_.textOr("")) return {};
  const DataStruct* child = it->second.get();
  auto out = core::Table::make();
  // A child struct without a bind field gives an empty map, while a tag that is no child has
  // already given nil. With bind "cityId" and own id 7, the walk below keeps the child rows whose
  // cityId equals 7.
  if (child->bind.empty()) return out;
  const core::Table* rows = set_->find(childTag);
  if (!rows) return out;
  const core::Value bind(child->bind);
  const core::Value own(dataId_);
  rows->forEach([&](const core::Value& id, const core::Value& row) {
    const core::Value* v = rowOf(row).record_->find(bind);
    if (v && *v == own) out->set(id, row);
  });
  return out;
}

void PlayerDataRow::set(std::string_view name, core::Value value) {
  if (isIdentity(name)) {
    core::printError("field %.*s is not allow to change", static_cast<int>(name.size()), name.data());
    return;
  }
  const core::Value self(core::Ref<core::HostObject>(this));
  if (notice_->autoNotifyChange) {
    auto rows = core::Table::make();
    rows->set(core::Value(dataId_), self);
    auto list = core::Table::make();
    list->set(tag_, rows);
    app::NotifyDispatch::AddNotification(core::Value(app::NOTIFY_TAG::PLAYERDATA_CHANGE), core::Value(list));
  } else {
    // The change map is keyed by dataId, so three writes to row 7 during a pause leave one entry
    // for it.
    notice_->enter(tag_, core::Value(dataId_), self);
  }
  ++writes_;
  if (tagChanges_) ++*tagChanges_;
  record_->set(name, std::move(value));
}

void PlayerDataRow::assign(const std::vector<core::Value>& values) {
  const auto& fields = struct_->fields;
  // The shorter list sets the range: with 5 fields and 3 values, the first 3 fields are stored and
  // the last 2 keep what they held.
  const std::size_t n = std::min(fields.size(), values.size());
  ++writes_;
  if (tagChanges_) ++*tagChanges_;
  for (std::size_t i = 0; i < n; ++i) record_->set(fields[i].key, values[i]);
}

DataSet::~DataSet() {
  // Rows are reference counted and can outlive the set; once detached they answer child reads with
  // nil instead of following a dead pointer.
  for (auto& [tag, entry] : tags_)
    entry.rows->forEach([](const core::Value&, const core::Value& row) { rowOf(row).attach(nullptr); });
}

core::Table* DataSet::find(std::string_view tag) const {
  auto it = byName_.find(tag);
  return it == byName_.end() ? nullptr : it->second->rows.get();
}

std::uint64_t DataSet::changes(std::string_view tag) const {
  auto it = byName_.find(tag);
  return it == byName_.end() ? 0 : it->second->changes;
}

std::uint64_t* DataSet::changesOf(const core::Value& tag) {
  auto it = byName_.find(tag.textOr(""));
  return it == byName_.end() ? nullptr : &it->second->changes;
}

core::Table& DataSet::ensure(std::string_view tag) { return *entry(tag).rows; }

DataSet::TagRows& DataSet::entry(std::string_view tag) {
  if (auto found = byName_.find(tag); found != byName_.end()) return *found->second;
  auto it = tags_.emplace(std::string(tag), TagRows{core::Table::make(), 0, {}}).first;
  it->second.name = core::Value(it->first);
  // The key must view the map node's own string, not the tag argument, whose bytes may be gone
  // after the call.
  byName_[it->first] = &it->second;
  return it->second;
}

const DataSet::TagRows* DataSet::findEntry(std::string_view tag) const {
  auto it = byName_.find(tag);
  return it == byName_.end() ? nullptr : it->second;
}

void DataSet::store(core::Table& rows, const core::Ref<PlayerDataRow>& row) {
  // The count is found by the row's tag, not through rows, so rows must be that tag's map.
  std::uint64_t* changes = changesOf(row->tag());
  row->attach(this, changes);
  if (changes) ++*changes;
  rows.set(core::Value(row->dataId()), core::Value(core::Ref<core::HostObject>(row)));
}

core::Ref<PlayerDataRow> DataSet::remove(core::Table& rows, const core::Value& dataId) {
  const core::Value* v = rows.find(dataId);
  if (!v) return {};
  // This reference keeps the row alive once its table entry is cleared below, so the caller can
  // still use it.
  core::Ref<PlayerDataRow> row(&rowOf(*v));
  row->attach(nullptr);
  if (std::uint64_t* changes = changesOf(row->tag())) ++*changes;
  rows.set(dataId, core::Value());
  return row;
}

void DataSet::clearTag(std::string_view tag) {
  auto it = tags_.find(tag);
  if (it == tags_.end()) return;
  it->second.rows->forEach([](const core::Value&, const core::Value& row) { rowOf(row).attach(nullptr); });
  it->second.rows = core::Table::make();
  ++it->second.changes;
}

}  // namespace playerdata
