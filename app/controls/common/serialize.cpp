/*
 * Converts between script values and table text, leaving the grammar to the script reader and
 * writer. Runtime reads all end in decode, which chooses how the text is parsed and applies the
 * conversion hook; unserialize then reduces a failed read to nothing. Editor reads call the reader
 * directly and so bypass both the hook and the "return" handling.
 */
#include "app/controls/common/serialize.hpp"

#include <cmath>

#include "core/error.hpp"
#include "core/format.hpp"
#include "core/script/script.hpp"
#include "core/whole.hpp"

namespace app {

std::function<core::Value(const core::Value&)> Serialize::stringConvertFunc;

core::Value Serialize::unserialize(const core::Value& value, Form form) {
  switch (value.kind()) {
    case core::Kind::Nil: return core::Value();
    case core::Kind::Text: return unserialize(value.asText(), form);
    // The explicit view selects the overload that takes a form, and the temporary text behind it
    // lives until the nested read has returned.
    case core::Kind::Number: return unserialize(std::string_view(core::formatNumber(value.asNumber())), form);
    case core::Kind::Boolean: return unserialize(std::string_view(value.asBool() ? "true" : "false"), form);
    default: core::raise(std::string("can not unserialize a ") + value.kindName() + " type.");
  }
}

core::Value Serialize::unserialize(std::string_view text, Form form) {
  if (form == Form::Editor) {
    if (text.empty()) return core::Value();
    script::ReadResult r = script::readDocument(text, false);
    return r.ok() ? std::move(r).value() : core::Value();
  }
  core::Decoded<core::Value> r = decode(text);
  return r.ok() ? std::move(r).value() : core::Value();
}

core::Decoded<core::Value> Serialize::decode(std::string_view text, std::string_view file) {
  if (text.empty()) return core::Value();
  // substr clamps to the text's length, so a text shorter than six bytes just compares unequal.
  // The match starts at byte 0: a blank before "return" makes the text read as a bare value.
  const bool startsWithReturn = text.substr(0, 6) == "return";
  script::ReadResult r = script::readDocument(text, startsWithReturn);
  if (!r.ok()) {
    // The reader is given only the text, so the caller's file name is put on a copy of its error
    // here.
    core::DataError error = r.error();
    error.file = std::string(file);
    return error;
  }
  if (stringConvertFunc && r.value().truthy()) return stringConvertFunc(r.value());
  return r;
}

core::Value Serialize::serialize(const core::Value& value, double level, Form form) {
  // Checked before anything is written: 0 and 16 pass, while 17, -1 or 1.5 raise.
  const std::optional<int> indent = core::wholeIn<int>(level, {0, kMaxLevel});
  if (!indent)
    core::raise(core::strprintf("Serialize.serialize level must be a whole number from 0 to %d, got %s", kMaxLevel,
                                core::formatNumber(level).c_str()));
  std::string out;
  const script::KeyOrder order = form == Form::Editor ? script::KeyOrder::Container : script::KeyOrder::Sorted;
  if (!script::writeValue(value, *indent, out, order)) return core::Value();
  return core::Value(std::string_view(out));
}

}  // namespace app
