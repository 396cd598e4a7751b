#pragma once
// The hand-written list of buff effect ids by family (see
// tests/fixtures/battledata/effect_ids.txt for its form).

#include <optional>
#include <string>
#include <vector>

namespace datacheck {

struct EffectFamily {
  std::string name;
  int count = 0;            // the number of records the family's table gives
  std::vector<double> ids;  // in list order; empty for a waiting family
  bool waiting = false;     // no records written yet
  double from = 0, to = 0;  // a waiting family's id range
};

struct EffectIdList {
  std::vector<EffectFamily> families;
  std::vector<double> old;          // effect records outside the lists
  std::vector<double> oldTriggers;  // trigger records of the same time
};

// The list, or nothing with why on a line that is not of the form.
std::optional<EffectIdList> parseEffectIdList(const std::string& text, std::string& why);

}  // namespace datacheck
