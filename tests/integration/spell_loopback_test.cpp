// A synchronised battle's hero spell cast reaches localserver as one
// Combat_Record, which it records and does not answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/combat/spell/spell.hpp"
#include "app/models/combat/spell/spellmanager.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/app/models/combat/field/kinds_fixture.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using native::NetWork;

// Casts one spell from a small battle built in the test and checks, through the real client
// network, the line it leaves in an in-process server's request log. The caster plays the hero: it
// is a buff owner tied to the field and the spell code's caster, with mana fixed at zero. Order
// matters: the session handler is in place before the connection is made, the connection is up
// before the cast, and the battle objects live in an inner block that ends before network, server
// and app go.
class Caster : public combat::BuffOwner, public combat::SpellCaster {
 public:
  explicit Caster(combat::CombatField& f) : BuffOwner(combat::CombatEnum::HERO, f.GetLogFunc()) { field = &f; }
  double Mana() const override { return 0; }
  void ChangeMana(double) override {}
};

TEST(SpellOverLoopback, ASynchronisedCastIsRecordedByTheServer) {
  testsupport::resetAppSingletons();
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
  loopback::resetClientNetwork();
  bool connected = false;
  NetWork::instance().RegService(native::MSG_TAG::MsgTpSessionConnect,
                                 [&](const core::Ref<native::QelNetMsg>&) { connected = true; });
  auto server = std::make_unique<localserver::LocalServer>(loopback::scenarioOptions());
  NetWork::instance().Connect("127.0.0.1", server->port());
  ASSERT_TRUE(loopback::pumpUntil([&] { return connected; }));

  auto app = app::MyApp::create();
  {
    spell::SpellManager manager(*app, spell::SpellManager::kKey,
                                app::configFolderReader(GAME_FIXTURES_DIR "/combat/kinds40"));
    combat::fieldtest::Fighting f({{10}}, {{10}});
    f.field.m_bSyncRecord = true;
    Caster hero(f.field);
    auto cast = combat::CombatSpell::Create(manager.GetSpellTmpl(5001), &hero, 1);
    ASSERT_NE(cast, nullptr);
    // The index comes back as the second number of the expected record.
    cast->index = 2;
    combat::CombatSoldier& target = f.stack(true, 0);
    cast->Use(&target);
    const std::string expected =
        "Combat_Record(" + core::formatNumber(f.field.m_nCurFrame) + ", 2, 0, " + core::formatNumber(target.id) + ")";
    // The cast gets no reply to wait for, so the wait polls the server's log. The failure text
    // tests for an empty log first, because back() on an empty vector is undefined.
    ASSERT_TRUE(loopback::waitUntil([&] {
      for (const std::string& line : server->requestLog())
        if (line == expected) return true;
      return false;
    })) << (server->requestLog().empty() ? "" : server->requestLog().back());
  }
  loopback::releaseClientNetwork();
  server.reset();
  testsupport::dropApp(app);
}

}  // namespace
