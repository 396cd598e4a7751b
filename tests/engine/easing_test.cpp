/*
 * Compares easing curves with values worked out by hand, then checks properties that hold for each
 * listed curve. The curves are reached in two ways: by enumerator through ease(), and as the plain
 * functions of the tween namespace. The cases are tables of parameters, so a new curve needs a new
 * row rather than a new test.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/easing.hpp"

using engine::Ease;

struct EaseCase {
  Ease ease;
  float t, expected;
};

// GoogleTest finds this overload by the argument's type and uses it to describe a failing case.
// The curve is shown as its enumerator's number.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << int(c.ease) << " at " << c.t; }

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheCurve) {
  EXPECT_NEAR(engine::ease(GetParam().ease, GetParam().t), GetParam().expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Easing, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::QuadIn, 0.5f, 0.25f},
                      EaseCase{Ease::QuadOut, 0.5f, 0.75f}, EaseCase{Ease::QuadInOut, 0.25f, 0.125f},
                      EaseCase{Ease::QuadInOut, 0.75f, 0.875f}, EaseCase{Ease::CubicIn, 0.5f, 0.125f},
                      EaseCase{Ease::CubicOut, 0.5f, 0.875f}, EaseCase{Ease::CubicInOut, 0.25f, 0.0625f},
                      EaseCase{Ease::QuartIn, 0.5f, 0.0625f}, EaseCase{Ease::QuartOut, 0.5f, 0.9375f},
                      EaseCase{Ease::QuartInOut, 0.75f, 0.96875f}, EaseCase{Ease::QuintIn, 0.5f, 0.03125f},
                      EaseCase{Ease::QuintOut, 0.5f, 0.96875f}, EaseCase{Ease::QuintInOut, 0.25f, 0.015625f},
                      EaseCase{Ease::SineIn, 0.5f, 0.2928932f}, EaseCase{Ease::SineOut, 0.5f, 0.7071068f},
                      EaseCase{Ease::SineInOut, 0.25f, 0.1464466f}, EaseCase{Ease::SineInOut, 0.5f, 0.5f}));

// Every curve starts at 0, ends at 1, and its mirror plays it backwards.
class EaseCurves : public ::testing::TestWithParam<Ease> {};

// Played backwards, a curve has the value 1 - e(1 - t). For QuadIn at 0.4 that is 1 - 0.36 = 0.64,
// which is QuadOut at 0.4. An in-out curve gives itself back.
TEST_P(EaseCurves, EndAtZeroAndOneAndMirrorInTime) {
  Ease e = GetParam();
  EXPECT_NEAR(engine::ease(e, 0), 0, 1e-6);
  EXPECT_NEAR(engine::ease(e, 1), 1, 1e-6);
  for (float t : {0.1f, 0.4f, 0.7f})
    EXPECT_NEAR(engine::ease(engine::mirrored(e), t), 1 - engine::ease(e, 1 - t), 1e-5) << t;
}

// The enumerators are listed by hand, so a curve added to Ease is not covered until it is entered
// here too.
INSTANTIATE_TEST_SUITE_P(Easing, EaseCurves,
                         ::testing::Values(Ease::Linear, Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut, Ease::CubicIn,
                                           Ease::CubicOut, Ease::CubicInOut, Ease::QuartIn, Ease::QuartOut,
                                           Ease::QuartInOut, Ease::QuintIn, Ease::QuintOut, Ease::QuintInOut,
                                           Ease::SineIn, Ease::SineOut, Ease::SineInOut));

// Holds a plain function pointer, so these cases call the tween functions directly and do not
// depend on the enumeration. The name becomes part of the test's name and must be unique, made of
// letters, digits or underscores.
struct TweenCase {
  const char* name;
  float (*fn)(float);
  float t, expected;
};

class TweenFormulas : public ::testing::TestWithParam<TweenCase> {};

TEST_P(TweenFormulas, GiveTheirValues) { EXPECT_NEAR(GetParam().fn(GetParam().t), GetParam().expected, 1e-6); }

INSTANTIATE_TEST_SUITE_P(Easing, TweenFormulas,
                         ::testing::Values(TweenCase{"quadInStart", engine::tween::quadEaseIn, 0, 0},
                                           TweenCase{"quadIn", engine::tween::quadEaseIn, 0.3f, 0.09f},
                                           TweenCase{"quadOut", engine::tween::quadEaseOut, 0.3f, 0.51f},
                                           TweenCase{"quadOutEnd", engine::tween::quadEaseOut, 1, 1},
                                           // 2t^2 below the middle, 1 - 2(1 - t)^2 from there on.
                                           TweenCase{"quadInOutLow", engine::tween::quadEaseInOut, 0.2f, 0.08f},
                                           TweenCase{"quadInOutMiddle", engine::tween::quadEaseInOut, 0.5f, 0.5f},
                                           TweenCase{"quadInOutHigh", engine::tween::quadEaseInOut, 0.8f, 0.92f},
                                           TweenCase{"quadInOutEnd", engine::tween::quadEaseInOut, 1, 1},
                                           TweenCase{"quartOut", engine::tween::quartEaseOut, 0.5f, 0.9375f},
                                           TweenCase{"quartOutStart", engine::tween::quartEaseOut, 0, 0},
                                           TweenCase{"quintOut", engine::tween::quintEaseOut, 0.5f, 0.96875f},
                                           TweenCase{"quintOutEnd", engine::tween::quintEaseOut, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });
