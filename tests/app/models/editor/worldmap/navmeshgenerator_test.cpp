// The navigation meshes of tile maps: the mesh numbering and links, the
// files a run leaves, and the sample world map's mesh invariants.

#include "app/models/editor/worldmap/navmeshgenerator.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/models/editor/worldmap/registration.hpp"
#include "core/error.hpp"
#include "core/json.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using core::Value;
using editor::worldmap::NavMeshGenerator;
using editortest::readAll;
using editortest::writeFile;

// Runs the navigation mesh generator over tile maps and checks both its pure helpers and the files
// it writes. The helper test builds triangles by hand and calls meshOf, meshJson and isTileMapFile
// directly. The fixture tests point the generator at a map folder, run it, then load the written
// JSON with read() and pass the result to expectSound(), which holds geometry and link rules that
// don't depend on a particular triangulation. Vertex and triangle numbers start at 1 in the files,
// while the corner positions inside a link start at 0.
const std::string kMaps = std::string(GAME_FIXTURES_DIR) + "/editor/navmesh/";

struct Mesh {
  std::vector<std::pair<double, double>> vertices;
  std::vector<std::vector<int>> triangles, links;
};

// The JSON back, an empty array written "{}" read as empty.
Mesh read(const std::string& path) {
  // The root is an outer array of three lists: vertices at 1, triangles at 2, links at 3. Each
  // list is walked from key 1 until a key is absent, so an empty table gives an empty vector.
  Mesh m;
  core::Decoded<core::Document> doc = core::readJson(readAll(path), path);
  // EXPECT and a plain return, because ASSERT cannot be used in a function that returns a value.
  // The caller then gets an empty mesh, and expectSound() accepts an empty mesh, so this line is
  // what reports an unreadable file.
  EXPECT_TRUE(doc.ok()) << path;
  if (!doc.ok()) return m;
  const core::Table& root = doc.value().root.asTable();
  auto list = [&](double i) -> const core::Table& { return root.get(i).asTable(); };
  for (double i = 1; list(1).has(i); ++i)
    m.vertices.emplace_back(list(1).get(i).asTable().get("x").asNumber(), list(1).get(i).asTable().get("y").asNumber());
  for (auto [at, into] : {std::pair{2.0, &m.triangles}, std::pair{3.0, &m.links}})
    for (double i = 1; list(at).has(i); ++i) {
      std::vector<int> row;
      for (double j = 1; list(at).get(i).asTable().has(j); ++j)
        row.push_back(static_cast<int>(list(at).get(i).asTable().get(j).asNumber()));
      into->push_back(row);
    }
  return m;
}

// Every triangle clockwise (y up), every vertex used, every link once with
// the lower triangle first and the two triangles sharing exactly an edge.
void expectSound(const Mesh& m) {
  std::set<int> used;
  for (const auto& t : m.triangles) {
    // ASSERT leaves only this helper, not the test that called it; the caller's later checks still
    // run.
    ASSERT_EQ(t.size(), 3u);
    const auto& a = m.vertices.at(t[0] - 1);
    const auto& b = m.vertices.at(t[1] - 1);
    const auto& c = m.vertices.at(t[2] - 1);
    // Twice the signed area, negative for clockwise corners when y points up. For (0,0), (0,1),
    // (1,0) it is 0*0 - 1*1 = -1. A triangle with its corners on one line gives 0 and fails too.
    const double area = (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
    EXPECT_LT(area, 0) << "clockwise";
    used.insert(t.begin(), t.end());
  }
  EXPECT_EQ(used.size(), m.vertices.size()) << "every vertex used";
  std::set<std::pair<int, int>> seen;
  for (const auto& l : m.links) {
    ASSERT_EQ(l.size(), 4u);
    // With the lower triangle first, a pair has one spelling, so the set below also catches a link
    // that was written from both sides.
    EXPECT_LT(l[0], l[1]);
    EXPECT_TRUE(seen.insert({l[0], l[1]}).second) << "listed once";
    const auto& ta = m.triangles.at(l[0] - 1);
    const auto& tb = m.triangles.at(l[1] - 1);
    // l[2] and l[3] are positions 0 to 2 within a triangle, not vertex numbers. The corner each
    // one picks must be missing from the other triangle.
    EXPECT_EQ(std::count(tb.begin(), tb.end(), ta[l[2]]), 0) << "ea names a's vertex off the edge";
    EXPECT_EQ(std::count(ta.begin(), ta.end(), tb[l[3]]), 0) << "eb names b's vertex off the edge";
  }
}

class NavMeshes : public editortest::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    app::setSetting("WORKING_PATH", Value(work));
    editor::worldmap::registerWorldmapEditorModels();
  }
  // Tests set mapFolder through one call and run through the next, so this must hand back the same
  // manager each time.
  NavMeshGenerator& generator() { return *theApp().manager<NavMeshGenerator>(); }
  // Must stay declared before out, which is built from it; members are initialised in declaration
  // order.
  std::string work = testsupport::tempDir() + "/work/";
  std::string out = work + "export/res/worldmap/navmesh/";
};

