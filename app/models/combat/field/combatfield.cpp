/*
 * Runs a round between two teams on a hex map in fixed time steps, either frame by frame from a
 * scheduler or in one loop to the end. PrepareCombat clears clocks and timers and takes the teams
 * from the armies; StartCombat then needs the IDLE status, writes the opening log lines and drives
 * Update through AnimatedFrame or RunToEnd. Update turns elapsed time into calls of Step, which
 * moves the frame status from opening through entry skills to fighting and fires two timer queues.
 * The setters for map, armies, teams, record and templates refuse while a round is running.
 */
#include "app/models/combat/field/combatfield.hpp"

#include <cmath>
#include <utility>

#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldlog.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/field/projectile.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combat {
// The clock of step n in whole milliseconds. It is multiplied out from the step count rather than
// summed, so rounding errors do not pile up; with a step of 1/30 s, step 2 gives 66.
double stepClock(double n) { return std::floor((n * FIELD_CONFIG::UPDATE_DT) * 1000); }

CombatField::CombatField(bool gather, bool animate, FieldSettings settings)
    : m_bAnimate(animate), m_logFunc(gather), m_settings(std::move(settings)) {
  m_random.setLogFunc(&m_logFunc);
  // Kept apart from the running seed, which moves on with the draws, so the opening lines can log
  // both.
  m_nInitSeed = m_random.m_nLastSeed;
  m_logFunc.setEditorEcho(m_settings.editor);
  m_logFunc.setDebugLevel(m_settings.debugLevel);
  // The default buff getter asks the template source (a script error
  // without one); SetBuffTmplGetter replaces it.
  m_BuffGetter = {[this](double id) { return templates().GetEffectTmpl(id); },
                  [this](double id) { return templates().GetTriggerTmpl(id); }};
  m_tReward = core::Table::map({{core::Value("exp"), core::Value(0)}, {core::Value("drops"), core::Table::make()}});
}

// The scheduled callback holds a bare pointer to this field, so it is removed before anything
// else; the scene is then told to let go of the field.
CombatField::~CombatField() {
  RemoveEntry();
  if (m_sceneCombat) m_sceneCombat->DetachField();
}

// Prints the error itself and returns true when the change must not happen, so callers just
// return.
bool CombatField::refusedInCombat() const {
  if (m_nFieldStatus != COMBAT) return false;
  printError("Still in combat!");
  return true;
}

void CombatField::SetMap(std::shared_ptr<CombatMap> map) {
  if (refusedInCombat()) return;
  // The standing teams' soldiers point at the old map's tiles, which may go
  // with it: take them off first.
  if (map != m_tMap)
    for (CombatTeam* team : {m_tAtkTeam.get(), m_tDefTeam.get()})
      if (team)
        for (const std::shared_ptr<CombatSoldier>& s : team->m_tSoldiers) {
          if (!s || !s->tile) continue;
          // The tile is cleared only if it still names this stack, since another stack may stand
          // there by now. The stack's own pointer is dropped either way.
          if (s->tile->m_tSoldier == s.get()) s->tile->SetSoldier(nullptr);
          s->tile = nullptr;
        }
  m_tMap = std::move(map);
}
void CombatField::SetAtkArmy(std::shared_ptr<CombatArmy> army) {
  if (!refusedInCombat()) m_tAtkArmy = std::move(army);
}
void CombatField::SetDefArmy(std::shared_ptr<CombatArmy> army) {
  if (!refusedInCombat()) m_tDefArmy = std::move(army);
}

// Null leaves the side empty. Otherwise the back pointer is set before Reset, so that Reset can
// already reach the field.
void CombatField::SetAtkTeam(std::shared_ptr<CombatTeam> team) {
  if (refusedInCombat()) return;
  m_tAtkTeam = std::move(team);
  if (!m_tAtkTeam) return;
  m_tAtkTeam->m_tField = this;
  m_tAtkTeam->Reset(true);
}

void CombatField::SetDefTeam(std::shared_ptr<CombatTeam> team) {
  if (refusedInCombat()) return;
  m_tDefTeam = std::move(team);
  if (!m_tDefTeam) return;
  m_tDefTeam->m_tField = this;
  m_tDefTeam->Reset(true);
}

