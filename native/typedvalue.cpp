/*
 * Turns a script value into message fields and back by recursion, one call per value and one more
 * level per nested map. The writer puts the kind first and the reader chooses its branch from it,
 * so both must change together.
 */
#include "native/typedvalue.hpp"

#include <cmath>
#include <string>

#include "core/error.hpp"
#include "core/table.hpp"

namespace native {

namespace {

constexpr double kAbsent = 0, kNumber = 1, kText = 2, kMap = 3;

void write(QelNetMsg& msg, const core::Value& v, int depth) {
  if (v.isNumber()) {
    msg.WriteNumber(kNumber);
    msg.WriteNumber(v.asNumber());
  } else if (v.isText()) {
    msg.WriteNumber(kText);
    msg.WriteString(v.asText());
  } else if (v.isTable()) {
    // The outermost map has depth 0, so 64 nested maps pass and the next one raises. Fields
    // written before that stay in the message.
    if (depth >= kMaxTypedDepth) core::raise("WriteObject: maps nest deeper than " + std::to_string(kMaxTypedDepth));
    const core::Table& t = v.asTable();
    msg.WriteNumber(kMap);
    msg.WriteNumber(static_cast<double>(t.size()));
    t.forEach([&](const core::Value& k, const core::Value& item) {
      msg.WriteString(k.isText() ? std::string(k.asText()) : core::toDisplayText(k));
      write(msg, item, depth + 1);
    });
  } else {
    msg.WriteNumber(kAbsent);
  }
}

core::Value read(QelNetMsg& msg, int depth) {
  const double kind = msg.ReadNumber();
  if (kind == kNumber) return core::Value(msg.ReadNumber());
  if (kind == kText) return core::Value(msg.ReadString());
  if (kind != kMap) return {};
  if (depth >= kMaxTypedDepth) core::raise("ReadObject: maps nest deeper than " + std::to_string(kMaxTypedDepth));
  // The count is checked before the loop relies on it: the negated comparison also refuses NaN,
  // and with 7 fields left 7 / 2 allows at most 3 entries.
  const double count = msg.ReadNumber();
  // Each entry takes at least a name and a kind.
  if (!(count >= 0) || count != std::floor(count) || count > static_cast<double>(msg.remaining() / 2))
    core::raise("ReadObject: a map count of " + core::toDisplayText(core::Value(count)) + " does not fit the message");
  auto t = core::Table::make();
  for (double i = 0; i < count; ++i) {
    std::string name = msg.ReadString();
    core::Value item = read(msg, depth + 1);
    // An entry without a value has still been read in full, so the position is right for the next
    // name.
    if (!item.isNil()) t->set(name, std::move(item));
  }
  return core::Value(t);
}

}  // namespace

void WriteObject(QelNetMsg& msg, const core::Value& value) { write(msg, value, 0); }

core::Value ReadObject(QelNetMsg& msg) { return read(msg, 0); }

}  // namespace native
