#pragma once
// Serialize: reads table-file text into values and writes
// values back into it. Every value read passes through the conversion hook
// (set by the app object to the text translation).

#include <functional>
#include <string>
#include <string_view>

#include "core/data_error.hpp"
#include "core/value.hpp"

namespace app {

class Serialize {
 public:
  // Runtime: entries sorted by key text; reading skips a leading "return"
  // and passes the result through the conversion hook. Editor (the
  // battle-map editor's own files): entries in the table's own order;
  // reading takes the text as one literal ("return" does not read) and
  // leaves texts as written.
  enum class Form { Runtime, Editor };

  // Nothing or "" gives nothing; a number or a boolean is first turned into
  // its text form; any other kind raises "can not unserialize a <kind>
  // type.". A text beginning with "return" is read as a document starting
  // with return, any other as a bare value. Unparsable text gives nothing,
  // without an error (decode gives the error). The hook, when set, replaces every result that is
  // neither nothing nor false.
  static core::Value unserialize(const core::Value& value, Form form = Form::Runtime);
  static core::Value unserialize(std::string_view text, Form form = Form::Runtime);
  static core::Value unserialize(const char* text) { return unserialize(std::string_view(text)); }
  static core::Value unserialize(const std::string& text) { return unserialize(std::string_view(text)); }
  // What unserialize gives for a text, or, for a text that does not read,
  // the reader's error with the file name given (the hook is not asked).
  static core::Decoded<core::Value> decode(std::string_view text, std::string_view file = {});

  // The value as table-file text at the given level (a text value), or
  // nothing for nothing. Raises "can not serialize a <kind> type." for
  // callables and host objects, and for a table that contains itself. The
  // level (the indent of a table's entries) is a whole number from 0 to
  // kMaxLevel; any other level raises.
  static core::Value serialize(const core::Value& value, double level = 1, Form form = Form::Runtime);
  static constexpr int kMaxLevel = 16;

  // The conversion hook; initially unset.
  static std::function<core::Value(const core::Value&)> stringConvertFunc;
};

}  // namespace app
