// The projectile editor: a new record built afresh, points of its own,
// and what the export keeps of it.

#include <gtest/gtest.h>

#include "app/models/editor/projectile/projectileeditor.hpp"
#include "tests/app/models/editor/records_fixture.hpp"

namespace {

using namespace recordtest;

// Adds two projectiles, compares the records in memory and then saves to read the exported file
// back. The fixture only names the models to register; the work folder and the readers come from
// its base.
class ProjectileRecords : public RecordModels {
 protected:
  void registerModels() override { editor::projectile::registerProjectileModels(); }
};

TEST_F(ProjectileRecords, ANewProjectileHasItsOwnPointsAndNoPicture) {
  auto& m = model<editor::projectile::ProjectileEditor>();
  m.AddProjectile();
  m.AddProjectile();
  const Table& first = m.records.byId->get(1.0).asTable();
  const Table& second = m.records.byId->get(2.0).asTable();
  // Each call builds a new table, so the expected record shares no point between its four fields.
  auto point = [] { return Value(Table::map({{"x", 0}, {"y", 0}})); };
  const Value expected(Table::map({{"tmplid", 1},
                                   {"id", 0},
                                   {"startoffset", point()},
                                   {"endoffset", point()},
                                   {"controloffset1", point()},
                                   {"controloffset2", point()},
                                   {"startangle", 0},
                                   {"endangle", 0}}));
  EXPECT_TRUE(core::deepEqual(Value(core::Ref<Table>(const_cast<Table*>(&first))), expected));
  // All points hold the same zeros, so only their addresses tell whether two records share one.
  // With a shared table, moving a point of one projectile would move it in the other.
  for (const char* p : {"startoffset", "endoffset", "controloffset1", "controloffset2"})
    EXPECT_NE(&first.get(p).asTable(), &second.get(p).asTable()) << p;
  // Setting nil removes y. The export has to leave it out and not put a 0 back.
  first.get("endoffset").asTable().set("y", Value());
  m.Save();
  const Value out = exported("projectiles", "1");
  EXPECT_EQ(out.asTable().get("id").asNumber(), 0);
  EXPECT_FALSE(out.asTable().has("resid"));
  EXPECT_FALSE(out.asTable().get("endoffset").asTable().has("y"));
  EXPECT_EQ(m.member("m_tProjectiles").asTable().length(), 2u);
  EXPECT_EQ(m.member("projectileConfigFile").textOr(""), work + "EditorConfig/projectile/config");
}
}  // namespace
