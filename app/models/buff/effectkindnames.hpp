#pragma once
// The names of the effect kinds the shipped effect records use, by their
// `type` number, for census prints and checks.

#include <map>

namespace buff {

const std::map<double, const char*>& effectKindNames();

}  // namespace buff
