#include "native/qelnetmsg.hpp"

#include <cmath>
#include <limits>

#include "core/callable.hpp"
#include "core/format.hpp"

namespace native {
namespace {

const char* fieldKindName(std::size_t index) {
  switch (index) {
    case 0:
      return "number";
    case 1:
      return "64-bit number";
    default:
      return "string";
  }
}

const core::MemberTable<QelNetMsg>& members() {
  static const auto table = [] {
    core::MemberTable<QelNetMsg> t;
    t.method("WriteType",
             [](QelNetMsg& m, core::Args a) {
               m.WriteType(QelNetMsg::messageNumber(core::arg(a, 0)));
               return core::Value();
             })
        .method("Write",
                [](QelNetMsg& m, core::Args a) {
                  m.Write(core::arg(a, 0));
                  return core::Value();
                })
        .method("ReadType", [](QelNetMsg& m, core::Args) { return core::Value(m.ReadType()); })
        .method("ReadNumber", [](QelNetMsg& m, core::Args) { return core::Value(m.ReadNumber()); })
        .method("ReadString", [](QelNetMsg& m, core::Args) { return core::Value(m.ReadString()); })
        // Script numbers are doubles: exact up to 2^53.
        .method("ReadLLong", [](QelNetMsg& m, core::Args) { return core::Value(static_cast<double>(m.ReadLLong())); });
    return t;
  }();
  return table;
}

}  // namespace

int QelNetMsg::messageNumber(const core::Value& v) {
  if (!v.isNumber()) core::raise(core::strprintf("QelNetMsg:WriteType expects a number, got %s", v.kindName()));
  double n = v.asNumber();
  // Also false for NaN, which compares unequal to everything.
  if (!(n == std::floor(n) && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()))
    core::raise("QelNetMsg:WriteType expects a whole message number, got " + core::formatNumber(n));
  return static_cast<int>(n);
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

core::Value QelNetMsg::call(std::string_view method, core::Args args) {
  core::Value out;
  if (members().call(*this, method, args, out)) return out;
  return core::HostObject::call(method, args);
}

}  // namespace native
