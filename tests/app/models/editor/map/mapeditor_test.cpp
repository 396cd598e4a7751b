// The battle-map editor over a temporary work folder: ids, selection and
// obstacles with their notices, the master file and the export.

#include "app/models/editor/map/mapeditor.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/controls/common/notifydefine.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/models/editor/map/registration.hpp"
#include "app/models/editor/map/serialize.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/script/script.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using core::Table;
using core::Value;
using editor::map::MapEditor;
using editortest::readAll;
using editortest::writeFile;

// Drives the map editor and checks what changes in three places: the records in memory, the
// notices sent and the files on disk. A test that needs a master file writes it first and then
// calls maps(), so that the editor loads it. Listeners set up by the fixture turn each of the four
// map notices into a line of text in notices, and hexText renders the tiles they carry. Tests
// clear that vector between steps to see what one group of calls sends. Records are looked up both
// in list order and by id, and the two views have to agree.
Value hex(double q, double r, double s) { return Value(Table::map({{"q", q}, {"r", r}, {"s", s}})); }

// Anything that is not a table gives "nil", so a first tile selection can be written as "tile nil
// 1,0,-1": no tile before, then q, r and s of the new one.
std::string hexText(const Value& h) {
  if (!h.isTable()) return "nil";
  return core::toDisplayText(h.asTable().get("q")) + "," + core::toDisplayText(h.asTable().get("r")) + "," +
         core::toDisplayText(h.asTable().get("s"));
}

// Walks positions 1, 2 and so on and stops at the first hole, so the result keeps the list's order
// and an entry behind a gap would not show.
std::vector<double> ids(const Table& list) {
  std::vector<double> out;
  for (double i = 1; list.has(i); ++i) out.push_back(list.get(i).asTable().get("id").asNumber());
  return out;
}

class MapEditorTest : public editortest::EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    // The path is set before the models are registered and before a test first asks for the
    // editor, so everything it reads and writes lies below this test's folder.
    app::setSetting("WORKING_PATH", Value(work));
    editor::map::registerMapModels();
    const std::pair<int, const char*> tags[] = {{app::NOTIFY_TAG::EDITOR_MAPLIST_UPDATE, "list"},
                                                {app::NOTIFY_TAG::EDITOR_MAPSELECT_UPDATE, "select"},
                                                {app::NOTIFY_TAG::EDITOR_MAPTILE_SELECT_CHANGE, "tile"},
                                                {app::NOTIFY_TAG::EDITOR_MAPDATA_UPDATE, "data"}};
    // Each listener holds its name as a string of its own, since the loop variable is gone when a
    // notice arrives.
    for (const auto& [tag, name] : tags)
      app::NotifyDispatch::AddNotifyListener(Value(tag), core::function([this, n = std::string(name)](core::Args) {
                                               std::string line = n;
                                               // The parameters are fetched from the dispatcher
                                               // during delivery. A nil parameter still adds a
                                               // word, while a notice without parameters leaves the
                                               // bare name, such as "list".
                                               for (const Value& v : app::NotifyDispatch::curNotifyParam())
                                                 line += " " + hexText(v);
                                               notices.push_back(line);
                                             }));
  }
  MapEditor& maps() { return *theApp().manager<MapEditor>(); }
  void master(const std::string& text) { writeFile(work + "EditorConfig/map/config", text); }

  std::string work = testsupport::tempDir() + "/work/";
  // Built from work, so it has to be declared after it: members are initialised in declaration
  // order.
  std::string exported = work + "export/res/config/combatmap/";
  std::vector<std::string> notices;
};

TEST_F(MapEditorTest, AWorkFolderWithoutAMasterFileStartsOneEmpty) {
  MapEditor& m = maps();
  // Asking for the editor is enough to create the file; no Save has run yet.
  EXPECT_EQ(readAll(work + "EditorConfig/map/config"), "{}");
  EXPECT_TRUE(m.m_tMapConfigs->empty());
  m.AddMap();
  EXPECT_EQ(ids(*m.m_tMapConfigs), (std::vector<double>{1}));
  const Table& r = m.m_tMapConfigs->get(1.0).asTable();
  EXPECT_EQ(r.get("cols").asNumber(), 9);
  EXPECT_EQ(r.get("rows").asNumber(), 5);
  EXPECT_EQ(r.get("hexsize").asTable().get("x").asNumber(), 104);
  EXPECT_EQ(r.get("centeroffset").asTable().get("y").asNumber(), -60);
  EXPECT_FALSE(r.has("bgimage"));
  EXPECT_EQ(notices, (std::vector<std::string>{"list"}));
}

