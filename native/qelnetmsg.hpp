#pragma once
// One server message: a message number followed by typed fields (numbers,
// 64-bit whole numbers, texts) read back in the order written.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/bound.hpp"
#include "core/host.hpp"

namespace native {

class QelNetMsg final : public core::HostObject {
 public:
  using Field = std::variant<double, std::int64_t, std::string>;

  static core::Ref<QelNetMsg> create() { return core::Ref<QelNetMsg>(new QelNetMsg()); }
  // The same number and fields, read from the first field: reading it
  // leaves this message's read position where it is.
  core::Ref<QelNetMsg> copy() const {
    core::Ref<QelNetMsg> c = create();
    c->type_ = type_;
    c->fields_ = fields_;
    return c;
  }

  void WriteType(int type) { type_ = type; }
  // A message number given by data: a whole number in int range, else the
  // script error WriteType raises.
  static int messageNumber(const core::Value& v);
  // Appends a number or a text; any other kind raises a script error.
  void Write(const core::Value& value);
  void WriteNumber(double n) { fields_.emplace_back(n); }
  void WriteString(std::string_view s) { fields_.emplace_back(std::string(s)); }
  void WriteLLong(std::int64_t n) { fields_.emplace_back(n); }

  // The message number; the read position goes back to the first field.
  int ReadType();
  // The next field; reading past the end or a field of another kind raises
  // a script error naming the message number and the field position.
  double ReadNumber();
  std::string ReadString();
  std::int64_t ReadLLong();

  int type() const { return type_; }
  // Fields not read yet.
  std::size_t remaining() const { return fields_.size() - std::min(readPos_, fields_.size()); }
  const std::vector<Field>& fields() const { return fields_; }
  std::vector<Field>& fields() { return fields_; }

  static constexpr const char* kTypeName = "QelNetMsg";
  std::string_view typeName() const override { return kTypeName; }
  // WriteType, Write, ReadType, ReadNumber, ReadString, ReadLLong by name
  // (qelnetmsg_binding.cpp).
  CORE_BOUND_MEMBERS(QelNetMsg, HostObject)

 private:
  QelNetMsg() = default;
  const Field& nextField(const char* wanted);

  int type_ = 0;
  std::vector<Field> fields_;
  std::size_t readPos_ = 0;
};

}  // namespace native