TEST(NavMeshNumbers, VerticesLinksAndTheFileForm) {
  using worldmap::Triangle;
  // Two triangles on one edge, a third meeting them at one corner only.
  const std::vector<Triangle> triangles{Triangle{{{{0, 0}, {0, 1}, {1, 0}}}}, Triangle{{{{1, 0}, {0, 1}, {1, 1}}}},
                                        Triangle{{{{1, 1}, {1, 2}, {2, 1}}}}};
  const editor::worldmap::NavMesh mesh = editor::worldmap::meshOf(triangles);
  EXPECT_EQ(mesh.vertices.size(), 6u);
  // Corners take numbers as they first appear: the first triangle gets 1, 2, 3. The second starts
  // at (1,0), already 3, then (0,1), already 2, and adds (1,1) as 4.
  EXPECT_EQ(mesh.triangles[1], (std::array<int, 3>{3, 2, 4}));
  ASSERT_EQ(mesh.links.size(), 1u) << "a shared corner is no link";
  // Triangles 1 and 2 share the edge between vertices 2 and 3. Off that edge lie position 0 of the
  // first, (0,0), and position 2 of the second, (1,1).
  EXPECT_EQ(mesh.links[0], (std::array<int, 4>{1, 2, 0, 2}));
  EXPECT_EQ(editor::worldmap::meshJson({}), "[{},{},{}]");
  editor::worldmap::NavMesh odd;
  odd.vertices.push_back({100.3, 1.0 / 3});
  // Numbers are written with up to 14 significant digits: a third gets fourteen 3s, while 100.3
  // stays short.
  EXPECT_EQ(editor::worldmap::meshJson(odd), "[[{\"x\":100.3,\"y\":0.33333333333333}],{},{}]");
  for (auto [name, map] : {std::pair{"12.tmx", true},
                           {"a.b.tmx", true},
                           {"x.tmx~", false},
                           {"tmx", false},
                           {"notes.txt", false},
                           {"a.tmx.bak", false}})
    EXPECT_EQ(editor::worldmap::isTileMapFile(name), map) << name;
}

TEST_F(NavMeshes, ARunLeavesExactlyOneMeshPerMap) {
  // A leftover from an earlier run; the exact file set below holds only if the run removes it.
  writeFile(out + "stale.json", "[]");
  generator().mapFolder = kMaps;
  generator().GenerateNavMesh();
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(out)) files.insert(e.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"empty.json", "hole.json"}));
  EXPECT_FALSE(testsupport::loggedInfo("Generate notes.txt nav mesh")) << "another extension is skipped quietly";
  EXPECT_TRUE(testsupport::loggedInfo("Generate hole.tmx nav mesh"));

  const Mesh empty = read(out + "empty.json");
  EXPECT_EQ(empty.vertices.size(), 4u) << "the corners";
  EXPECT_EQ(empty.triangles.size(), 2u);
  EXPECT_EQ(empty.links.size(), 1u);
  expectSound(empty);
  const Mesh hole = read(out + "hole.json");
  EXPECT_EQ(hole.vertices.size(), 8u);
  // Eight vertices, four for the border and four for the hole, need 8 + 2 - 2 = 8 triangles,
  // however the area is cut.
  EXPECT_EQ(hole.triangles.size(), 8u);
  expectSound(hole);
  EXPECT_NE(readAll(out + "hole.json").find("\"x\":40.5"), std::string::npos) << "the file's numbers";
}

TEST_F(NavMeshes, AMapWithoutItsGroupStopsTheRunAndEarlierMeshesStay) {
  generator().mapFolder = kMaps + "stop/";
  try {
    generator().GenerateNavMesh();
    FAIL() << "generated";
  } catch (const core::ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("b.tmx"), std::string::npos) << e.what();
  }
  // The run wrote a's mesh before it reached b, and the error doesn't take it back.
  EXPECT_TRUE(fs::exists(out + "a.json"));
  EXPECT_FALSE(fs::exists(out + "b.json"));
}

TEST_F(NavMeshes, TheSampleWorldMapMeshesItsOverlappingObstaclesAsOneHole) {
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, std::string(GAME_SOURCE_DIR) + "/res/"});
  // mapFolder is left at its default here, so the run finds the sample map through the search
  // paths set above.
  generator().GenerateNavMesh();
  const Mesh mesh = read(out + "1.json");
  expectSound(mesh);
  EXPECT_EQ(mesh.vertices.size(), 4u + 8u) << "the border and one outline of the two polygons";
  EXPECT_NE(readAll(out + "1.json").find("1000.3"), std::string::npos);
  EXPECT_EQ(readAll(out + "1.json").find("1000.30000"), std::string::npos) << "no float rounding";
}

}  // namespace