// The running seed moves together with the recorded one, so the next draw starts from this value.
void CombatField::SetRandomSeed(std::int32_t seed) {
  m_nInitSeed = seed;
  m_random.m_nLastSeed = seed;
}

void CombatField::SetRecord(core::Value record) {
  if (refusedInCombat()) return;
  m_tRecord = std::move(record);
  m_bRecord = false;
}

void CombatField::SetTemplates(std::shared_ptr<FieldTemplates> templates) {
  if (m_nFieldStatus == COMBAT) {
    printError("Still in combat");
    return;
  }
  // Raised before the assignment, so a source already set is never replaced by none.
  if (!templates) core::raise("a battle field needs a template source");
  m_templates = std::move(templates);
}

void CombatField::SetBuffTmplGetter(BuffTmplGetter getter) {
  if (m_nFieldStatus == COMBAT) {
    printError("Still in combat");
    return;
  }
  if (!getter.GetEffectTmpl || !getter.GetTriggerTmpl)
    core::raise("assertion failed: a buff getter needs both functions");
  m_BuffGetter = std::move(getter);
}

BuffOwner* CombatField::TeamHero(bool isDefend) { return GetTeamHero(isDefend); }

// The pointers are borrowed from the team's list and do not keep the stacks alive. Dead stacks
// still in the list are included; a missing team gives an empty list.
OwnerList CombatField::TeamSoldiers(bool isDefend) {
  OwnerList out;
  if (CombatTeam* team = GetTeam(isDefend))
    for (const auto& stack : team->m_tSoldiers) out.push_back(stack.get());
  return out;
}

void CombatField::PlayFieldEffect(int effectId, const Point& position, int zOrderMode) {
  if (HasScene()) m_sceneCombat->PlayFieldEffect(effectId, position, zOrderMode);
}

void CombatField::LaunchProjectile(const Point& start, const Point& target, const skill::ProjectileTmpl& projectileTmpl,
                                   bool flip, TimerCall arrive, std::optional<double> fixDuration) {
  // The Projectile is a temporary that ends with this statement, so whatever must last until
  // arrival has to be handed on by its constructor.
  Projectile(start, target, projectileTmpl.record, *this, flip, std::move(arrive), fixDuration);
}

// The previous scene is detached first, so two scenes never stay attached to one field through
// this call. Null only detaches.
void CombatField::AttachWithView(CombatSceneView* scene) {
  if (m_sceneCombat) m_sceneCombat->DetachField();
  m_sceneCombat = scene;
}

bool CombatField::CheckValid() const { return m_tMap && m_tAtkArmy && m_tDefArmy; }

void CombatField::PrepareCombat() {
  m_fTimeElapsed = 0;
  m_fCombatUseTime = 0;
  m_nCombatLogicTime = 0;
  m_fCombatLogicTime = 0;
  // Lifts the mark of a failed step, which otherwise keeps AnimatedFrame and RunHeadless from
  // stepping.
  m_fErrorTime.reset();
  m_nCombatTime = 0;
  m_nShapeCount = 1;
  m_debugInfo.fill({});
  // Must come before the team setters below, which refuse while the status is COMBAT.
  m_nFieldStatus = IDLE;
  // Old timers and tile contents go before the teams are set, so that whatever the teams' Reset
  // registers is not wiped again.
  m_tinyTimerQueue.reset();
  m_tinyTimerLogicQueue.reset();
  if (m_tMap) m_tMap->Reset();
  SetAtkTeam(m_tAtkArmy ? m_tAtkArmy->GetCombatTeam() : nullptr);
  SetDefTeam(m_tDefArmy ? m_tDefArmy->GetCombatTeam() : nullptr);
}

// Maps a stack's place in the team's list, counted from 1, to its wanted slot. Entries out of
// range or naming a dead stack are skipped.
void CombatField::SetAtkFormation(const std::map<int, int>& slots) {
  if (!m_tAtkTeam) return;
  // By ascending stack index, so two entries naming each other's slots
  // always give the same placement.
  for (const auto& [index, slot] : slots) {
    if (index < 1 || index > static_cast<int>(m_tAtkTeam->m_tSoldiers.size())) continue;
    CombatSoldier& stack = *m_tAtkTeam->m_tSoldiers[index - 1];
    if (!stack.Alive()) continue;
    // initPos is read in each pass rather than up front, because an earlier entry may already have
    // moved this stack.
    m_tAtkTeam->ChangeSoldierInitPos(stack.initPos, slot, false);
  }
}

