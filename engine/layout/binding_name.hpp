#pragma once
// The binding language of node names, shared by the view binding and the
// layout checker: a name that begins with an operator ('#' bind, '@'
// initialise, '$' update rule) carries segments, each an operator and the
// parameter up to the next operator; parameters split at underscores.

#include <string>
#include <string_view>
#include <vector>

namespace engine::layout {

bool isBindingOperator(char c);

struct BindingSegment {
  char op;
  std::string_view param;  // a view into the name
};
// A name that does not begin with an operator has none; empty parameters
// are dropped ("##lbName" is one segment).
std::vector<BindingSegment> bindingSegments(std::string_view name);

// The pieces of a parameter between underscores, empty ones kept.
std::vector<std::string> splitUnderscore(std::string_view s);

}  // namespace engine::layout
