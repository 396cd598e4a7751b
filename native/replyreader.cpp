/*
 * Walks the fields of a message with a position of its own, so the message's read position is left
 * alone. The strict reads go through next(), which checks presence and kind and records a problem
 * through fail(); the optional ones look at the field first and step over it only on a match. A
 * non-empty error_ is the failed state that ok() tests, and it stops the reads that follow.
 */
#include "native/replyreader.hpp"

#include <variant>

#include "core/format.hpp"
#include "core/whole.hpp"

namespace native {
namespace {

// Variant indexes of QelNetMsg::Field, compared with index() in next(); they must keep the order
// of its alternatives.
constexpr std::size_t kNumber = 0, kLLong = 1, kText = 2;

const char* kindName(std::size_t index) {
  switch (index) {
    case kNumber: return "number";
    case kLLong: return "64-bit number";
    default: return "string";
  }
}

}  // namespace

ReplyReader::ReplyReader(QelNetMsg* msg) : msg_(msg) {
  if (!msg_) error_ = "no reply message";
}

QelNetMsg* ReplyReader::messageOf(core::Args args) {
  const core::Value& m = core::arg(args, 0);
  // The pointer form of dynamic_cast gives null for a host object of another class, which the
  // constructor turns into a failed reader.
  return m.isHost() ? dynamic_cast<QelNetMsg*>(&m.asHost()) : nullptr;
}

int ReplyReader::type() const { return msg_ ? msg_->type() : 0; }

std::size_t ReplyReader::remaining() const {
  if (!ok()) return 0;
  const std::size_t n = msg_->fields().size();
  return pos_ < n ? n - pos_ : 0;
}

void ReplyReader::fail(const std::string& why) {
  // Only the first reason is kept. The message prefix makes error_ non-empty even when why is
  // empty, so ok() turns false in every case.
  if (ok()) error_ = core::strprintf("message %d: %s", type(), why.c_str());
}

const QelNetMsg::Field* ReplyReader::next(std::size_t kind, const char* wanted) {
  if (!ok()) return nullptr;
  const auto& fields = msg_->fields();
  if (pos_ >= fields.size()) {
    fail(core::strprintf("read of field %zu as a %s past the end (%zu fields)", pos_ + 1, wanted, fields.size()));
    return nullptr;
  }
  const QelNetMsg::Field& f = fields[pos_];
  if (f.index() != kind) {
    fail(core::strprintf("field %zu is a %s, read as a %s", pos_ + 1, kindName(f.index()), wanted));
    return nullptr;
  }
  // Reached only after both checks, so a failed read leaves the position on the offending field.
  ++pos_;
  return &f;
}

double ReplyReader::number() {
  const QelNetMsg::Field* f = next(kNumber, "number");
  return f ? std::get<double>(*f) : 0.0;
}

double ReplyReader::anyNumber() {
  // Takes a 64-bit field directly; another kind, the end of the message or a failed reader is left
  // to number(), which reports it. Whole numbers beyond 2^53 may be rounded by the cast.
  if (ok() && pos_ < msg_->fields().size()) {
    if (const auto* n = std::get_if<std::int64_t>(&msg_->fields()[pos_])) {
      ++pos_;
      return static_cast<double>(*n);
    }
  }
  return number();
}

std::int64_t ReplyReader::llong() {
  const QelNetMsg::Field* f = next(kLLong, "64-bit number");
  return f ? std::get<std::int64_t>(*f) : 0;
}

std::string ReplyReader::text() {
  const QelNetMsg::Field* f = next(kText, "string");
  return f ? std::get<std::string>(*f) : std::string();
}

int ReplyReader::count(int most, std::size_t rowFields) {
  // Taken before number() advances, so a later error names the count field itself.
  const std::size_t at = pos_ + 1;
  const double n = number();
  if (!ok()) return 0;
  const std::optional<int> rows = core::wholeIn<int>(n, {0, most});
  if (!rows) {
    fail(core::strprintf("field %zu: count %s is not a whole number from 0 to %d", at, core::formatNumber(n).c_str(),
                         most));
    return 0;
  }
  // Dividing the fields left avoids a product that could overflow: with 14 fields left and 3 per
  // row, 14 / 3 is 4, so a count of 5 fails. A rowFields of 0 skips this check and also keeps the
  // division from being by zero.
  if (rowFields > 0 && static_cast<std::size_t>(*rows) > remaining() / rowFields) {
    fail(core::strprintf("field %zu: count %d needs %zu fields, %zu are left", at, *rows,
                         static_cast<std::size_t>(*rows) * rowFields, remaining()));
    return 0;
  }
  return *rows;
}

std::optional<double> ReplyReader::numberIfAny() {
  if (!ok() || pos_ >= msg_->fields().size()) return std::nullopt;
  if (const auto* d = std::get_if<double>(&msg_->fields()[pos_])) {
    ++pos_;
    return *d;
  }
  return std::nullopt;
}

std::optional<std::string> ReplyReader::textIfAny() {
  if (!ok() || pos_ >= msg_->fields().size()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&msg_->fields()[pos_])) {
    ++pos_;
    return *s;
  }
  return std::nullopt;
}

std::string ReplyReader::errorText() { return textIfAny().value_or(std::string()); }

}  // namespace native
