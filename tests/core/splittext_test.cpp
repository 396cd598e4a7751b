/*
 * Runs core::splitText over a table of texts and separator sets and compares the pieces in order,
 * with the text itself as the failure label.
 */
#include "core/splittext.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
  const char* text;
  const char* separators;
  std::vector<std::string> pieces;
};

// Text made only of separators gives no pieces, as empty text does, while an empty separator set
// leaves the text whole.
TEST(SplitText, KeepsOnlyTheNonEmptyRunsBetweenSeparators) {
  const SplitCase cases[] = {
      {"2018-01-25", "-", {"2018", "01", "25"}},
      {"-2018-01-25", "-", {"2018", "01", "25"}},    // leading
      {"2018-01-25--", "-", {"2018", "01", "25"}},   // trailing
      {"2018--01---25", "-", {"2018", "01", "25"}},  // repeated
      {"a b\tc", " \t", {"a", "b", "c"}},            // any of the set
      {"2018-01-25  00:00:00", " ", {"2018-01-25", "00:00:00"}},
      {"", "-", {}},
      {"---", "-", {}},
      {"abc", "", {"abc"}},
      {"abc", "-", {"abc"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(core::splitText(c.text, c.separators), c.pieces) << '"' << c.text << '"';
}

}  // namespace
