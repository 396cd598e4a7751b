#include "tools/localserver/battles/referee.hpp"

#include <chrono>
#include <cmath>
#include <exception>
#include <map>
#include <stdexcept>
#include <utility>

#include "app/controls/common/recordfields.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/combatmapmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/control/roundcheck.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldview.hpp"
#include "app/models/combat/field/gametemplates.hpp"
#include "app/models/combat/random.hpp"
#include "app/models/combat/spell/spellmanager.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/combatteam/teamsources.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tools/battle/battlerun.hpp"
#include "tools/localserver/battles/herospells.hpp"

namespace localserver {

namespace {

// A count as the client reads it: none below 0.
int countOf(double n) { return core::clampWhole<int>(n, 0); }

// The game's code logs much while it loads records and fights; the server's
// output is for its requests and its own lines, so that stays off meanwhile.
struct Quiet {
  Quiet() { core::setConsoleLogging(false); }
  ~Quiet() { core::setConsoleLogging(true); }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
};

}  // namespace

struct Referee::Impl : combat::FieldControl {
  core::Ref<app::MyApp> app;
  std::shared_ptr<combat::CombatField> field;
  // The result of the round just played, taken where the client takes its own.
  std::optional<std::pair<combat::RoundKey, combat::RoundResult>> ended;
  int plant = 0;
  // The attacking hero's spells: their ids as the scenario's "heroSpells"
  // names them when the teams are uploaded, the book once they are taken.
  std::vector<int> spellIds;
  std::unique_ptr<HeroSpells> spells;
  // A round of a hero with spells stays open, stepped to each cast's frame
  // as the casts come, until the client's next battle message shows its
  // round is over: only then is the server's result whole.
  bool open = false;
  double openMs = 0;
  // Pushed ahead of the replies to the message being taken.
  std::vector<core::Ref<native::QelNetMsg>> ahead;
  // The referee's own lines, printed once the game's code is done.
  std::vector<std::string> notes;

  void note(std::string line) { notes.push_back(std::move(line)); }
  void flushNotes() {
    for (const std::string& line : notes) core::printInfo("%s", line.c_str());
    notes.clear();
  }

  // Takes msg with the game's logging off, its notes printed after, and a
  // failure noted instead of raised: what was the answer if it fails.
  template <class R, class F>
  R take(const native::QelNetMsg& msg, R failed, F&& f) {
    struct Flush {
      Impl& impl;
      ~Flush() { impl.flushNotes(); }
    } flush{*this};
    Quiet quiet;
    try {
      return f();
    } catch (const std::exception& e) {
      note(core::strprintf("localserver: the battle side could not take message %d: %s", msg.type(), e.what()));
      return failed;
    }
  }

  void RoundStart(const std::vector<int>&) override {}
  void CombatEnd() override {
    ended.emplace(combat::RoundKey{field->m_nRestartCount, field->m_nCurRound}, combat::clientRoundResult(*field));
  }
  void BattleEnd() override {}
  void CombatResult() override {}

  playerdata::PlayerDataMgr& data() { return *app->manager<playerdata::PlayerDataMgr>(); }

  // The soldiers a hero leads, as the team page caps a stack: the hero's
  // attributes over the records sent so far; 0 without the hero.
  double soldierCap(double heroId) {
    const core::Ref<core::HostObject> hero = heroId > 0 ? data().GetPlayerData("hero", heroId) : nullptr;
    if (!hero) return 0;
    const core::Ref<core::Table> attrs = app->manager<hero::HeroManager>()->GetHeroAttrs(
        heroId, app::numberField(hero, "tmplId"), app::numberField(hero, "star"), app::numberField(hero, "level"));
    return app::numberField(core::Value(attrs), "soldiers");
  }

