#include "core/text.hpp"

#include <cstring>
#include <new>

namespace core {

std::size_t hashBytes(std::string_view s) noexcept {
  // FNV-1a, 64 bit: short keys dominate and this keeps the code obvious.
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h);
}

Ref<Text> Text::make(std::string_view s) {
  void* mem = ::operator new(sizeof(Text) + s.size());  // data_[1] holds the terminator
  Text* t = new (mem) Text(s.size(), hashBytes(s));
  if (!s.empty()) std::memcpy(t->data_, s.data(), s.size());
  t->data_[s.size()] = '\0';
  return Ref<Text>(t);
}

void Text::destroy() noexcept {
  this->~Text();
  ::operator delete(static_cast<void*>(this));
}

}  // namespace core
