/*
 * Turns the schema text into a map of record structs, writes the two sync messages and reads them
 * back against that map. The writers put values down without consulting a schema, while SyncReader
 * takes each row's layout from it, so a block's structure tag is compared before its rows are
 * read. The reader moves one position forward through the message: call header, then table once
 * per counted block, and for the unfiltered message deleteCount and then deletion per counted
 * block.
 */
#include "native/playerdata_wire.hpp"

#include <algorithm>
#include <cmath>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/json.hpp"
#include "core/table.hpp"
#include "core/text.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"

namespace native::playerdata {
namespace {

using core::DataNode;

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// n must be there and of the kind ok says; wanted names the kind.
void expect(const DataNode& n, bool ok, const char* wanted) {
  // Absence is tested first, because a missing key would also fail ok and be reported as a wrong
  // kind.
  if (n.isNil()) n.fail("missing (required)");
  if (!ok) n.fail(std::string("expected ") + wanted + ", found " + n.kindText());
}

// Recurses through subtable with child set, so bind is refused only at the top level. structtag
// and parentTag stay unset here; prepare fills them in once the whole schema has decoded.
core::Ref<DataStruct> decodeStruct(const DataNode& j, bool child) {
  expect(j, j.isObject(), "an object");
  auto st = core::make<DataStruct>();
  const DataNode fields = j["fields"];
  expect(fields, fields.isArray(), "a list");
  for (std::size_t i = 0; i < fields.length(); ++i) {
    const DataNode f = fields.at(i);
    expect(f, f.isObject(), "an object");
    const DataNode name = f["name"];
    const DataNode type = f["type"];
    expect(name, name.isText(), "a text");
    expect(type, type.isText(), "a text");
    DataField df;
    df.name = name.string();
    if (type.text() == "number")
      df.type = FieldType::Number;
    else if (type.text() == "string")
      df.type = FieldType::String;
    else
      type.fail(inQuotes(type.text()) + " is neither \"number\" nor \"string\"");
    df.key = core::Value(core::Text::intern(df.name));
    st->fields.push_back(std::move(df));
  }
  if (const DataNode bind = j["bind"]; !bind.isNil()) {
    if (!child) bind.fail("belongs in a child table");
    expect(bind, bind.isText(), "a text");
    st->bind = bind.string();
  }
  if (const DataNode sub = j["subtable"]; !sub.isNil()) {
    expect(sub, sub.isObject(), "an object");
    // Children come in tag order, whatever the file's order.
    std::vector<std::pair<std::string, DataNode>> children;
    sub.forEach(
        [&](const core::Value& tag, const DataNode& c) { children.emplace_back(std::string(tag.asText()), c); });
    std::sort(children.begin(), children.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [tag, c] : children) st->subtable.emplace_back(tag, decodeStruct(c, true));
  }
  return st;
}

// Children go into collected because decodeSchema is still looping over top: inserted there, they
// would be visited and counted as top-level structs. When two parents share a child tag, the later
// parent in map order wins the merged entry: with "skill" under both "hero" and "pet" the entry is
// pet's, while hero's stays reachable through its subtable.
void prepare(const std::string& tag, DataStruct& st, const StructMap& top, StructMap& collected) {
  st.structtag = structTag(st.fields);
  for (auto& [childTag, child] : st.subtable) {
    child->parentTag = tag;
    prepare(childTag, *child, top, collected);
    // A child sharing a top-level tag never replaces the top-level struct.
    if (!top.count(childTag)) collected[childTag] = child;
  }
}

}  // namespace

const DataStruct* DataStruct::child(std::string_view tag) const {
  for (const auto& [t, c] : subtable)
    if (t == tag) return c.get();
  return nullptr;
}

// Field order and every name byte count, since t carries over from one field to the next. A single
// number field "id" gives 1, then 1 * 16 + 105 = 121, then 121 * 16 + 100 = 2036; as a string
// field it starts from 2 and ends at 2292.
std::uint32_t structTag(std::span<const DataField> fields) {
  std::uint32_t t = 0;
  for (const auto& f : fields) {
    t += static_cast<std::uint32_t>(f.type);
    // The shift pushes out the top four bits and t >> 28 adds them back at the bottom. b is
    // unsigned so that bytes above 127 add the same amount on every platform.
    for (unsigned char b : f.name) t = (t << 4) + b + (t >> 28);
  }
  return t;
}

std::optional<std::uint32_t> wireStructTag(double serverTag) {
  const std::optional<std::int64_t> whole = core::wholeIn<std::int64_t>(serverTag);
  // Going through a signed 64-bit whole keeps the result defined: -2 becomes 0xFFFFFFFE and
  // 4294967297 becomes 1. Casting either double straight to 32 bits would be undefined.
  if (!whole) return std::nullopt;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(*whole) & 0xFFFFFFFFu);
}

