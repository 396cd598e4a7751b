/*
 * Pins the hex grid maths to worked values and round trips, with no fixture or shared state
 * between the tests. Rounding is checked before line drawing and first-step directions, because
 * those results turn on how halves and ties are rounded. Conversions to offset and pixel
 * coordinates are checked by going there and back, plus a few fixed values. The hash test fixes
 * the grid size at which two cells first share a value.
 */
#include "app/models/combat/hexlib.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace combat {

// Readable failures.
inline void PrintTo(const Hex& h, std::ostream* os) { *os << "(" << h.q << ", " << h.r << ", " << h.s << ")"; }

namespace {

using namespace HexLib;

TEST(HexLibSteps, DistancesNeighboursAndDirections) {
  EXPECT_EQ(hex_distance(Hex(3, -7, 4), Hex(0, 0, 0)), 7);
  // Directions count from 1, so neighbour 3 adds hex_direction(3), which is (0, -1, 1).
  EXPECT_EQ(hex_neighbor(Hex(1, -2, 1), 3), Hex(1, -3, 2));
  EXPECT_EQ(hex_diagonal_neighbor(Hex(1, -2, 1), 4), Hex(-1, -1, 2));
  EXPECT_EQ(hex_direction(3), Hex(0, -1, 1));
  EXPECT_EQ(Hex(2, 3).s, -5);
  // A given s is stored as it is, even when q + r + s is not 0; only the two-argument form derives
  // it as -q - r.
  EXPECT_EQ(Hex(2, 3, 7).s, 7);
}

TEST(HexLibRound, HalvesGoUpAndTiesFallToLaterBranches) {
  // Rounding halves up gives (0, 1, 0), whose sum is 1. q and r are both off by 0.5, and the tie
  // must recompute r, not q, or the result would be (-1, 1, 0).
  EXPECT_EQ(hex_round(Hex(-0.5, 0.5, 0)), Hex(0, 0, 0));
  EXPECT_EQ(hex_round(hex_lerp(Hex(0, 0, 0), Hex(10, -20, 10), 0.5)), Hex(5, -10, 5));
  EXPECT_EQ(hex_round(hex_lerp(Hex(0, 0, 0), Hex(1, -1, 0), 0.499)), Hex(0, 0, 0));
  EXPECT_EQ(hex_round(hex_lerp(Hex(0, 0, 0), Hex(1, -1, 0), 0.501)), Hex(1, -1, 0));
}

TEST(HexLibLine, DrawsWithoutNudge) {
  // A distance of 5 gives six cells, both ends included. The third step is (0.6, -3, 2.4) and
  // rounds to (1, -3, 2).
  EXPECT_EQ(hex_linedraw(Hex(0, 0, 0), Hex(1, -5, 4)), (std::vector<Hex>{Hex(0, 0, 0), Hex(0, -1, 1), Hex(0, -2, 2),
                                                                         Hex(1, -3, 2), Hex(1, -4, 3), Hex(1, -5, 4)}));
  EXPECT_EQ(hex_linedraw(Hex(2, -1, -1), Hex(2, -1, -1)), std::vector<Hex>{Hex(2, -1, -1)});
}

TEST(HexLibDirection, FirstStepTowardsTarget) {
  const Hex o(0, 0, 0);
  EXPECT_EQ(get_direction(o, o), 0);
  EXPECT_EQ(get_direction(o, Hex(-2, 1, 1)), 5);
  EXPECT_EQ(get_direction(o, Hex(1, 1, -2)), 1);
  EXPECT_EQ(get_direction(o, Hex(2, -1, -1)), 1);
  EXPECT_EQ(get_direction(o, Hex(3, -2, -1)), 2);
  // Exact diagonals, at several multiples.
  const int expected[6] = {1, 2, 3, 5, 6, 1};
  // A diagonal lies evenly between two neighbours, so the tie decides the answer, and it must not
  // change with distance. Diagonals 1 and 6 both give 1, and 4 is never the answer.
  for (int d = 1; d <= 6; ++d)
    for (int k = 1; k <= 5; ++k)
      EXPECT_EQ(get_direction(o, hex_scale(hex_diagonal_neighbor(o, d), k)), expected[d - 1]) << d << " x" << k;
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(get_direction(Hex(4, -1, -3), hex_neighbor(Hex(4, -1, -3), n)), n);
}

TEST(HexLibOffset, RoundTripsAndWorkedValues) {
  EXPECT_EQ(qoffset_from_cube(EVEN, Hex(1, 2, -3)), (OffsetCoord{1, 3}));
  EXPECT_EQ(qoffset_from_cube(ODD, Hex(1, 2, -3)), (OffsetCoord{1, 2}));
  EXPECT_EQ(roffset_to_cube(EVEN, {0, 0}), Hex(0, 0, 0));
  EXPECT_EQ(roffset_to_cube(EVEN, {3, 1}), Hex(2, 1, -3));
  EXPECT_EQ(roffset_to_cube(EVEN, {3, 2}), Hex(2, 2, -4));
  EXPECT_EQ(roffset_to_cube(EVEN, {3, 3}), Hex(1, 3, -4));
  // Negative rows and columns are included because halving and parity behave differently below
  // zero.
  for (int kind : {EVEN, ODD})
    for (int a = -5; a <= 5; ++a)
      for (int b = -5; b <= 5; ++b) {
        const OffsetCoord o{a, b};
        EXPECT_EQ(roffset_from_cube(kind, roffset_to_cube(kind, o)), o);
        EXPECT_EQ(qoffset_from_cube(kind, qoffset_to_cube(kind, o)), o);
      }
}

TEST(HexLibPixel, RoundTripsAndSpacing) {
  for (const Orientation* o : {&layout_pointy, &layout_flat}) {
    const Layout layout{*o, {10, 15}, {35, 71}};
    for (const Hex& h : {Hex(3, 4, -7), Hex(-2, 5, -3), Hex(0, 0, 0)})
      EXPECT_EQ(pixel_to_hex(layout, hex_to_pixel(layout, h)), h);
  }
  const Layout pointy{layout_pointy, {55, 41}, {0, 0}};
  // Both centres lie at the same height, so only the x size of 55 enters.
  EXPECT_DOUBLE_EQ(point_distance(hex_to_pixel(pointy, Hex(0, 0)), hex_to_pixel(pointy, Hex(1, 0))),
                   std::sqrt(3.0) * 55);
  EXPECT_EQ(hex_to_pixel(pointy, Hex(0, 2)).y, 1.5 * 2 * 41);
  EXPECT_EQ(point_length({3, 4}), 5);
}

TEST(HexLibCorners, StartAboveTheCentre) {
  const Layout layout{layout_pointy, {10, 10}, {0, 0}};
  const auto corners = polygon_corners(layout, Hex(0, 0, 0));
  ASSERT_EQ(corners.size(), 6u);
  const double angles[6] = {90, 150, 210, 270, 330, 30};
  for (int i = 0; i < 6; ++i) {
    const double a = angles[i] * M_PI / 180;
    EXPECT_NEAR(corners[static_cast<std::size_t>(i)].x, 10 * std::cos(a), 1e-9) << i;
    EXPECT_NEAR(corners[static_cast<std::size_t>(i)].y, 10 * std::sin(a), 1e-9) << i;
  }
}

TEST(HexLibHash, IgnoresSAndSeparatesBattleSizedGrids) {
  EXPECT_EQ(static_cast<std::uint32_t>(HexHash(Hex(0, 0, 0))), 0x9E3779B9u);
  EXPECT_EQ(HexHash(Hex(0, 0, 5)), HexHash(Hex(0, 0, 0)));
  EXPECT_NE(HexHash(Hex(-1, 0)), HexHash(Hex(1, 0)));
  auto distinct = [](int n) {
    std::set<std::int32_t> seen;
    for (int row = 0; row < n; ++row)
      for (int col = 0; col < n; ++col) seen.insert(HexHash(roffset_to_cube(EVEN, {col, row})));
    return seen.size() == static_cast<std::size_t>(n * n);
  };
  EXPECT_TRUE(distinct(36));
  // 37 x 37 cells already collide, so the hash cannot stand for a cell's identity on larger grids.
  EXPECT_FALSE(distinct(37));
}

}  // namespace
}  // namespace combat
