#pragma once
// A reply read field by field without raising. Every read checks that the
// field is there and of the kind asked; the first failure sticks, names the
// message and the field, and every later read gives zero or "". A screen
// reads all it needs into its own values, then asks ok() once before using
// any of them, so a short, long or mistyped reply takes the error road in
// one place.
//
// A count is the one field that decides how much is read next: it must be a
// whole number from 0 to the caller's most, and the fields left must be able
// to hold that many rows, so a huge count fails at once instead of looping.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/callable.hpp"
#include "native/qelnetmsg.hpp"

namespace native {

class ReplyReader {
 public:
  // Reads msg from its first field on; a null message is a failed reader.
  explicit ReplyReader(QelNetMsg* msg);
  // The reply a callback got: its first argument when that is a message.
  static QelNetMsg* messageOf(core::Args args);
  explicit ReplyReader(core::Args args) : ReplyReader(messageOf(args)) {}

  bool ok() const { return error_.empty(); }
  // Why the reply was refused ("" while ok).
  const std::string& error() const { return error_; }
  // The message number, 0 without a message.
  int type() const;
  // Fields not read yet (0 once failed).
  std::size_t remaining() const;

  // The next field as a number (not a 64-bit number).
  double number();
  // The next field as a number or a 64-bit number: ids the server sends
  // either way.
  double anyNumber();
  std::int64_t llong();
  std::string text();
  // A count of rows of rowFields fields each (the least a row can hold).
  int count(int most, std::size_t rowFields = 1);

  // The next field when it is of that kind, else nothing and nothing read:
  // fields a shorter reply leaves out. A failed reader gives nothing.
  std::optional<double> numberIfAny();
  std::optional<std::string> textIfAny();

  // The error text at the head of most replies: "" for an accepted request
  // and for a reply that holds no leading text (which is left unread).
  std::string errorText();

  // Fails the reply by the caller's own rule (a value out of its range).
  void fail(const std::string& why);

 private:
  const QelNetMsg::Field* next(std::size_t kind, const char* wanted);

  QelNetMsg* msg_ = nullptr;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace native