core::Decoded<StructMap> decodeSchema(std::string_view text, std::string file) {
  auto doc = core::readJson(text, std::move(file));
  if (!doc) return doc.error();
  const DataNode root(*doc);
  if (!root.isObject()) return root.error(std::string("expected an object, found ") + root.kindText());
  StructMap out;
  try {
    root.forEach(
        [&](const core::Value& tag, const DataNode& j) { out[std::string(tag.asText())] = decodeStruct(j, false); });
  } catch (const core::DataFailure& f) {
    return f.error();
  }
  StructMap collected;
  for (auto& [tag, st] : out) prepare(tag, *st, out, collected);
  for (auto& [tag, st] : collected) out[tag] = st;
  return out;
}

StructMap parseSchema(std::string_view text, std::string_view fileName) {
  auto schema = decodeSchema(text, std::string(fileName));
  if (!schema) core::raise(schema.errorText());
  return std::move(schema).value();
}

// ---- writing ----

namespace {

void writeValue(QelNetMsg& m, const core::Value& v, const std::string& tag) {
  if (v.isNumber())
    m.WriteNumber(v.asNumber());
  else if (v.isText())
    m.WriteString(v.asText());
  else
    core::raise("sync row of " + inQuotes(tag) + " holds a " + v.kindName() + ", not a number or a text");
}

void writeRows(QelNetMsg& m, const SyncTable& t) {
  m.WriteNumber(static_cast<double>(t.rows.size()));
  for (const auto& r : t.rows) {
    m.WriteNumber(r.dataId);
    for (const auto& v : r.values) writeValue(m, v, t.tag);
  }
}

// The fields writeRows writes for t.
std::size_t rowFields(const SyncTable& t) {
  std::size_t n = 1;
  for (const auto& r : t.rows) n += 1 + r.values.size();
  return n;
}

}  // namespace

core::Ref<QelNetMsg> encodeSyncData(const std::vector<SyncTable>& tables, const std::vector<SyncDelete>& deletes) {
  auto m = QelNetMsg::create();
  // Counted first, so the fields are not moved as they grow.
  std::size_t fields = 3;
  // The 3 stands for the leading 64-bit number and the two block counts. One table with two rows
  // of three values and one delete with two ids make 3 + 2 + (1 + 2 * 4) + 3 + 2 = 19.
  for (const auto& t : tables) fields += 2 + rowFields(t);
  for (const auto& d : deletes) fields += 3 + d.ids.size();
  m->fields().reserve(fields);
  m->WriteType(MSG_TAG::MsgTpLogicSyncData);
  m->WriteLLong(0);
  m->WriteNumber(static_cast<double>(tables.size()));
  for (const auto& t : tables) {
    m->WriteString(t.tag);
    m->WriteNumber(t.structTag);
    writeRows(*m, t);
  }
  m->WriteNumber(static_cast<double>(deletes.size()));
  for (const auto& d : deletes) {
    m->WriteString(d.tag);
    m->WriteNumber(d.structTag);
    m->WriteNumber(static_cast<double>(d.ids.size()));
    for (double id : d.ids) m->WriteNumber(id);
  }
  return m;
}

