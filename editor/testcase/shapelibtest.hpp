#pragma once
// The shape library's check: vectors, lines, triangles and polygons
// against their expected values.

#include <string>

#include "app/models/worldmap/navmesh/shapelib.hpp"

namespace testcase::ShapeLibTest {

void equal_vec(const std::string& name, const worldmap::Vector2f& actual, const worldmap::Vector2f& expected);
void equal_int(const std::string& name, double a, double b);
// Same vertices in the same cyclic order, from any starting vertex.
void equal_polygon(const std::string& name, const worldmap::Polygon& actual, const worldmap::Polygon& expected);

void test_vec_algorithm();
void test_line();
void test_triangle();
void test_polygon();
void test_all();

}  // namespace testcase::ShapeLibTest
