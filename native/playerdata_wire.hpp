#pragma once
// The player-data record schema ("config/datastruct/structs.json"), the
// 32-bit structure tag of a field list, and the two sync messages
// (MsgTpLogicSyncData, MsgTpLogicSyncDataByFilter) on both sides: the client
// reads them, localserver writes them. Layout in docs/protocol.md.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data_error.hpp"
#include "core/host.hpp"
#include "native/qelnetmsg.hpp"

namespace native::playerdata {

enum class FieldType : std::uint8_t { Number = 1, String = 2 };

struct DataField {
  std::string name;
  FieldType type = FieldType::Number;
  // The name as a shared key text, so rows store fields without re-hashing.
  core::Value key;
};

// One record type. Data may read fields, subtable, bind, parentTag and
// structtag by name.
class DataStruct final : public core::HostObject {
 public:
  std::vector<DataField> fields;
  // Child tag -> child struct, in sorted tag order.
  std::vector<std::pair<std::string, core::Ref<DataStruct>>> subtable;
  std::string bind;       // children only; empty when not given
  std::string parentTag;  // children only
  std::uint32_t structtag = 0;

  const DataStruct* child(std::string_view tag) const;

  std::string_view typeName() const override { return "DataStruct"; }
  core::Value member(std::string_view name) override;
};

using StructMap = std::map<std::string, core::Ref<DataStruct>, std::less<>>;

// Type codes and name bytes folded into 32 bits (see docs/protocol.md).
std::uint32_t structTag(std::span<const DataField> fields);
// The low 32 bits of a server's tag number (-1 gives 0xFFFFFFFF); nothing
// for a value that is no whole number within the 64-bit range.
std::optional<std::uint32_t> wireStructTag(double serverTag);

// Decodes the schema file's text: every top-level tag plus every child tag
// merged beside them, parentTag and structtag set. The error names the file,
// the line and the key path at fault ("f.json:3: hero.fields[1].type: ...").
core::Decoded<StructMap> decodeSchema(std::string_view json, std::string file);
// decodeSchema, raising the error's text as a script error.
StructMap parseSchema(std::string_view json, std::string_view fileName);

// One row on the wire: its id and one value per field in fields order (a
// number for "number", a text for "string").
struct SyncRow {
  double dataId = 0;
  std::vector<core::Value> values;
};

struct SyncFilterEntry {
  std::string name;
  core::Value value;  // number (kind 1) or text (any other kind)
};

struct SyncTable {
  std::string tag;
  double structTag = 0;  // as sent: a number whose low 32 bits count
  std::vector<SyncRow> rows;
  // Filtered message only: nothing stands for a negative filter count.
  std::optional<std::vector<SyncFilterEntry>> filter;
};

struct SyncDelete {
  std::string tag;
  double structTag = 0;
  std::vector<double> ids;
};

// The messages as the server builds them, values written as given (the
// caller fits them to the schema; tests also build misfits on purpose). A
// value that is neither a number nor a text raises a script error.
core::Ref<QelNetMsg> encodeSyncData(const std::vector<SyncTable>& tables, const std::vector<SyncDelete>& deletes);
core::Ref<QelNetMsg> encodeSyncDataByFilter(const std::vector<SyncTable>& tables);

// Reads a sync message block by block against the client's schema. Nothing
// is thrown: a bad message gives Broken with error() naming the message,
// block, row and field; a tag the schema lacks or whose structure tag
// differs gives StructWrong with the block's tag filled in.
class SyncReader {
 public:
  enum class Status { Ok, StructWrong, Broken };

  SyncReader(const QelNetMsg& msg, const StructMap& schema) : msg_(msg), schema_(schema) {}

  // The ignored 64-bit number and the count of table blocks.
  Status header(std::uint64_t& tableCount);
  // One table block; filtered reads the filter section first. On success
  // the struct of the block is given too.
  Status table(SyncTable& out, bool filtered, const DataStruct*& st);
  Status deleteCount(std::uint64_t& count);
  Status deletion(SyncDelete& out, const DataStruct*& st);

  const std::string& error() const { return error_; }
  // The schema struct of the last block read, when the schema has its tag.
  const DataStruct* knownStruct() const { return known_; }

 private:
  // The next field when it holds a T; otherwise nothing, error() set.
  template <class T>
  const T* next(const char* what, const char* expected);
  bool number(double& out, const char* what);
  bool text(std::string& out, const char* what);
  bool llong(const char* what);
  bool count(std::uint64_t& out, const char* what);
  bool fail(const char* what, const char* problem);
  Status checkStruct(const std::string& tag, double serverTag, const DataStruct*& st);

  const QelNetMsg& msg_;
  const StructMap& schema_;
  std::size_t pos_ = 0;
  // Where the reader is, for error(): put into words only on a failure.
  const char* block_ = nullptr;            // "table block", "delete block", or none
  const std::string* blockTag_ = nullptr;  // the block's tag, once read
  std::uint64_t row_ = 0;                  // from 1 inside the rows of a block
  std::string error_;
  const DataStruct* known_ = nullptr;
};

}  // namespace native::playerdata
