/*
 * Runs fixed inputs through the hex grid functions and compares the results with expected values.
 * The equal_ helpers do the comparing: a match is silent, a mismatch passes the check's name to
 * complain. The tests share no state and return no verdict, so a failure shows only through
 * complain. test_all runs them in turn and ends with one hash printed to the console.
 */
#include "editor/testcase/hexlibtest.hpp"

#include <cstdint>
#include <cstdio>

#include "core/format.hpp"
#include "core/log.hpp"
#include "editor/testcase/checkreport.hpp"

namespace testcase::HexLibTest {

using combat::Hex;
using combat::OffsetCoord;
namespace H = combat::HexLib;

namespace {

std::string hexText(const char* which, const Hex& h) {
  return std::string("Hex ") + which + " (" + core::formatNumber(h.q) + ", " + core::formatNumber(h.r) + ", " +
         core::formatNumber(h.s) + ")";
}

// The hex a + b + c of three weighted hexes, coordinate by coordinate.
Hex mix(double wa, const Hex& a, double wb, const Hex& b, double wc, const Hex& c) {
  // The weights are not normalised. The callers' weights add up to 1, which makes the result a
  // point between the three hexes.
  return Hex(wa * a.q + wb * b.q + wc * c.q, wa * a.r + wb * b.r + wc * c.r, wa * a.s + wb * b.s + wc * c.s);
}

}  // namespace

// Compares exactly, with no tolerance, so fractional results have to go through hex_round first.
// Both hexes are printed before complain, which may raise.
void equal_hex(const std::string& name, const Hex& a, const Hex& b) {
  if (a.q == b.q && a.r == b.r && a.s == b.s) return;
  core::printInfo("%s", hexText("A", a).c_str());
  core::printInfo("%s", hexText("B", b).c_str());
  complain(name);
}

void equal_offsetcoord(const std::string& name, const OffsetCoord& a, const OffsetCoord& b) {
  if (a.col != b.col || a.row != b.row) complain(name);
}

void equal_int(const std::string& name, double a, double b) {
  if (a != b) complain(name);
}

void equal_hex_array(const std::string& name, const std::vector<Hex>& a, const std::vector<Hex>& b) {
  equal_int(name, static_cast<double>(a.size()), static_cast<double>(b.size()));
  // Stops at the shorter list, so after a size mismatch that did not raise neither list is read
  // past its end.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) equal_hex(name, a[i], b[i]);
}

void test_hex_arithmetic() {
  equal_hex("hex_add", Hex(4, -10, 6), H::hex_add(Hex(1, -3, 2), Hex(3, -7, 4)));
  equal_hex("hex_subtract", Hex(-2, 4, -2), H::hex_subtract(Hex(1, -3, 2), Hex(3, -7, 4)));
}

void test_hex_direction() { equal_hex("hex_direction", Hex(0, -1, 1), H::hex_direction(3)); }

// Adds the step of direction 3, (0, -1, 1), to (1, -2, 1).
void test_hex_neighbor() { equal_hex("hex_neighbor", Hex(1, -3, 2), H::hex_neighbor(Hex(1, -2, 1), 3)); }

// Diagonal 4 is the step (-2, 1, 1): (1, -2, 1) becomes (-1, -1, 2).
void test_hex_diagonal() { equal_hex("hex_diagonal", Hex(-1, -1, 2), H::hex_diagonal_neighbor(Hex(1, -2, 1), 4)); }

// Half the sum of the absolute differences: (3 + 7 + 4) / 2 = 7.
void test_hex_distance() { equal_int("hex_distance", 7, H::hex_distance(Hex(3, -7, 4), Hex(0, 0, 0))); }

void test_hex_round() {
  const Hex a(0, 0, 0), b(1, -1, 0), c(0, -1, 1);
  equal_hex("hex_round 1", Hex(5, -10, 5), H::hex_round(H::hex_lerp(Hex(0, 0, 0), Hex(10, -20, 10), 0.5)));
  // 0.499 and 0.501 lie just either side of the midpoint between a and b, so the result must
  // switch from one to the other.
  equal_hex("hex_round 2", a, H::hex_round(H::hex_lerp(a, b, 0.499)));
  equal_hex("hex_round 3", b, H::hex_round(H::hex_lerp(a, b, 0.501)));
  // The mix is (0.3, -0.6, 0.3). Rounding each coordinate alone gives (0, -1, 0), which does not
  // add up to 0; r moved furthest, by 0.4, so it is recomputed as 0, giving a. In the next check
  // (0.3, -0.7, 0.4) has s furthest off, so s becomes 1, giving c.
  equal_hex("hex_round 4", a, H::hex_round(mix(0.4, a, 0.3, b, 0.3, c)));
  equal_hex("hex_round 5", c, H::hex_round(mix(0.3, a, 0.3, b, 0.4, c)));
}

void test_hex_linedraw() {
  // The ends are 5 steps apart and both are included, hence six hexes.
  equal_hex_array("hex_linedraw",
                  {Hex(0, 0, 0), Hex(0, -1, 1), Hex(0, -2, 2), Hex(1, -3, 2), Hex(1, -4, 3), Hex(1, -5, 4)},
                  H::hex_linedraw(Hex(0, 0, 0), Hex(1, -5, 4)));
}

void test_layout() {
  const Hex h(3, 4, -7);
  for (const combat::Orientation* o : {&H::layout_flat, &H::layout_pointy}) {
    const combat::Layout layout{*o, {10, 15}, {35, 71}};
    // The way back from pixels can leave small fractions, which hex_round removes before the exact
    // comparison.
    equal_hex("layout", h, H::hex_round(H::pixel_to_hex(layout, H::hex_to_pixel(layout, h))));
  }
}

void test_conversion_roundtrip() {
  const Hex a(3, 4, -7);
  const OffsetCoord b{1, -3};
  struct Kind {
    const char* name;
    bool q;
    int kind;
  } kinds[] = {{"conversion_roundtrip even-q", true, H::EVEN},
               {"conversion_roundtrip odd-q", true, H::ODD},
               {"conversion_roundtrip even-r", false, H::EVEN},
               {"conversion_roundtrip odd-r", false, H::ODD}};
  // Each kind is tried in both directions, hex to offset and back and offset to hex and back.
  for (const Kind& k : kinds) {
    if (k.q) {
      equal_hex(k.name, a, H::qoffset_to_cube(k.kind, H::qoffset_from_cube(k.kind, a)));
      equal_offsetcoord(k.name, b, H::qoffset_from_cube(k.kind, H::qoffset_to_cube(k.kind, b)));
    } else {
      equal_hex(k.name, a, H::roffset_to_cube(k.kind, H::roffset_from_cube(k.kind, a)));
      equal_offsetcoord(k.name, b, H::roffset_from_cube(k.kind, H::roffset_to_cube(k.kind, b)));
    }
  }
}

void test_offset_from_cube() {
  // Column 1 is odd, so the two layouts shift it differently: the same hex is in row 3 for even-q
  // and row 2 for odd-q.
  equal_offsetcoord("offset_from_cube even-q", OffsetCoord{1, 3}, H::qoffset_from_cube(H::EVEN, Hex(1, 2, -3)));
  equal_offsetcoord("offset_from_cube odd-q", OffsetCoord{1, 2}, H::qoffset_from_cube(H::ODD, Hex(1, 2, -3)));
}

void test_offset_to_cube() {
  equal_hex("offset_to_cube even-", Hex(1, 2, -3), H::qoffset_to_cube(H::EVEN, OffsetCoord{1, 3}));
  equal_hex("offset_to_cube odd-q", Hex(1, 2, -3), H::qoffset_to_cube(H::ODD, OffsetCoord{1, 2}));
}

void test_all() {
  test_hex_arithmetic();
  test_hex_direction();
  test_hex_neighbor();
  test_hex_diagonal();
  test_hex_distance();
  test_hex_round();
  test_hex_linedraw();
  test_layout();
  test_conversion_roundtrip();
  test_offset_from_cube();
  test_offset_to_cube();
  // %X takes an unsigned value, hence the cast. 04 is only a minimum width, so a longer hash is
  // printed whole.
  std::printf("hex hash:0x%04X\n", static_cast<std::uint32_t>(H::HexHash(Hex(1, 2, -3))));
  std::fflush(stdout);
}

}  // namespace testcase::HexLibTest