TEST_F(MapEditorTest, IdsNeverFallAndChangesFollowTheirRules) {
  master("{{id = 1001, bgm = \"war\"}, {id = 1005}}");
  MapEditor& m = maps();
  // The next id is one above the highest loaded: 1001 and 1005 give 1006.
  EXPECT_EQ(m.nextId(), 1006);
  m.DelMap(1005);
  m.AddMap();
  EXPECT_EQ(ids(*m.m_tMapConfigs), (std::vector<double>{1001, 1006})) << "1005 is not given again";
  m.DelMap(0);
  m.DelMap(4242);
  // The three lines come from DelMap(1005), AddMap() and DelMap(4242).
  EXPECT_EQ(notices, (std::vector<std::string>{"list", "list", "list"})) << "0 ignored; a missing id still notifies";
  notices.clear();
  struct Case {
    double from, to;
    bool answer;
    double next;
  } cases[] = {
      {1001, 1001, false, 1007},  // taken, itself included
      {1001, 1006, false, 1007},
      {1001, 2000, true, 2001},
      {2000, 50, true, 2001},  // below the next id: it stays
  };
  // The cases run in order on one editor and build on each other. Moving 1001 to 2000 lifts the
  // next id to 2001; moving 2000 down to 50 then leaves it at 2001. A refused change leaves it at
  // 1007.
  for (const Case& c : cases) {
    EXPECT_EQ(m.ChangeID(c.from, c.to), c.answer) << c.from << " -> " << c.to;
    EXPECT_EQ(m.nextId(), c.next) << c.from << " -> " << c.to;
  }
  EXPECT_EQ(ids(*m.m_tMapConfigs), (std::vector<double>{50, 1006}));
  // The by-id table must follow the change too: the new key is there and the first one is gone.
  EXPECT_TRUE(m.m_tMapConfigsByID->has(50.0));
  EXPECT_FALSE(m.m_tMapConfigsByID->has(1001.0));
  EXPECT_TRUE(notices.empty()) << "no notice for an id change";
}

TEST_F(MapEditorTest, SelectionAndObstaclesNotifyOnlyOnAChange) {
  MapEditor& m = maps();
  m.AddMap();
  notices.clear();
  m.AddObstacle(hex(1, 0, -1));
  EXPECT_TRUE(notices.empty()) << "no map selected";
  m.ChangeSelMap(Value(1));
  m.ChangeSelMap(Value(1));
  m.ChangeSelTile(hex(1, 0, -1));
  // For the selection q and r alone identify a tile, so the differing s sends nothing.
  // FindObstacle, further down, compares s as well.
  m.ChangeSelTile(hex(1, 0, 9));  // the same q and r
  m.ChangeSelTile(hex(2, -1, -1));
  m.AddObstacle(hex(1, 0, -1));
  m.AddObstacle(hex(1, 0, -1));
  m.DelObstacle(hex(3, 3, -6));
  m.ChangeSelMap(Value(2));
  // Selecting a map also resets the tile, hence "tile nil nil" after the first "select" and the
  // loss of 2,-1,-1 after the last. The repeated map, the tile with s 9, the second AddObstacle
  // and the DelObstacle on an empty tile add no line. Map 2 has no record, yet selecting it still
  // notifies.
  EXPECT_EQ(notices, (std::vector<std::string>{"select", "tile nil nil", "tile nil 1,0,-1", "tile 1,0,-1 2,-1,-1",
                                               "data", "select", "tile 2,-1,-1 nil"}));
  // This value refers to the live record, not to a snapshot, so the last check sees the obstacle
  // gone through it.
  const Value record = m.m_tMapConfigsByID->get(1.0);
  const Value o = MapEditor::FindObstacle(record, hex(1, 0, -1));
  ASSERT_TRUE(o.isTable());
  EXPECT_EQ(o.asTable().get("cost").asNumber(), -1);
  EXPECT_EQ(o.asTable().get("flycost").asNumber(), 10);
  EXPECT_EQ(o.asTable().get("speedscale").asNumber(), 0);
  EXPECT_EQ(o.asTable().get("flyspeedscale").asNumber(), 1);
  EXPECT_EQ(o.asTable().get("icon").asNumber(), 1001);
  EXPECT_TRUE(MapEditor::FindObstacle(record, hex(1, 0, 9)).isNil()) << "s counts here";
  EXPECT_TRUE(MapEditor::FindObstacle(Value(), hex(1, 0, -1)).isNil());
  // Obstacle calls act on the selected map, so map 1 has to be selected again before the delete.
  // The notices of that selection are cleared afterwards.
  m.ChangeSelMap(Value(1));
  notices.clear();
  m.DelObstacle(hex(1, 0, -1));
  EXPECT_EQ(notices, (std::vector<std::string>{"data"}));
  EXPECT_TRUE(MapEditor::FindObstacle(record, hex(1, 0, -1)).isNil());
}

