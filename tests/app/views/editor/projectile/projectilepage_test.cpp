// The projectile page: its list, the point rows bound to the points, and
// a deleted record's panel.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/controls/common/serialize.hpp"
#include "app/models/editor/projectile/projectileeditor.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/views/editor/projectile/projectileeditview.hpp"
#include "tests/app/views/editor/records_fixture.hpp"

namespace {

using namespace recordstest;
using editor::PropertySelect;
using editor::projectile::ProjectileEditor;
// Works the projectile page as a user would: records are added and deleted through the list, one
// is selected on the model, and the rows of the "prop" tab are read or typed into. What the rows
// show is compared with the record tables in the model and with the file "save" writes. Selection
// comes before the tab is tapped, and panel() is meaningful only while that tab is shown. A key
// such as "startoffsetx" stands for the x of the record's "startoffset" point.
const char* const kProjectileRows[] = {"resid",           "startoffsetx",    "startoffsety",    "endoffsetx",
                                       "endoffsety",      "controloffset1x", "controloffset1y", "controloffset2x",
                                       "controloffset2y", "startangle",      "endangle"};

class ProjectilePage : public RecordPages {
 protected:
  // Called by RecordPages::SetUp once the work path and the general editor models are in place;
  // open() needs the view registered here.
  void registerPage() override {
    editor::projectile::registerProjectileModels();
    editor::projectile::registerProjectileViews();
  }
  editor::PropertyPanel& panel() {
    return *static_cast<editor::PropertyPanel*>(static_cast<editor::projectile::ProjectileTab&>(tabs()).m_curView);
  }
  Table& record(double id) { return model<ProjectileEditor>().records.byId->get(id).asTable(); }
};

TEST_F(ProjectilePage, ANewRecordShowsNilForItsPictureAndZeroElsewhere) {
  open("editor.projectile.projectileeditview");
  EXPECT_EQ(tabs().getPosition(), (engine::Vec2{960, 0}));
  press("add");
  EXPECT_EQ(list().tableView->getNumberOfCells(), 1u);
  model<ProjectileEditor>().ChangeSelProjectile(Value(1));
  choose("prop");
  ASSERT_EQ(panel().m_tProps.size(), std::size(kProjectileRows));
  for (const char* key : kProjectileRows)
    EXPECT_EQ(text(panel(), key), key == std::string("resid") ? "nil" : "0") << key;
  EXPECT_EQ(panel().m_tProps.at("startoffsetx")->getPosition(), (engine::Vec2{0, 520}));
  EXPECT_EQ(panel().m_tProps.at("startoffsety")->getPosition(), (engine::Vec2{160, 520}));
  EXPECT_EQ(panel().m_tProps.at("endangle")->getPosition(), (engine::Vec2{0, 280}));
  press("save");
  const Value out = app::Serialize::unserialize(editortest::readAll(work + "export/res/config/projectiles/1"));
  // The file is named by the record's id in the list, 1, while the "id" field inside a new record
  // is still 0.
  EXPECT_EQ(out.asTable().get("id").asNumber(), 0);
  EXPECT_FALSE(out.asTable().has("resid"));
}

TEST_F(ProjectilePage, APointRowEditsOnlyItsOwnRecordsPoint) {
  open("editor.projectile.projectileeditview");
  press("add");
  // The second record is the witness: were the two to share one point table, the 12 typed below
  // would show up in record 2 as well.
  press("add");
  model<ProjectileEditor>().ChangeSelProjectile(Value(1));
  choose("prop");
  type(*panel().m_tProps.at("startoffsetx"), "12");
  EXPECT_EQ(record(1).get("startoffset").asTable().get("x").asNumber(), 12);
  EXPECT_EQ(record(2).get("startoffset").asTable().get("x").asNumber(), 0);
  EXPECT_FALSE(record(1).has("x")) << "stored in the point, not the record";
  // An emptied row removes its coordinate from the point, so y is absent rather than 0, and the
  // saved file lacks it too while x stays 0.
  type(*panel().m_tProps.at("endoffsety"), "");
  EXPECT_FALSE(record(1).get("endoffset").asTable().has("y"));
  EXPECT_EQ(text(panel(), "endoffsety"), "nil");
  press("save");
  const Value out = app::Serialize::unserialize(editortest::readAll(work + "export/res/config/projectiles/1"));
  EXPECT_FALSE(out.asTable().get("endoffset").asTable().has("y"));
  EXPECT_EQ(out.asTable().get("endoffset").asTable().get("x").asNumber(), 0);
}

TEST_F(ProjectilePage, DeletingTheSelectedRecordLeavesAPanelOfNils) {
  open("editor.projectile.projectileeditview");
  press("add");
  model<ProjectileEditor>().ChangeSelProjectile(Value(1));
  record(1).set("startoffset", Value());  // as a hand-typed record might lack it
  choose("prop");
  EXPECT_EQ(text(panel(), "startoffsetx"), "nil");
  EXPECT_EQ(text(panel(), "endoffsetx"), "0");
  // With no point to write into, the typed 5 is dropped and no point is created for it.
  type(*panel().m_tProps.at("startoffsetx"), "5");
  EXPECT_EQ(text(panel(), "startoffsetx"), "nil");
  EXPECT_FALSE(record(1).has("startoffset"));
  choose("projectile");
  testsupport::tapMiddle(*list().cellAt(0)->del);
  EXPECT_EQ(list().tableView->getNumberOfCells(), 0u);
  choose("prop");
  for (const char* key : kProjectileRows) EXPECT_EQ(text(panel(), key), "nil") << key;
}

}  // namespace