core::Ref<QelNetMsg> encodeSyncDataByFilter(const std::vector<SyncTable>& tables) {
  auto m = QelNetMsg::create();
  m->WriteType(MSG_TAG::MsgTpLogicSyncDataByFilter);
  m->WriteLLong(0);
  m->WriteNumber(static_cast<double>(tables.size()));
  for (const auto& t : tables) {
    m->WriteString(t.tag);
    m->WriteNumber(t.structTag);
    // A missing filter and an empty one differ on the wire, -1 against 0; table turns them back
    // into no filter and an empty list.
    if (!t.filter) {
      m->WriteNumber(-1);
    } else {
      m->WriteNumber(static_cast<double>(t.filter->size()));
      for (const auto& e : *t.filter) {
        m->WriteString(e.name);
        m->WriteNumber(e.value.isNumber() ? 1 : 2);
        writeValue(*m, e.value, t.tag);
      }
    }
    writeRows(*m, t);
  }
  return m;
}

// ---- reading ----

bool SyncReader::fail(const char* what, const char* problem) {
  // For the second row of a block tagged hero the place reads (table block "hero", row 2, dataId).
  // pos_ still stands on the failing field, and + 1 counts it from one.
  std::string at = block_ ? block_ : "";
  if (block_ && blockTag_) at += " " + inQuotes(*blockTag_);
  if (row_) at += ", row " + std::to_string(row_);
  error_ = core::strprintf("sync message %d, field %zu (%s%s%s): %s", msg_.type(), pos_ + 1, at.c_str(),
                           at.empty() ? "" : ", ", what, problem);
  return false;
}

namespace {

// As a counted loop from 1 to n: nothing for n below 1 (or NaN). Counts
// past what the message holds fail when the fields run out.
std::uint64_t loopCount(double n) { return core::clampWhole<std::uint64_t>(n, 0, {0, 4000000000000000000}); }

}  // namespace

// pos_ advances only when the field has the wanted type, so a failure leaves it on the field at
// fault. The pointer leads into the message's own fields and is good only while those stay
// unchanged.
template <class T>
const T* SyncReader::next(const char* what, const char* expected) {
  if (pos_ >= msg_.fields().size()) {
    fail(what, "the message ends here");
    return nullptr;
  }
  const T* v = std::get_if<T>(&msg_.fields()[pos_]);
  if (!v) {
    fail(what, expected);
    return nullptr;
  }
  ++pos_;
  return v;
}

bool SyncReader::number(double& out, const char* what) {
  const double* d = next<double>(what, "a number was expected");
  if (d) out = *d;
  return d != nullptr;
}

bool SyncReader::text(std::string& out, const char* what) {
  const std::string* s = next<std::string>(what, "a text was expected");
  if (s) out = *s;
  return s != nullptr;
}

bool SyncReader::llong(const char* what) { return next<std::int64_t>(what, "a 64-bit number was expected") != nullptr; }

bool SyncReader::count(std::uint64_t& out, const char* what) {
  double n = 0;
  if (!number(n, what)) return false;
  out = loopCount(n);
  return true;
}

SyncReader::Status SyncReader::header(std::uint64_t& tableCount) {
  block_ = nullptr;
  blockTag_ = nullptr;
  if (!llong("leading 64-bit number") || !count(tableCount, "count of table blocks")) return Status::Broken;
  return Status::Ok;
}

SyncReader::Status SyncReader::checkStruct(const std::string& tag, double serverTag, const DataStruct*& st) {
  auto it = schema_.find(tag);
  // Set before the tags are compared, so after StructWrong a null knownStruct means the schema
  // lacks the tag, and a set one means the structure tag did not match.
  known_ = it == schema_.end() ? nullptr : it->second.get();
  st = known_;
  auto low = wireStructTag(serverTag);
  if (!known_ || !low || *low != known_->structtag) return Status::StructWrong;
  return Status::Ok;
}