CombatTeam* CombatField::GetTeam(bool isDefend) const { return isDefend ? m_tDefTeam.get() : m_tAtkTeam.get(); }

CombatHero* CombatField::GetTeamHero(bool isDefend) const {
  CombatTeam* team = GetTeam(isDefend);
  return team ? team->m_tHero.get() : nullptr;
}

// Without a map and both armies this returns silently. A headless round runs to its end inside
// this call, so the caller finds it finished on return; an animated one only gets its frame
// callback here.
void CombatField::StartCombat(bool sync) {
  if (!CheckValid()) return;
  m_logFunc.ResetLog();
  WriteOpeningLines();
  if (m_nFieldStatus != IDLE) {
    printError("Please Reset Field Before Start Combat!");
    return;
  }
  m_bCombatEnd = false;
  m_nFieldStatus = COMBAT;
  m_bSyncRecord = sync;
  m_nCurFrame = 0;
  m_eFrameStatus = FrameStatus::Opening;
  m_nLogicFrame = 0;
  m_nCombatTime = 0;
  m_nShapeCount = 1;
  // A synchronised round reports the attackers' start slots, in list order, before the first step
  // is taken.
  if (m_bSyncRecord && m_control) {
    std::vector<int> slots;
    if (m_tAtkTeam)
      for (const auto& stack : m_tAtkTeam->m_tSoldiers) slots.push_back(stack->initPos);
    m_control->RoundStart(slots);
  }
  if (m_bAnimate) {
    // An entry left from an earlier round is reused; a second one would advance the battle twice
    // per frame.
    if (!m_nUpdateEntryID && m_scheduler)
      m_nUpdateEntryID = m_scheduler->scheduleEveryFrame([this](double dt) { AnimatedFrame(dt); });
    return;
  }
  RunHeadless();
}

// Logs the state the round starts from: seeds, heroes with their buffs, living placed stacks, then
// every map tile. It dereferences the map, so CheckValid must have passed.
void CombatField::WriteOpeningLines() {
  BattleLog& log = m_logFunc;
  // The running seed is logged as its low 28 bits, so -1 shows as 268435455, while the initial
  // seed is logged unmasked.
  log.writeText(LogSite::FieldRandSeed, "rand seed:" + core::formatNumber(m_random.m_nLastSeed & 0xfffffff) +
                                            " init seed " + core::formatNumber(m_nInitSeed) + " restart count " +
                                            core::formatNumber(m_nRestartCount));
  const auto heroLines = [&](CombatTeam* team, const char* side, LogSite buffSite) {
    if (!team || !team->m_tHero) return;
    CombatHero& hero = *team->m_tHero;
    log.CombatDump(hero.attributes, core::Value(std::string(side) + " hero attr"), core::Value(5),
                   log.siteText(LogSite::FieldHeroAttr));
    for (const auto& [id, effect] : hero.m_tBuffs)
      log.writeText(buffSite, core::strprintf("%s hero buff %d lv %d", side, core::clampWhole(id, 0),
                                              core::clampWhole(effect->m_nLevel, 0)));
  };
  const auto stackLines = [&](CombatTeam* team, const char* side) {
    if (!team) return;
    for (const auto& stack : team->m_tSoldiers) {
      // Besides skipping the dead, this guards the tile reads below.
      if (!stack->Alive() || !stack->tile) continue;
      const std::string head = std::string(side) + " soldier " + core::formatNumber(stack->id);
      log.writeText(LogSite::FieldSoldier, head + " tmpl " + core::formatNumber(stack->templateId()) + " initpos " +
                                               core::formatNumber(stack->initPos) + " (" +
                                               core::formatNumber(stack->tile->m_col) + "/" +
                                               core::formatNumber(stack->tile->m_row) + ")");
      log.CombatDump(stack->attributes, core::Value(head + " attr"), core::Value(5),
                     log.siteText(LogSite::FieldSoldierAttr));
    }
  };
  heroLines(m_tAtkTeam.get(), "atkteam", LogSite::FieldAtkHeroBuff);
  heroLines(m_tDefTeam.get(), "defteam", LogSite::FieldDefHeroBuff);
  stackLines(m_tAtkTeam.get(), "atkteam");
  stackLines(m_tDefTeam.get(), "defteam");
  std::vector<HexTile*> tiles = m_tMap->tiles();
  // Ordering by column, then row, makes the lines independent of the order in which the map lists
  // its tiles.
  std::stable_sort(tiles.begin(), tiles.end(), [](const HexTile* a, const HexTile* b) {
    return a->m_col < b->m_col || (a->m_col == b->m_col && a->m_row < b->m_row);
  });
  for (HexTile* tile : tiles) {
    const std::string pos = "map pos " + core::formatNumber(tile->m_col) + "/" + core::formatNumber(tile->m_row);
    if (!tile->m_tSoldier) {
      log.writeText(LogSite::FieldMapEmpty, pos + " no soldier");
      continue;
    }
    auto* stack = static_cast<CombatSoldier*>(tile->m_tSoldier);
    log.writeText(LogSite::FieldMapStack, pos + " have soldier " + core::formatNumber(stack->id));
    // Tile and stack should name each other. If tile 3/2 holds a stack whose own tile is 4/2 or
    // none, the mismatch is printed; nothing is repaired.
    if (stack->tile == tile) continue;
    std::string own = stack->tile
                          ? core::formatNumber(stack->tile->m_col) + "/" + core::formatNumber(stack->tile->m_row)
                          : std::string("nil");
    printError("wrong find tile %d/%d duplicate have soldier %s tile %s", tile->m_col, tile->m_row,
               core::formatNumber(stack->id).c_str(), own.c_str());
  }
}

