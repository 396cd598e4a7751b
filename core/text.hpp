#pragma once
// Immutable byte string stored in one allocation, with a cached hash.

#include <cstddef>
#include <string_view>

#include "core/object.hpp"
#include "core/value.hpp"

namespace core {

class Text final : public Object {
 public:
  static Ref<Text> make(std::string_view s);

  std::string_view view() const noexcept { return {data_, size_}; }
  std::size_t size() const noexcept { return size_; }
  std::size_t hash() const noexcept { return hash_; }

 protected:
  void destroy() noexcept override;

 private:
  Text(std::size_t size, std::size_t hash) : size_(size), hash_(hash) {}
  ~Text() override = default;

  std::size_t size_;
  std::size_t hash_;
  char data_[1];
};

std::size_t hashBytes(std::string_view s) noexcept;

inline const Text& Value::textObject() const noexcept { return *static_cast<const Text*>(obj_); }
inline std::string_view Value::asText() const noexcept { return static_cast<const Text*>(obj_)->view(); }

}  // namespace core
