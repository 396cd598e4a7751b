/*
 * Two alternating searches find where a run starts and which separator ends it; each run is copied
 * out.
 */
#include "core/splittext.hpp"

namespace core {

std::vector<std::string> splitText(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    start = text.find_first_not_of(separators, start);
    if (start == std::string_view::npos) break;
    const std::size_t end = text.find_first_of(separators, start);
    pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    // Rests on the separator, which the next search skips: "a,,b" split at "," goes from 1 to 3.
    start = end;
  }
  return pieces;
}

}  // namespace core