void CombatField::AnimatedFrame(double dt) {
  if (m_settings.debugOverlayOpen && m_settings.debugOverlayOpen()) {
    // The mark normally moves to the end of the log after each frame. A throw from Update skips
    // that, so the lines of the failed frame are still unprinted and appear here on the next frame
    // if the overlay is open.
    for (std::size_t i = safeLogCount; i < m_logFunc.lineCount(); ++i) {
      const std::string_view line = m_logFunc.line(i);
      printInfo("RGB:0000ffcombat log %zu : %.*s", i + 1, static_cast<int>(line.size()), line.data());
    }
    safeLogCount = m_logFunc.lineCount();
  }
  // The mark is set before the update and cleared after it. If Update throws, it stays set and
  // later frames no longer step the round.
  if (!m_fErrorTime) {
    m_fErrorTime = m_fCombatUseTime;
    Update(dt);
    m_fErrorTime.reset();
  }
  safeLogCount = m_logFunc.lineCount();
}

void CombatField::RunHeadless() {
  if (m_fErrorTime) core::raise("battle field: a failed step was not followed by PrepareCombat");
  RunToEnd(true);
}

// Steps the round until it ends or a bound is broken. With markSteps, a throw from Update leaves
// the field marked as failed; without it, only the bounds checked here set that mark.
void CombatField::RunToEnd(bool markSteps) {
  // Bounds of a round that cannot hang: the opening (one step, the 2 s
  // pause, the enter-skill step), 60 s of entry skills, then m_fMaxTime.
  if (!std::isfinite(m_fMaxTime)) core::raise("battle field: the round has no finite time limit");
  // A limit of 90 s gives 2701 logic frames; the extra one leaves room for the step that notices
  // the end.
  const double maxLogicFrames = std::ceil(std::max(0.0, m_fMaxTime) * 30) + 1;
  const auto fail = [this](const char* why) {
    // Marked as a failed step: no further step until PrepareCombat.
    m_fErrorTime = m_fCombatUseTime;
    core::raise(why);
  };
  while (!m_bCombatEnd && m_nFieldStatus == COMBAT) {
    // Update returns at once while paused, so the loop would otherwise spin forever.
    if (m_bPause) fail("battle field: a paused round cannot run to its end");
    // Logic frames do not count during entry skills, so the limit below cannot catch this phase
    // and it needs its own, in milliseconds.
    if (m_eFrameStatus == FrameStatus::EnterSkills && m_nCombatTime - m_enterSkillStart > 60000)
      fail("battle field: entry skills outlast 60 s");
    if (m_nLogicFrame > maxLogicFrames) fail("battle field: the round outlasts its time limit");
    if (markSteps) m_fErrorTime = m_fCombatUseTime;
    Update(FIELD_CONFIG::UPDATE_DT);
    if (markSteps) m_fErrorTime.reset();
  }
}

