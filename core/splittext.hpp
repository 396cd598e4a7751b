#pragma once
// Splitting a text by a set of separator bytes: the maximal runs of bytes
// none of which is a separator, in order. Empty pieces never appear, so
// leading, trailing and repeated separators are dropped.

#include <string>
#include <string_view>
#include <vector>

namespace core {

std::vector<std::string> splitText(std::string_view text, std::string_view separators);

}  // namespace core
