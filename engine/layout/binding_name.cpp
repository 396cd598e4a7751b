// Splitting node names into binding segments and parameters into pieces.

#include "engine/layout/binding_name.hpp"

namespace engine::layout {

bool isBindingOperator(char c) { return c == '#' || c == '@' || c == '$'; }

std::vector<BindingSegment> bindingSegments(std::string_view name) {
  std::vector<BindingSegment> out;
  // The first character decides: "title#x" has no segments although an operator follows.
  if (name.empty() || !isBindingOperator(name[0])) return out;
  std::size_t i = 0;
  while (i < name.size()) {
    const char op = name[i++];
    const std::size_t start = i;
    while (i < name.size() && !isBindingOperator(name[i])) ++i;
    // param points into the characters of name, so that text must outlive the segments.
    if (i > start) out.push_back({op, name.substr(start, i - start)});
  }
  return out;
}

std::vector<std::string> splitUnderscore(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find('_', start);
    // "a__b" gives "a", "" and "b"; an empty text gives one empty piece, so the result is never
    // empty.
    out.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

}  // namespace engine::layout