// Consumes frame time in fixed steps and carries the remainder over to the next call. A paused
// field returns before adding any time, so there is nothing to catch up on after Resume.
void CombatField::Update(double dt) {
  if (m_bPause) return;
  if (m_nTimeScale) dt = dt * *m_nTimeScale;
  m_fCombatUseTime += dt;
  if (m_timeAnimaFunc) {
    DisplayPause& pause = *m_timeAnimaFunc;
    pause.sum += dt;
    // During the two-second opening display time gathers without any step. What exceeds it is
    // passed on: a sum of 1.98 plus 0.05 leaves a dt of 0.03 for stepping.
    if (pause.sum >= 2) {
      dt = pause.sum - 2;
      m_timeAnimaFunc.reset();
    } else {
      if (animatedWithScene()) {
        // The flags make each effect play once, although the sum stays past its threshold for many
        // frames.
        if (!pause.buffPlayed && pause.sum >= 0.5) {
          pause.buffPlayed = true;
          m_sceneCombat->PlayBuffEffect();
        }
        if (!pause.attrPlayed && pause.sum >= 1.3) {
          pause.attrPlayed = true;
          m_sceneCombat->PlayHeroAttr(false);
          m_sceneCombat->PlayHeroAttr(true);
        }
      }
      return;
    }
  }
  m_fTimeElapsed += dt;
  while (m_fTimeElapsed >= FIELD_CONFIG::UPDATE_DT) {
    // True ends this update even if time for more steps remains; that time waits for the next
    // call. After the opening step this lets the display pause begin before any further step.
    if (Step()) return;
  }
  if (animatedWithScene()) m_sceneCombat->ResortZOrder();
}

// Advances the battle by one step. Returns true when the frame status changed or the round ended,
// in which case no timers fire in this step.
bool CombatField::Step() {
  m_nCurFrame += 1;
  m_logFunc.write(LogSite::FieldFrameStart, "frame %.1f start", m_nCurFrame);
  // Taken off before the switch, so the early returns below also use up their step.
  m_fTimeElapsed -= FIELD_CONFIG::UPDATE_DT;
  m_nCombatTime = stepClock(m_nCurFrame);
  // A missing team counts as waiting and dead stacks are ignored, so neither can hold up the entry
  // phase.
  const auto allWaiting = [](CombatTeam* team) {
    if (!team) return true;
    for (const auto& stack : team->m_tSoldiers)
      if (stack->Alive() && stack->m_eCurStatus != UNIT_STATUS_WAIT) return false;
    return true;
  };
  switch (m_eFrameStatus) {
    case FrameStatus::Opening:
      CheckTriggerAll(TriggerHandle::COMBAT_START);
      OpeningDisplay();
      m_eFrameStatus = FrameStatus::EnterSkillCheck;
      return true;
    case FrameStatus::EnterSkillCheck: {
      bool any = false;
      for (CombatTeam* team : {m_tAtkTeam.get(), m_tDefTeam.get()}) {
        if (!team) continue;
        // Every stack is asked, whatever the earlier answers.
        const auto stacks = team->m_tSoldiers;
        // The copied list keeps the walk valid if a skill adds or removes stacks.
        for (const auto& stack : stacks)
          if (stack->FindEnterSkillToUse()) any = true;
      }
      if (any) {
        m_eFrameStatus = FrameStatus::EnterSkills;
        // The start from which RunToEnd measures its 60 s bound.
        m_enterSkillStart = m_nCombatTime;
      } else {
        m_eFrameStatus = FrameStatus::Fighting;
        CheckTriggerAll(TriggerHandle::COMBAT_ACTION);
      }
      return true;
    }
    case FrameStatus::EnterSkills:
      // While a living stack is still busy, the step goes on to the timers below, so the entry
      // skills can proceed.
      if (allWaiting(m_tAtkTeam.get()) && allWaiting(m_tDefTeam.get())) {
        m_eFrameStatus = FrameStatus::Fighting;
        CheckTriggerAll(TriggerHandle::COMBAT_ACTION);
        return true;
      }
      break;
    case FrameStatus::Fighting:
      // The logic clock counts fighting steps only, so the opening and the entry skills do not use
      // up fighting time.
      m_nLogicFrame += 1;
      m_fCombatLogicTime = m_nLogicFrame * FIELD_CONFIG::UPDATE_DT;
      m_nCombatLogicTime = std::floor(m_fCombatLogicTime * 1000);
      // Checked before the timers, so nothing queued fires in the step that ends the round. The
      // COMBAT_END triggers run before CombatEnd closes it.
      if (CheckCombatEnd()) {
        CheckTriggerAll(TriggerHandle::COMBAT_END);
        CombatEnd();
        return true;
      }
      break;
  }
  FireTimers(m_nCombatTime, m_nCombatLogicTime);
  // Headless rounds skip MiddleUpdate, so the battle's result must not hang on it if both modes
  // are to agree.
  if (m_bAnimate) {
    DebugStart(DebugTag::TeamMidUpdate);
    if (m_tAtkTeam) m_tAtkTeam->MiddleUpdate(FIELD_CONFIG::UPDATE_DT);
    if (m_tDefTeam) m_tDefTeam->MiddleUpdate(FIELD_CONFIG::UPDATE_DT);
    DebugEnd(DebugTag::TeamMidUpdate);
  }
  // A second pass one millisecond later makes up for the clock being rounded down: with the clock
  // at 66, a timer due at 66.5 is reached at 67 in the same step. It also picks up timers that the
  // team updates have just added for this moment.
  FireTimers(m_nCombatTime + 1, m_nCombatLogicTime + 1);
  return false;
}

