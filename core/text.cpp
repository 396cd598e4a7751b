#include "core/text.hpp"

#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>

namespace core {

std::size_t hashBytes(std::string_view s) noexcept {
  // FNV-1a, 64 bit: short keys dominate and this keeps the code obvious.
  return hashBytes(s, static_cast<std::size_t>(1469598103934665603ull));
}

std::size_t hashBytes(std::string_view s, std::size_t seed) noexcept {
  std::uint64_t h = seed;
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

Ref<Text> Text::intern(std::string_view s) {
  if (s.size() > kInternMaxBytes) return make(s);
  // Keys view the pooled Text's own bytes; pooled texts live for the process.
  // The pool is never destroyed: a loader thread still reading a file as the
  // process exits interns into it after the exit handlers have run.
  static std::mutex* const mutex = new std::mutex;
  static auto* const pool = new std::unordered_map<std::string_view, Ref<Text>>;
  std::lock_guard<std::mutex> lock(*mutex);
  auto it = pool->find(s);
  if (it != pool->end()) return it->second;
  Ref<Text> t = make(s);
  if (pool->size() < kInternMaxCount) pool->emplace(t->view(), t);
  return t;
}

void Text::destroy() noexcept {
  this->~Text();
  ::operator delete(static_cast<void*>(this));
}

}  // namespace core
