#pragma once
// One error form for everything read from outside (JSON, table files,
// layouts, skeletons): the file, the line and the key path of the value at
// fault, and what is wrong with it. As text:
//   "file:line: key.sub[3]: message"
// with the parts that are unknown left out. Decoders give a Decoded<T>:
// either the value or the DataError.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "core/value.hpp"

namespace core {

// Where a value sits inside a document: text keys joined by ".", number keys
// as "[n]" (a list's first entry is [1], as the table holds it). A text key
// that is not a plain name is quoted: ["two words"].
class DataPath {
 public:
  DataPath() = default;
  explicit DataPath(std::string text) : text_(std::move(text)) {}

  DataPath key(std::string_view k) const;
  DataPath index(double i) const;
  // A table key: text or number; any other kind shows as its kind name.
  DataPath entry(const Value& k) const;

  const std::string& text() const noexcept { return text_; }
  bool empty() const noexcept { return text_.empty(); }

 private:
  std::string text_;
};

struct DataError {
  std::string file;
  int line = 0;      // 0: unknown
  std::string path;  // "" for the whole document
  std::string message;

  std::string text() const;
};

// Thrown inside a decoder and turned into a DataError at its surface.
class DataFailure : public std::runtime_error {
 public:
  explicit DataFailure(DataError e) : std::runtime_error(e.text()), error_(std::move(e)) {}
  const DataError& error() const noexcept { return error_; }

 private:
  DataError error_;
};

[[noreturn]] void failData(DataError error);

// The value a decoder read, or why it could not.
template <class T>
class Decoded {
 public:
  Decoded(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Decoded(DataError error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const noexcept { return v_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  // Valid only when ok().
  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Valid only when !ok().
  const DataError& error() const { return std::get<1>(v_); }
  // The error's text; "" when ok.
  std::string errorText() const { return ok() ? std::string() : error().text(); }

 private:
  std::variant<T, DataError> v_;
};

// How a value reads in messages: "nothing", "a boolean", "a number",
// "a text", "a list" (keys 1..n only), "an empty table", "a table", "a
// function", "a host object".
const char* describeKind(const Value& v);

}  // namespace core