  // The field as the client's battle control builds it from the same message.
  void start(native::QelNetMsg& m) {
    field.reset();
    open = false;
    spells.reset();
    // Stepped as the client's battle scene steps its field, with no scene.
    auto f = std::make_shared<combat::CombatField>(true, true);
    f->SetTemplates(combat::gameTemplates(*app));
    const int bits = core::wholeOr(m.ReadNumber(), 0);
    f->m_rules = bits >> 8;
    f->m_source = bits & 0xff;
    f->m_protect = m.ReadNumber();
    const double mapId = m.ReadNumber();
    const core::Value record = app->manager<combat::CombatMapManager>()->GetMapTemplate(mapId);
    if (!record.isTable()) {
      note("localserver: battle map " + core::formatNumber(mapId) + " has no record: the battle is not fought");
      return;
    }
    f->SetMap(std::make_shared<combat::CombatMap>(core::wholeOr(mapId, 0), record));
    f->m_fMaxTime = m.ReadNumber();
    const double level = m.ReadNumber();
    const int n = countOf(m.ReadNumber());
    auto& teams = *app->manager<combatteam::CombatTeamMgr>();
    std::vector<std::shared_ptr<combat::CombatTeam>> enemies;
    for (int i = 0; i < n; ++i) {
      const double id = m.ReadNumber();
      core::Value info = teams.GetTeamInfoByTmpl(core::Value(id));
      if (!info.isTable()) continue;
      if (level > 0) app->manager<combat::CombatManager>()->ApplyPlayerLvMonster(info, id, level);
      enemies.push_back(combat::CombatTeam::create(info, f->GetLogFunc()));
    }
    if (enemies.empty()) {
      note("localserver: no enemy team has a record: the battle is not fought");
      return;
    }
    f->SetDefArmy(std::make_shared<combat::CombatArmy>(std::move(enemies)));
    f->SetRandomSeed(combat::Random::seedFrom(m.ReadNumber()));
    f->SetControl(this);
    field = std::move(f);
  }

  // The attacking teams from the server's own records of them.
  void attackers(native::QelNetMsg& m) {
    if (!field) return;
    auto& teams = *app->manager<combatteam::CombatTeamMgr>();
    std::vector<std::shared_ptr<combat::CombatTeam>> built;
    const int t = countOf(m.ReadNumber());
    for (int i = 0; i < t; ++i) {
      const double teamId = m.ReadNumber();
      for (int v = 0; v < 4; ++v) m.ReadNumber();
      const int k = countOf(m.ReadNumber());
      for (int v = 0; v < 6 * k; ++v) m.ReadNumber();
      const core::Value info = teams.GetTeamInfoByData(teamId);
      if (!info.isTable()) {
        note("localserver: team " + core::formatNumber(teamId) + " has no record: the battle is not fought");
        field.reset();
        return;
      }
      built.push_back(combat::CombatTeam::create(info, field->GetLogFunc()));
    }
    field->SetAtkArmy(std::make_shared<combat::CombatArmy>(std::move(built)));
    spells.reset();
    if (spellIds.empty()) return;
    auto& book = *app->manager<spell::SpellManager>();
    std::vector<core::Value> templates;
    for (int id : spellIds) {
      templates.push_back(book.GetSpellTmpl(id));
      if (!templates.back().isTable())
        note(core::strprintf("localserver: spell %d has no record: casts of it are left out", id));
    }
    spells = std::make_unique<HeroSpells>(std::move(templates));
    // The client sent the casts; the server's replay sends nothing.
    spells->setSender([](int, core::Args) {});
  }

  // The steps a round may take: the opening pause, 60 s of entry skills
  // and the time limit, as the field's own run bounds them.
  double stepBound() const { return (2 + 60 + std::max(0.0, field->m_fMaxTime)) * 30 + 30; }
  bool running() const { return field->m_nFieldStatus == combat::COMBAT && !field->m_bCombatEnd; }
  // Steps the open round until its frame reaches frame (its end when
  // frame is below 0).
  void stepTo(double frame) {
    const auto began = std::chrono::steady_clock::now();
    double steps = 0;
    while (running() && (frame < 0 || field->m_nCurFrame < frame)) {
      if (!std::isfinite(field->m_fMaxTime) || ++steps > stepBound()) {
        open = false;
        throw std::runtime_error("the round does not end");
      }
      field->Update(combat::FIELD_CONFIG::UPDATE_DT);
    }
    openMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  }

  // The result of the round just ended, as the client's comparison takes it.
  std::vector<core::Ref<native::QelNetMsg>> answer(double ms) {
    if (!ended) return {};
    auto [key, result] = std::move(*ended);
    ended.reset();
    note(core::strprintf("localserver: round %s fought, %zu log lines digest %016llx in %.1f ms", key.text().c_str(),
                         result.logs.size(), static_cast<unsigned long long>(battle::digestOf(result.logs)), ms));
    return {combat::writeRoundEnd(key, result)};
  }

  // The open round to its end, once the client has shown it is over.
  std::vector<core::Ref<native::QelNetMsg>> finishOpen() {
    if (!field || !open) return {};
    stepTo(-1);
    open = false;
    return answer(openMs);
  }