SyncReader::Status SyncReader::table(SyncTable& out, bool filtered, const DataStruct*& st) {
  out.tag.clear();
  out.rows.clear();
  out.filter.reset();
  known_ = nullptr;
  st = nullptr;
  row_ = 0;
  block_ = "table block";
  blockTag_ = nullptr;
  if (!text(out.tag, "table tag")) return Status::Broken;
  // Points into the caller's out instead of copying. out may go away after the call, because
  // header, table, deleteCount and deletion each clear the pointer before they read.
  blockTag_ = &out.tag;
  if (!number(out.structTag, "structure tag")) return Status::Broken;
  // Without a matching struct the width of a row is unknown, so the rest of the block stays
  // unread. Another table or deletion call would then take what follows for a new tag.
  if (checkStruct(out.tag, out.structTag, st) != Status::Ok) return Status::StructWrong;
  if (filtered) {
    double f = 0;
    if (!number(f, "filter count")) return Status::Broken;
    if (f >= 0) {
      out.filter.emplace();
      for (std::uint64_t i = 0, n = loopCount(f); i < n; ++i) {
        SyncFilterEntry e;
        double kind = 0;
        if (!text(e.name, "filter field name") || !number(kind, "filter value kind")) return Status::Broken;
        if (kind == 1) {
          double v = 0;
          if (!number(v, "filter value")) return Status::Broken;
          e.value = v;
        } else {
          std::string v;
          if (!text(v, "filter value")) return Status::Broken;
          e.value = core::Value(v);
        }
        out.filter->push_back(std::move(e));
      }
    }
  }
  std::uint64_t rows = 0;
  if (!count(rows, "count of rows")) return Status::Broken;
  // Every row takes at least its dataId, so a count larger than the message holds ends in Broken
  // when the fields run out. Rows completed before that stay in out.
  for (std::uint64_t r = 0; r < rows; ++r) {
    SyncRow row;
    row_ = r + 1;
    if (!number(row.dataId, "dataId")) return Status::Broken;
    // number has already moved past the dataId. In the first row of the first unfiltered block it
    // is field 6, and without the step back fail would name field 7.
    if (std::isnan(row.dataId)) {
      --pos_;  // name the field itself
      fail("dataId", "NaN is no record id");
      return Status::Broken;
    }
    row.values.reserve(st->fields.size());
    for (const auto& f : st->fields) {
      if (f.type == FieldType::Number) {
        const double* d = next<double>(f.name.c_str(), "a number was expected");
        if (!d) return Status::Broken;
        row.values.emplace_back(*d);
      } else {
        const std::string* s = next<std::string>(f.name.c_str(), "a text was expected");
        if (!s) return Status::Broken;
        row.values.emplace_back(std::string_view(*s));
      }
    }
    out.rows.push_back(std::move(row));
  }
  // deleteCount does not reset row_, so without this its error would name the last row.
  row_ = 0;
  return Status::Ok;
}

SyncReader::Status SyncReader::deleteCount(std::uint64_t& n) {
  block_ = nullptr;
  blockTag_ = nullptr;
  return count(n, "count of delete blocks") ? Status::Ok : Status::Broken;
}

SyncReader::Status SyncReader::deletion(SyncDelete& out, const DataStruct*& st) {
  out.tag.clear();
  out.ids.clear();
  known_ = nullptr;
  st = nullptr;
  row_ = 0;
  block_ = "delete block";
  blockTag_ = nullptr;
  if (!text(out.tag, "table tag")) return Status::Broken;
  blockTag_ = &out.tag;
  if (!number(out.structTag, "structure tag")) return Status::Broken;
  // As in table, StructWrong leaves the rest of the block unread, here the ids. row_ stays 0, so a
  // failure among the ids is located by its field number alone.
  if (checkStruct(out.tag, out.structTag, st) != Status::Ok) return Status::StructWrong;
  std::uint64_t n = 0;
  if (!count(n, "count of ids")) return Status::Broken;
  for (std::uint64_t i = 0; i < n; ++i) {
    double id = 0;
    if (!number(id, "dataId")) return Status::Broken;
    out.ids.push_back(id);
  }
  return Status::Ok;
}

}  // namespace native::playerdata
