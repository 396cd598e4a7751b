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
  // One shared Text per short key text ("hp", "level"), so that lookups by
  // keys from different documents and from compiled code match by identity.
  // Longer texts, and any once the pool is full, are made afresh. Safe to
  // call from any thread.
  static Ref<Text> intern(std::string_view s);
  static constexpr std::size_t kInternMaxBytes = 32;
  static constexpr std::size_t kInternMaxCount = 1 << 16;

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
// The hash of the bytes hashed so far (whose hash is seed) followed by s:
// hashBytes(a + b) == hashBytes(b, hashBytes(a)).
std::size_t hashBytes(std::string_view s, std::size_t seed) noexcept;

inline const Text& Value::textObject() const noexcept { return *static_cast<const Text*>(obj_); }
inline std::string_view Value::asText() const noexcept { return static_cast<const Text*>(obj_)->view(); }

}  // namespace core
