/*
 * Expands msgtag.inc into a table of names and numbers, checked for duplicates at compile time and
 * searched linearly by both lookups.
 */
#include "native/msgtag.hpp"

#include <array>

namespace native {
namespace {

constexpr std::array kTags{
#define NET_MSG(name, number) MsgTagEntry{#name, number},
#include "native/msgtag.inc"
#undef NET_MSG
};

// A number or a name given twice would route replies to the wrong handler.
constexpr bool allDistinct() {
  // Starting j past i compares each pair once and no entry with itself.
  for (std::size_t i = 0; i < kTags.size(); ++i)
    for (std::size_t j = i + 1; j < kTags.size(); ++j)
      if (kTags[i].number == kTags[j].number || kTags[i].name == kTags[j].name) return false;
  return true;
}
static_assert(allDistinct(), "message numbers and names must be unique");

}  // namespace

std::span<const MsgTagEntry> msgTags() { return kTags; }

std::optional<int> msgNumber(std::string_view name) {
  for (const auto& e : kTags)
    if (e.name == name) return e.number;
  return std::nullopt;
}

// The view points into a string literal, so it stays valid for the whole run.
std::string_view msgName(int number) {
  for (const auto& e : kTags)
    if (e.number == number) return e.name;
  return {};
}

}  // namespace native