void CombatField::FireTimers(double frameTime, double logicTime) {
  triggerTinyTimer(m_tinyTimerQueue, frameTime);
  triggerTinyTimer(m_tinyTimerLogicQueue, logicTime);
}

// The order is fixed: attackers before defenders, and each hero before the stacks of its team.
// Changing it would change the order in which triggers act.
void CombatField::CheckTriggerAll(int timing) {
  for (CombatTeam* team : {m_tAtkTeam.get(), m_tDefTeam.get()}) {
    if (!team) continue;
    if (team->m_tHero) team->m_tHero->CheckTrigger(timing);
    // A copy: a trigger may summon a stack into the list being walked.
    const auto stacks = team->m_tSoldiers;
    for (const auto& stack : stacks) stack->CheckTrigger(timing);
  }
}

void CombatField::OpeningDisplay() {
  std::vector<CombatEffectEntry> shown[2];
  int side = 0;
  for (CombatTeam* team : {m_tAtkTeam.get(), m_tDefTeam.get()}) {
    // Asked for even without a scene, so headless and animated rounds make the same calls on the
    // teams.
    if (team) shown[side] = team->OpeningEffects();
    ++side;
  }
  if (animatedWithScene()) {
    for (const auto& entry : shown[0]) m_sceneCombat->PushCombatEffect(entry, false);
    for (const auto& entry : shown[1]) m_sceneCombat->PushCombatEffect(entry, true);
    m_sceneCombat->PlayEnterEffect(false);
    m_sceneCombat->PlayEnterEffect(true);
  }
  // Set in headless rounds too, where the two seconds pass as updates without steps.
  m_timeAnimaFunc = DisplayPause{};
}

void CombatField::SkipCombat() {
  // Only an unpaused running round whose steps have not failed can reach
  // its end; one that cannot (entry skills that never end) raises.
  if (!m_bAnimate || m_bPause || m_nFieldStatus != COMBAT || m_fErrorTime) return;
  // The remaining steps run inside this call with m_bAnimate still set, so MiddleUpdate and the
  // scene calls go on as in played frames.
  RunToEnd(false);
}

// The flag alone stops the battle; the sprites are paused separately because they belong to the
// scene.
void CombatField::Pause() {
  m_bPause = true;
  if (!animatedWithScene()) return;
  for (SoldierSpriteView* sprite : m_sceneCombat->soldierSprites()) sprite->Pause();
  for (ProjectileSpriteView* sprite : m_sceneCombat->projectileSprites()) sprite->Pause();
}

void CombatField::Resume() {
  m_bPause = false;
  if (!animatedWithScene()) return;
  for (SoldierSpriteView* sprite : m_sceneCombat->soldierSprites()) sprite->Resume();
  for (ProjectileSpriteView* sprite : m_sceneCombat->projectileSprites()) sprite->Resume();
}

