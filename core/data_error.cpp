/*
 * Builds key paths and the text of data errors. Each path step returns a new DataPath with one
 * more key on the end, so one parent path can serve many children. failData wraps a finished
 * DataError in the exception that unwinds the decoder.
 */
#include "core/data_error.hpp"

#include "core/format.hpp"
#include "core/table.hpp"

namespace core {
namespace {

bool plainName(std::string_view k) {
  if (k.empty()) return false;
  for (std::size_t i = 0; i < k.size(); ++i) {
    const char c = k[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    // A digit may follow but not lead: k2 is plain, 2k gets quoted.
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

}  // namespace

DataPath DataPath::key(std::string_view k) const {
  if (plainName(k)) return DataPath(text_.empty() ? std::string(k) : text_ + "." + std::string(k));
  std::string quoted;
  for (char c : k) {
    if (c == '"' || c == '\\') quoted += '\\';
    // Control characters become spaces, so a path stays on one line.
    quoted += (static_cast<unsigned char>(c) < 32) ? ' ' : c;
  }
  return DataPath(text_ + "[\"" + quoted + "\"]");
}

// The range test runs before the cast, because casting a double too large for long long is
// undefined. -1, 2.5 and NaN fall through to formatNumber.
DataPath DataPath::index(double i) const {
  // List keys are small whole numbers: no need for the general number form.
  if (i >= 0 && i < 1e15 && i == static_cast<double>(static_cast<long long>(i)))
    return DataPath(text_ + "[" + std::to_string(static_cast<long long>(i)) + "]");
  return DataPath(text_ + "[" + formatNumber(i) + "]");
}

DataPath DataPath::entry(const Value& k) const {
  if (k.isText()) return key(k.asText());
  if (k.isNumber()) return index(k.asNumber());
  return DataPath(text_ + "[" + k.kindName() + "]");
}

std::string DataError::text() const {
  std::string out = file;
  if (line > 0) out += (out.empty() ? "line " : ":") + std::to_string(line);
  if (!path.empty()) out += (out.empty() ? "" : ": ") + path;
  if (!out.empty()) out += ": ";
  return out + message;
}

void failData(DataError error) { throw DataFailure(std::move(error)); }

const char* describeKind(const Value& v) {
  switch (v.kind()) {
    case Kind::Nil: return "nothing";
    case Kind::Boolean: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::Text: return "a text";
    case Kind::Table: {
      const Table& t = v.asTable();
      if (t.empty()) return "an empty table";
      return t.size() == t.length() ? "a list" : "a table";
    }
    case Kind::Callable: return "a function";
    case Kind::Host: return "a host object";
  }
  return "a value";
}

}  // namespace core