  std::vector<core::Ref<native::QelNetMsg>> round(native::QelNetMsg& m) {
    std::vector<core::Ref<native::QelNetMsg>> pushes = finishOpen();
    if (!field || !field->m_tAtkArmy || field->m_bBattleEnd) return pushes;
    field->PrepareCombat();
    // The slots the client's stacks stand on, which the player may have moved.
    std::map<int, int> slots;
    if (field->m_tAtkTeam)
      for (std::size_t i = 0; i < field->m_tAtkTeam->m_tSoldiers.size() && m.remaining() > 0; ++i) {
        const int slot = core::wholeOr(m.ReadNumber(), 0);
        if (field->m_tAtkTeam->m_tSoldiers[i]->initPos != slot) slots[static_cast<int>(i) + 1] = slot;
      }
    if (!slots.empty()) field->SetAtkFormation(slots);
    if (plant > 0) {
      --plant;
      field->m_random.m_nLastSeed = combat::Random::NextSeed(field->m_random.m_nLastSeed);
    }
    ended.reset();
    field->StartCombat(true);
    if (field->m_nFieldStatus != combat::COMBAT) return pushes;
    if (spells) {
      spells->beginRound(*field);
      open = true;
      openMs = 0;
      return pushes;
    }
    // What a round costs the server, for its log only: the battle itself
    // never reads a clock.
    const auto began = std::chrono::steady_clock::now();
    field->SkipCombat();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
    for (auto& p : answer(took.count())) pushes.push_back(std::move(p));
    return pushes;
  }

