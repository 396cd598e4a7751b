// A talent's matched stacks: what each kind of answer counts under fight
// power's rule and the power comparison's, the cap and the stacks asked.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/models/soldier/talentmatch.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace {

using soldier::MatchStack;
using soldier::MatchTruth;
using soldier::talentMatches;

// A matcher answering the stack template's "answer" field.
core::Ref<core::Callable> answering() {
  // The level and star arguments are ignored and the field comes back unconverted, so
  // talentMatches sees exactly the value a case put in, including nothing.
  return core::function([](core::Args a) { return core::arg(a, 0).asTable().get("answer"); });
}
// The numbers are level 1 and star 0; answering() never reads them, so they only fill the stack.
MatchStack answer(core::Value v) { return {core::Value(core::Table::map({{core::Value("answer"), v}})), 1, 0}; }

TEST(TalentMatch, WhatEachAnswerCountsUnderEitherRule) {
  const struct {
    const char* what;
    core::Value answer;
    double onlyTrue;
    double anyTruthy;
  } cases[] = {
      {"true", core::Value(true), 1, 1},        {"false", core::Value(false), 0, 0},
      {"nothing", core::Value(), 0, 0},         {"a number adds itself", core::Value(2), 2, 2},
      {"zero", core::Value(0), 0, 0},           {"a text", core::Value("yes"), 0, 1},
      {"an empty text", core::Value(""), 0, 1}, {"a table", core::Value(core::Table::make()), 0, 1},
  };
  const core::Ref<core::Callable> match = answering();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One stack under a cap of 9 leaves each answer's own count visible, since the largest is 2. A
    // text, even an empty one, and a table separate the two rules: 0 under OnlyTrue, 1 under
    // AnyTruthy.
    const std::vector<MatchStack> stacks = {answer(c.answer)};
    EXPECT_EQ(talentMatches(match.get(), core::Value(9), 1, stacks, MatchTruth::OnlyTrue), c.onlyTrue);
    EXPECT_EQ(talentMatches(match.get(), core::Value(9), 1, stacks, MatchTruth::AnyTruthy), c.anyTruthy);
  }
}

TEST(TalentMatch, SummedOverTheStacksAndCapped) {
  const core::Ref<core::Callable> match = answering();
  // The answers add up as 1 + 2 + 2 = 5, the uncapped total the cases below are measured against.
  const std::vector<MatchStack> stacks = {answer(core::Value(true)), answer(core::Value(2)), answer(core::Value(2))};
  // A callable cap is given the talent level. Level 1 makes the cap 2, which cuts the total of 5;
  // level 7 makes it 8, so the full 5 comes through.
  const core::Value byLevel(core::function([](core::Args a) { return core::Value(core::arg(a, 0).numberOr(0) + 1); }));
  const struct {
    const char* what;
    core::Value cap;
    double level;
    std::optional<double> matches;
  } cases[] = {
      {"under the cap", core::Value(9), 1, 5},
      {"at a number cap", core::Value(3), 1, 3},
      {"at a cap of the talent level", byLevel, 1, 2},
      {"a higher talent level", byLevel, 7, 5},
      {"a cap that is no number", core::Value("many"), 1, 0},
      {"no cap", core::Value(), 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A cap of the wrong type counts as 0 matches, while a missing cap gives no result at all. The
    // optional keeps these two apart.
    EXPECT_EQ(talentMatches(match.get(), c.cap, c.level, stacks, MatchTruth::OnlyTrue), c.matches);
  }
  // A missing matcher gives no result even with stacks and a valid cap, whereas an empty stack
  // list is a real answer of 0.
  EXPECT_EQ(talentMatches(nullptr, core::Value(3), 1, stacks, MatchTruth::AnyTruthy), std::nullopt) << "no matcher";
  EXPECT_EQ(talentMatches(match.get(), core::Value(3), 1, {}, MatchTruth::AnyTruthy), 0) << "no stacks";
}

TEST(TalentMatch, EachStackIsAskedWithItsTemplateLevelAndStar) {
  std::vector<std::string> asked;
  const core::Ref<core::Callable> match = core::function([&asked](core::Args a) {
    // The -1 defaults would show up in the recorded text if a level or star were not passed as a
    // number.
    asked.push_back(std::string(core::arg(a, 0).asTable().get("name").asText()) + " " +
                    core::formatNumber(core::arg(a, 1).numberOr(-1)) + " " +
                    core::formatNumber(core::arg(a, 2).numberOr(-1)));
    // Answering false keeps the total at 0, below the cap of 3, so reaching the cap cannot be a
    // reason to leave out the second stack.
    return core::Value(false);
  });
  const auto named = [](const char* n) {
    return core::Value(core::Table::map({{core::Value("name"), core::Value(n)}}));
  };
  talentMatches(match.get(), core::Value(3), 1, {{named("a"), 3, 2}, {named("b"), 5, 0}}, MatchTruth::OnlyTrue);
  EXPECT_EQ(asked, (std::vector<std::string>{"a 3 2", "b 5 0"}));
}

}  // namespace
