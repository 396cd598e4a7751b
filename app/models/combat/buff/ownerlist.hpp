#pragma once
// The units of one side as the step asks for them, many times a step: a
// team's usual count is kept inline, so asking allocates nothing.

#include <array>
#include <cstddef>
#include <vector>

namespace combat {

class BuffOwner;

class OwnerList {
 public:
  OwnerList() = default;
  // From a plain list (test fields keep theirs so).
  OwnerList(const std::vector<BuffOwner*>& owners) {  // NOLINT(google-explicit-constructor)
    for (BuffOwner* o : owners) push_back(o);
  }

  void push_back(BuffOwner* owner) {
    if (m_size < kInline) {
      m_inline[m_size] = owner;
    } else {
      if (m_more.empty()) m_more.assign(m_inline.begin(), m_inline.end());
      m_more.push_back(owner);
    }
    ++m_size;
  }

  BuffOwner* const* begin() const noexcept { return m_size <= kInline ? m_inline.data() : m_more.data(); }
  BuffOwner* const* end() const noexcept { return begin() + m_size; }
  std::size_t size() const noexcept { return m_size; }
  bool empty() const noexcept { return m_size == 0; }
  BuffOwner* operator[](std::size_t i) const noexcept { return begin()[i]; }

 private:
  static constexpr std::size_t kInline = 16;
  std::array<BuffOwner*, kInline> m_inline{};
  std::vector<BuffOwner*> m_more;  // all of them, once past the inline count
  std::size_t m_size = 0;
};

}  // namespace combat