TEST_F(MapEditorTest, SaveWritesTheMasterAndExportsOneFilePerMapAnew) {
  master("{{id = 1001}, {id = 1003}}");
  writeFile(exported + "9999", "{}");
  MapEditor& m = maps();
  m.AddMap();
  m.Save();
  EXPECT_EQ(readAll(work + "EditorConfig/map/config"),
            std::string(editor::map::serialize(Value(m.m_tMapConfigs)).textOr("")));
  EXPECT_TRUE(fs::exists(exported + "1003"));
  EXPECT_FALSE(fs::exists(exported + "9999")) << "the folder is written anew";
  // 1004 is the map added above, one past the loaded 1003.
  const Value added = editor::map::unserialize(Value(readAll(exported + "1004")));
  ASSERT_TRUE(added.isTable());
  EXPECT_FALSE(added.asTable().has("bgimage"));
  m.DelMap(1003);
  m.Save();
  EXPECT_FALSE(fs::exists(exported + "1003"));
  EXPECT_TRUE(fs::exists(exported + "1001"));
  m.DelMap(1001);
  m.DelMap(1004);
  m.Save();
  EXPECT_FALSE(fs::exists(exported)) << "no maps, no export folder";
}

TEST_F(MapEditorTest, AnExportThatFailsHalfWayLeavesTheEarlierExportWhole) {
  master("{{id = 1001}, {id = 1002}}");
  MapEditor& m = maps();
  m.Save();
  const std::string before = readAll(exported + "1002");
  // A function can not be serialized, so map 1002 makes the export throw. Map 1001 gets a valid
  // change at the same time: if files were written straight into the export folder, its bgimage
  // could already be there when 1002 fails.
  m.m_tMapConfigsByID->get(1002.0).asTable().set("bad", Value(script::compileFunction("function() end")));
  m.m_tMapConfigsByID->get(1001.0).asTable().set("bgimage", 7);
  EXPECT_THROW(m.ExportToClient(), core::ScriptError);
  EXPECT_EQ(readAll(exported + "1002"), before);
  EXPECT_FALSE(editor::map::unserialize(Value(readAll(exported + "1001"))).asTable().has("bgimage"))
      << "the earlier export, not half of the new one";
}

TEST_F(MapEditorTest, AMasterFileThatIsNotAListIsNeverSavedOver) {
  // Three kinds of unfit text: a return before the table, a named key beside the list entries, and
  // no table at all.
  for (const char* text : {"return {{id = 1}}", "{{id = 1}, name = 2}", "not a table"}) {
    // Each text needs a fresh application, which has to get the map models registered again before
    // the editor loads the file.
    restart();
    editor::map::registerMapModels();
    master(text);
    MapEditor& m = maps();
    EXPECT_FALSE(m.loadError().empty()) << text;
    EXPECT_EQ(testsupport::takeErrors().size(), 1u) << "reported";
    // Even with a new map in memory Save has to throw, because writing would replace text that was
    // never read in.
    m.AddMap();
    EXPECT_THROW(m.Save(), core::ScriptError) << text;
    EXPECT_EQ(readAll(work + "EditorConfig/map/config"), text) << "left to be mended";
  }
}

}  // namespace