// Update multiplies the frame time by this, so the number of steps changes and not their length:
// at scale 2, a frame worth one step runs two.
void CombatField::SetTimeScale(double scale) {
  m_nTimeScale = scale;
  if (!animatedWithScene()) return;
  for (SoldierSpriteView* sprite : m_sceneCombat->soldierSprites()) sprite->SetTimeScale(scale);
}

// Queued on the frame clock, which also moves during the opening and the entry skills. Both queues
// draw their keys from the same m_keys.
TimerRef CombatField::AddTimer(double start, TimerCall fn, double count, double interval) {
  TimerRef timer = TinyTimer::Create(start, std::move(fn), count, interval, m_keys);
  m_tinyTimerQueue.pushData(timer);
  return timer;
}

// Queued on the logic clock, which stands at 0 until fighting begins. During entry skills this
// queue is still checked, at times 0 and 1.
TimerRef CombatField::AddLogicTimer(double start, TimerCall fn, double count, double interval) {
  TimerRef timer = TinyTimer::Create(start, std::move(fn), count, interval, m_keys);
  m_tinyTimerLogicQueue.pushData(timer);
  return timer;
}

// A timer must go back to the queue it was added to: this one for AddTimer, RemoveLogicTimer for
// AddLogicTimer. Null is ignored.
void CombatField::RemoveTimer(const TimerRef& timer) {
  if (timer) m_tinyTimerQueue.popElement(timer);
}
void CombatField::RemoveLogicTimer(const TimerRef& timer) {
  if (timer) m_tinyTimerLogicQueue.popElement(timer);
}
void CombatField::UpdateTimer(const TimerRef& timer) {
  if (timer) m_tinyTimerQueue.changeElement(timer);
}
void CombatField::UpdateLogicTimer(const TimerRef& timer) {
  if (timer) m_tinyTimerLogicQueue.changeElement(timer);
}

// Cycles through 1 to 16777216 and never gives 0: at 16777216 the mask leaves 0, and the next
// value is 1.
void CombatField::ShapeChange() { m_nShapeCount = (m_nShapeCount & 0xffffff) + 1; }

FieldTemplates& CombatField::templates() {
  if (!m_templates) core::raise("battle field: no template source");
  return *m_templates;
}

// Builds a new table on each call, with one entry of level and template for each active skill the
// source lists at this star. Raises when no template source is set.
core::Value CombatField::GetSoldierInfo(double tmplId, double star, double level) {
  FieldTemplates& source = templates();
  auto skills = core::Table::make();
  for (const auto& [skId, skLv] : source.GetSoldierActiveSkills(tmplId, star)) {
    const core::Value tmpl = records::skillValue(source.GetSkillTmpl(skId));
    skills->push(core::Table::map({{core::Value("level"), core::Value(skLv)}, {core::Value("template"), tmpl}}));
  }
  return core::Table::map({{core::Value("level"), core::Value(level)},
                           {core::Value("star"), core::Value(star)},
                           {core::Value("template"), source.GetSoldierTemplate(tmplId)},
                           {core::Value("skills"), core::Value(skills)},
                           {core::Value("attributes"), source.GetSoldierAttrs(tmplId, star, level)}});
}

core::Ref<const skill::SkillTmpl> CombatField::GetSoldierSkillTmpl(int id) { return templates().GetSkillTmpl(id); }

core::Value CombatField::GetProjectileTmpl(double id) { return templates().GetProjectileTmpl(id); }

// Pairs with DebugEnd under the same tag. Starting a tag again overwrites its start time, so a tag
// cannot be nested within itself.
void CombatField::DebugStart(DebugTag tag) {
  if (m_settings.cpuClock) m_debugInfo[static_cast<std::size_t>(tag)].start = m_settings.cpuClock();
}

void CombatField::DebugEnd(DebugTag tag) {
  DebugEntry& entry = m_debugInfo[static_cast<std::size_t>(tag)];
  if (m_settings.cpuClock) entry.total += m_settings.cpuClock() - entry.start;
  // Counted even without a clock, when the total stays unchanged.
  entry.count += 1;
}

// May be called repeatedly. Clearing the id is what lets StartCombat schedule a new callback.
void CombatField::RemoveEntry() {
  if (!m_nUpdateEntryID) return;
  if (m_scheduler) m_scheduler->unschedule(*m_nUpdateEntryID);
  m_nUpdateEntryID.reset();
}

}  // namespace combat
