#pragma once
// The hex grid library's check: every result against its expected value.

#include <string>
#include <vector>

#include "app/models/combat/hexlib.hpp"

namespace testcase::HexLibTest {

void equal_hex(const std::string& name, const combat::Hex& a, const combat::Hex& b);
void equal_offsetcoord(const std::string& name, const combat::OffsetCoord& a, const combat::OffsetCoord& b);
void equal_int(const std::string& name, double a, double b);
void equal_hex_array(const std::string& name, const std::vector<combat::Hex>& a, const std::vector<combat::Hex>& b);

void test_hex_arithmetic();
void test_hex_direction();
void test_hex_neighbor();
void test_hex_diagonal();
void test_hex_distance();
void test_hex_round();
void test_hex_linedraw();
void test_layout();
void test_conversion_roundtrip();
void test_offset_from_cube();
void test_offset_to_cube();
// Every check in order, then the line "hex hash:0x…" on the console.
void test_all();

}  // namespace testcase::HexLibTest
