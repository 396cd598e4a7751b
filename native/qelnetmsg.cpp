/*
 * Keeps a message as a number and a list of typed fields, appended by the Write methods and taken
 * out by the Read methods through nextField. The reads share one position, so they must follow the
 * order and kinds of the writes; ReadType puts that position back to the start. A missing field or
 * one of another kind ends in a raised script error.
 */
#include "native/qelnetmsg.hpp"

#include <cmath>
#include <limits>

#include "core/format.hpp"
#include "core/whole.hpp"

namespace native {
namespace {

// The cases follow the order of the alternatives in Field, so index 1 is std::int64_t; reordering
// the variant means changing this switch too.
const char* fieldKindName(std::size_t index) {
  switch (index) {
    case 0: return "number";
    case 1: return "64-bit number";
    default: return "string";
  }
}

}  // namespace

int QelNetMsg::messageNumber(const core::Value& v) {
  if (!v.isNumber()) core::raise(core::strprintf("QelNetMsg:WriteType expects a number, got %s", v.kindName()));
  if (const std::optional<int> n = core::wholeIn<int>(v)) return *n;
  core::raise("QelNetMsg:WriteType expects a whole message number, got " + core::formatNumber(v.asNumber()));
}

void QelNetMsg::Write(const core::Value& value) {
  if (value.isNumber()) {
    WriteNumber(value.asNumber());
  } else if (value.isText()) {
    WriteString(value.asText());
  } else {
    core::raise(
        core::strprintf("QelNetMsg:Write of message %d expects a number or a string, got %s", type_, value.kindName()));
  }
}

int QelNetMsg::ReadType() {
  readPos_ = 0;
  return type_;
}

const QelNetMsg::Field& QelNetMsg::nextField(const char* wanted) {
  if (readPos_ >= fields_.size())
    core::raise(core::strprintf("message %d: read of field %zu as a %s past the end (%zu fields)", type_, readPos_ + 1,
                                wanted, fields_.size()));
  // The position moves before the caller checks the kind, so a mistyped field is used up. It also
  // makes readPos_ the one-based number the callers' errors print: the field at index 0 is
  // reported as field 1.
  return fields_[readPos_++];
}

double QelNetMsg::ReadNumber() {
  const Field& f = nextField("number");
  if (const double* d = std::get_if<double>(&f)) return *d;
  core::raise(
      core::strprintf("message %d: field %zu is a %s, read as a number", type_, readPos_, fieldKindName(f.index())));
}

std::string QelNetMsg::ReadString() {
  const Field& f = nextField("string");
  if (const std::string* s = std::get_if<std::string>(&f)) return *s;
  core::raise(
      core::strprintf("message %d: field %zu is a %s, read as a string", type_, readPos_, fieldKindName(f.index())));
}

std::int64_t QelNetMsg::ReadLLong() {
  const Field& f = nextField("64-bit number");
  if (const std::int64_t* n = std::get_if<std::int64_t>(&f)) return *n;
  core::raise(core::strprintf("message %d: field %zu is a %s, read as a 64-bit number", type_, readPos_,
                              fieldKindName(f.index())));
}

}  // namespace native