  // A cast the client recorded: frame, spell index, target kind, then the
  // stack's id (kind 0; nothing for an empty tile) or the tile's q and r.
  void cast(native::QelNetMsg& m) {
    if (m.remaining() < 3) {
      note("localserver: a cast without its frame, spell and target kind is left out");
      return;
    }
    const double frame = m.ReadNumber();
    const int index = core::wholeOr(m.ReadNumber(), 0);
    const int kind = core::wholeOr(m.ReadNumber(), -1);
    const std::string what =
        core::strprintf("localserver: the cast of spell %d at frame %s", index, core::formatNumber(frame).c_str());
    if (!field || !open || !spells) {
      note(what + " is left out: no round of a hero with spells runs");
      return;
    }
    stepTo(frame);
    if (!running()) {
      note(what + " is left out: the server's round ended first");
      return;
    }
    if (field->m_nCurFrame != frame) {
      note(what + " is left out: the round is at frame " + core::formatNumber(field->m_nCurFrame));
      return;
    }
    combat::SpellTarget target = static_cast<combat::CombatSoldier*>(nullptr);
    if (kind == static_cast<int>(combat::SPELL_TARGET_TYPE::SINGLE_TILE)) {
      if (m.remaining() > 0) {
        const std::optional<int> id = core::wholeIn<int>(m.ReadNumber());
        combat::CombatSoldier* stack = nullptr;
        for (combat::CombatTeam* team : {field->m_tAtkTeam.get(), field->m_tDefTeam.get()})
          if (!stack && team && id) stack = team->GetSoldierByID(*id);
        target = stack;
      } else if (field->m_tMap) {
        // An empty tile: any empty one reaches nobody alike.
        for (combat::HexTile* tile : field->m_tMap->tiles())
          if (!tile->m_tSoldier) {
            target = tile;
            break;
          }
      }
    } else if (m.remaining() >= 2 && field->m_tMap) {
      const double q = m.ReadNumber(), r = m.ReadNumber();
      combat::HexTile* tile = field->m_tMap->tileAt(combat::Hex(q, r));
      if (tile && tile->m_tCoord == combat::Hex(q, r)) target = tile;
    }
    const bool aimed = std::visit([](auto* p) { return p != nullptr; }, target);
    if (!aimed || !spells->cast(index, target)) note(what + " is left out: no such spell or target here");
  }
};

Referee::Referee(const std::string& root, const std::vector<std::string>& configRoots)
    : impl_(std::make_unique<Impl>()) {
  std::vector<std::string> paths = configRoots;
  paths.push_back(root);
  engine::FileUtils::instance().setSearchPaths(paths);
  // Every model a battle team's numbers come from, as the client has them:
  // a hero's attributes read the city, its equipment the items.
  combatteam::registerTeamSourceModels();
  combat::registerCombatControlModels();
  spell::registerSpellManager();
  Quiet quiet;
  impl_->app = app::MyApp::create();
  impl_->data();
}

Referee::~Referee() {
  if (impl_->field) impl_->field->SetControl(nullptr);
}

std::string Referee::defaultRoot() { return LOCALSERVER_SOURCE_ROOT; }

void Referee::plantDifference(int rounds) { impl_->plant = rounds; }

void Referee::sent(const native::QelNetMsg& msg) {
  impl_->take(msg, 0, [&] {
    switch (msg.type()) {
      case native::MSG_TAG::MsgTpLogicSyncData: impl_->data().OnSyncData(*msg.copy()); break;
      case native::MSG_TAG::MsgTpLogicSyncDataByFilter: impl_->data().OnSyncDataByFilter(*msg.copy()); break;
      case native::MSG_TAG::Combat_Start: impl_->start(*msg.copy()); break;
      default: break;
    }
    return 0;
  });
}

void Referee::before(const native::QelNetMsg& msg, Vars& vars) {
  if (msg.type() == native::MSG_TAG::Team_AddSoldier || msg.type() == native::MSG_TAG::Team_Create) {
    // What the rules move into a stack, or leave in it under a new hero, is
    // capped by the team's hero: the add names the team, the choice the hero.
    const auto cap = vars.find(kTeamSoldierCap);
    const auto* first = msg.fields().empty() ? nullptr : std::get_if<double>(&msg.fields().front());
    if (cap == vars.end() || !first) return;
    cap->second = impl_->take(msg, 0.0, [&] {
      if (msg.type() == native::MSG_TAG::Team_Create) return impl_->soldierCap(*first);
      const core::Ref<core::HostObject> team = impl_->data().GetPlayerData("team", *first);
      return impl_->soldierCap(team ? app::numberField(team, "heroId") : 0);
    });
    return;
  }
  if (msg.type() == native::MSG_TAG::Combat_TeamInfo) {
    const auto found = vars.find("heroSpells");
    const auto* text = found == vars.end() ? nullptr : std::get_if<std::string>(&found->second);
    const auto* one = found == vars.end() ? nullptr : std::get_if<std::int64_t>(&found->second);
    impl_->spellIds = text ? spellIds(*text) : std::vector<int>{};
    if (one && *one > 0) impl_->spellIds = {core::clampWhole<int>(static_cast<double>(*one), 1)};
    return;
  }
  if (msg.type() != native::MSG_TAG::Combat_End) return;
  // The client's battle message after its round: the open round is whole.
  impl_->ahead = impl_->take(msg, std::vector<core::Ref<native::QelNetMsg>>{}, [&] { return impl_->finishOpen(); });
  if (msg.fields().empty()) return;
  const auto* claimed = std::get_if<double>(&msg.fields().front());
  if (!claimed || *claimed == 0) return;
  const std::int64_t claim = core::wholeOr<std::int64_t>(*claimed, 0);
  std::int64_t result = claim;
  if (impl_->field && impl_->field->m_bBattleEnd) {
    result = impl_->field->m_nResult;
    if (result != claim)
      core::printInfo("localserver: the client claims result %lld, the server's own is %lld, which decides",
                      static_cast<long long>(claim), static_cast<long long>(result));
  }
  vars["battleResult"] = result;
}

std::vector<core::Ref<native::QelNetMsg>> Referee::ahead(const native::QelNetMsg&) {
  return std::exchange(impl_->ahead, {});
}

std::vector<core::Ref<native::QelNetMsg>> Referee::received(const native::QelNetMsg& msg,
                                                            const std::vector<core::Ref<native::QelNetMsg>>& replies) {
  using Pushes = std::vector<core::Ref<native::QelNetMsg>>;
  return impl_->take(msg, Pushes{}, [&]() -> Pushes {
    switch (msg.type()) {
      case native::MSG_TAG::Combat_TeamInfo: {
        // Only an upload the scenario accepted (its reply an empty text).
        for (const auto& r : replies)
          if (r->type() == msg.type()) {
            const auto& fields = r->fields();
            const auto* text = fields.empty() ? nullptr : std::get_if<std::string>(&fields.front());
            if (!text || !text->empty()) return {};
          }
        impl_->attackers(*msg.copy());
        return {};
      }
      case native::MSG_TAG::Combat_RoundStart: return impl_->round(*msg.copy());
      case native::MSG_TAG::Combat_Record: impl_->cast(*msg.copy()); return {};
      case native::MSG_TAG::Combat_End: {
        auto m = msg.copy();
        if (!impl_->field) return {};
        impl_->open = false;
        if (m->remaining() > 0 && m->ReadNumber() == 0) {
          // The restart notice: the next attempt, with the next seed.
          impl_->field->ReStart(false);
        } else {
          impl_->field->SetControl(nullptr);
          impl_->field.reset();
        }
        return {};
      }
      default: return {};
    }
  });
}

}  // namespace localserver
