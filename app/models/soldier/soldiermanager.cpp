/*
 * Joins the soldier tables read from config files with the player's records to answer questions
 * about templates, barracks limits, level tags, recruits and owned kinds. The race lists and carry
 * rows are filled by init, which must therefore run before they are asked for, while the barracks
 * and level-up tables are read on demand into member slots. Templates pass through
 * completeTemplate as they load, and that step also files each kind's base skill, so
 * GetSoldierBaseSkill relies on a template load. Records are walked anew for each question; scan
 * keeps only their dataIds, to tell newly gained soldiers from known ones.
 */
#include "app/models/soldier/soldiermanager.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/logicglobaldef.hpp"
#include "app/models/soldier/records.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/node.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {
namespace {

const core::LogDomain kLog("soldier");

constexpr const char* kRaceFile = "config/soldier/barracklv";
constexpr const char* kCarryFile = "config/soldier/soldiercarry";
constexpr const char* kBarrackFile = "config/home/barracks";
constexpr const char* kUpgradeFile = "config/soldier/upgradelevel";
constexpr const char* kLevelTagFormat = "{1}(+{2})";
constexpr int kBuildingFuncSoldier = 6;
constexpr int kBuildingFuncRecruit = 23;

std::string numberText(double v) { return core::formatNumber(v); }

// The editor keeps nothing: every request reads anew.
app::RecordFamily::Options familyOptions(const app::FileReader& reader, bool editor, app::RecordFamily::Check check) {
  app::RecordFamily::Options options = app::RecordFamily::over(reader);
  options.fresh = editor;
  options.check = std::move(check);
  return options;
}

}  // namespace

SoldierManager::SoldierManager(app::MyApp& app, std::string key) : SoldierManager(app, std::move(key), Options{}) {}

// The initializers rely on the declaration order in the class: reader_ and editor_ come before
// both record families, which use them here. The check captures this, so a manager must stay at
// its address once built.
SoldierManager::SoldierManager(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      reader_(app::readerOr(std::move(options.reader))),
      editor_(options.editor),
      templates_("config/soldiers/",
                 familyOptions(reader_, editor_,
                               [this](double id, core::Value tmpl) { return completeTemplate(id, std::move(tmpl)); })),
      attrTables_("config/soldierattrs/", familyOptions(reader_, editor_, {})) {}

void SoldierManager::init() {
  templates_.clear();
  // The listeners live as long as the program, the manager as long as its
  // app: they do nothing once it has gone.
  aliveToken_ = std::make_shared<bool>(true);
  // The listeners hold only a weak pointer, so the token dies with the manager and a late change
  // finds nothing to lock. Capturing the shared pointer instead would keep the token alive and let
  // the callback reach a destroyed manager.
  std::weak_ptr<bool> weak = aliveToken_;
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"soldier"}, [this, weak](const core::Value&, const core::Value&) {
    if (weak.lock()) scan();
  });
  // This first scan records what the player already owns without queueing it; later scans from the
  // listener announce only what is added.
  scan();
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"playerReset"}, [this, weak](const core::Value&, const core::Value&) {
    if (weak.lock()) playerReset();
  });
  const core::Value races = readTable(kRaceFile);
  if (!races.isTable()) {
    kLog.printError("traceTmpls data template not exist");
    core::raise("soldier: the race lists \"" + std::string(kRaceFile) + "\" are missing");
  }
  // Lists are numbered from 1 without gaps, and the first missing number ends the walk. Race r
  // lands at index r - 1, which raceList undoes.
  for (double r = 1;; ++r) {
    core::Value list = races.asTable().get(r);
    if (!list.isTable()) break;
    raceLists_.push_back(list);
  }
  const core::Value carry = readTable(kCarryFile);
  if (!carry.isTable()) {
    kLog.printError("%s template not exist", kCarryFile);
    core::raise("soldier: the carry rows \"" + std::string(kCarryFile) + "\" are missing");
  }
  for (double i = 1;; ++i) {
    const core::Value row = carry.asTable().get(i);
    if (!row.isTable()) break;
    // The key is the row's own level field, not its place in the file. If two rows name the same
    // level, the later one wins.
    carry_[num(row, "level")] = num(row, "carry");
  }
}

std::vector<core::Ref<core::HostObject>> SoldierManager::records(std::string_view tag, const char* field,
                                                                 double value) {
  return sortedRecords(playerData(), tag, field, value);
}

const playerdata::PlayerDataMgr& SoldierManager::playerData() { return *getApp().manager<playerdata::PlayerDataMgr>(); }

core::Value SoldierManager::readTable(const std::string& name) { return app::readRecord(reader_, name); }

// Each file needs a slot of its own, since the slot is what keeps the table between calls. The
// returned reference points into that slot and is good only while the slot holds the same table.
const core::Table& SoldierManager::heldTable(const std::string& name, core::Value& slot) {
  return app::keptTable(reader_, name, slot).asTable();
}

core::Ref<city::CityMgr> SoldierManager::city() { return getApp().managerIfAny<city::CityMgr>(); }

// Gives none both when the app has no city manager and when no building template has this func. A
// caller that gets an id may therefore use city() without testing it again, as barrackLevel and
// GetSoldierPreBuildAmount do.
std::optional<double> SoldierManager::funcBuilding(int func) {
  core::Ref<city::CityMgr> c = city();
  if (!c) return std::nullopt;
  const core::Value tmpl = c->GetBuildingTmplOne("func", func);
  const core::Value id = app::recordField(tmpl, "id");
  if (!id.isNumber()) return std::nullopt;
  return id.asNumber();
}

// Keeps two cases apart: -1 means the city has no such building template, while 0 means the
// template exists but the building has no level yet. Negative levels are raised to 0 so that they
// cannot be mistaken for the first case.
int SoldierManager::barrackLevel() {
  const std::optional<double> id = funcBuilding(kBuildingFuncSoldier);
  if (!id) return -1;
  return std::max(0, city()->GetBuildingLevel(*id));
}

// ---- templates ----

core::Value SoldierManager::GetSoldierTemplate(double tmplId) {
  core::Value tmpl = findSoldierTemplate(tmplId);
  if (tmpl.isNil()) core::raise("soldier: can't find soldier tmpl " + numberText(tmplId));
  return tmpl;
}

core::Value SoldierManager::findSoldierTemplate(double tmplId) { return templates_.get(tmplId); }

// Runs as the check of the templates_ family. A record that is not a table becomes nil, which
// findSoldierTemplate hands on and GetSoldierTemplate turns into an error; a missing base skill
// raises here, for both of them.
core::Value SoldierManager::completeTemplate(double tmplId, core::Value tmpl) {
  if (!tmpl.isTable()) return {};
  core::Table& t = tmpl.asTable();
  if (!t.has("resid")) t.set("resid", t.get("tmplid"));
  // skills is keyed by number, and the base skill is the entry under -1.
  const core::Value byStar = t.get("skills");
  const core::Value base = byStar.isTable() ? byStar.asTable().get(-1.0) : core::Value();
  const core::Value baseId = app::recordField(base, "skId");
  if (!baseId.isNumber()) {
    kLog.printError("soldier tmpl %s no base skill", numberText(tmplId).c_str());
    core::raise("soldier: tmpl " + numberText(tmplId) + " has no base skill");
  }
  core::Ref<const skill::SkillTmpl> skillTmpl = getApp().manager<skill::SkillManager>()->skillTmplOf(baseId);
  if (!skillTmpl) {
    kLog.printError("soldier tmpl %s base skill %s not exist", numberText(tmplId).c_str(),
                    numberText(baseId.asNumber()).c_str());
    core::raise("soldier: tmpl " + numberText(tmplId) + " base skill " + numberText(baseId.asNumber()) +
                " does not exist");
  }
  // The filed skill keeps its own type; the soldier owns a copy marked as
  // a base skill, so no reader's answer depends on what loaded first.
  t.set("baseRange", core::Value(skillTmpl->range));
  // In the editor the copy is not filed, because it would outlive the template that is read anew
  // at every call.
  if (!editor_) baseSkills_[tmplId] = skillTmpl->baseSkillCopy();
  return tmpl;
}

// Looks in baseSkills_ first, then loads the template for its side effect: completeTemplate files
// the copy, and the second lookup finds it. Only when nothing was filed, as in the editor, is a
// copy made on the spot.
core::Ref<const skill::SkillTmpl> SoldierManager::GetSoldierBaseSkill(double tmplId) {
  if (auto it = baseSkills_.find(tmplId); it != baseSkills_.end()) return it->second;
  const core::Value tmpl = GetSoldierTemplate(tmplId);
  if (auto it = baseSkills_.find(tmplId); it != baseSkills_.end()) return it->second;
  // The editor keeps nothing: a fresh copy each time.
  const double id = num(tmpl.asTable().get("skills").asTable().get(-1.0), "skId");
  core::Ref<const skill::SkillTmpl> s = getApp().manager<skill::SkillManager>()->skillTmplOf(id);
  return s ? s->baseSkillCopy() : nullptr;
}

core::Value SoldierManager::GetAllBarrackTmpl() {
  heldTable(kBarrackFile, barracks_);
  return barracks_;
}

// Without a barracks template in the city the answer is nil, even when a level is passed in.
// Otherwise the given level is used, or the city's own level when none is given.
core::Value SoldierManager::GetBarrackTmpl(std::optional<int> barrackLv) {
  const int own = barrackLevel();
  if (own < 0) return {};
  const core::Table& rows = heldTable(kBarrackFile, barracks_);
  return rows.get(static_cast<double>(barrackLv.value_or(own)));
}

// Level 0 allows nothing. A level without a row falls back to the last row: with rows 1 to 3,
// level 5 gets the buildAmount of row 3. Without a barracks template in the city the argument is
// ignored and the last row counts too.
double SoldierManager::GetSoldierBuildLimit(std::optional<int> barrackLv) {
  const core::Table& rows = heldTable(kBarrackFile, barracks_);
  const int own = barrackLevel();
  if (own >= 0) {
    const int lv = barrackLv.value_or(own);
    if (lv == 0) return 0;
    const core::Value row = rows.get(static_cast<double>(lv));
    if (row.isTable()) return num(row, "buildAmount");
  }
  // The last row: rows run from level 1 without gaps.
  core::Value last;
  for (double l = 1;; ++l) {
    core::Value row = rows.get(l);
    if (!row.isTable()) break;
    last = row;
  }
  return num(last, "buildAmount");
}

// The level plays no part: the queue size is the trainer field of the player record.
double SoldierManager::GetSoldierBuildQueue(std::optional<int>) {
  return num(core::Value(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player")), "trainer");
}

namespace {
// Finds the smallest row key whose field reaches soldierLv, or -1 when no row does. With field
// values 10, 15 and 20 in rows 1 to 3, a soldierLv of 12 gives 2. The minimum is tracked by hand,
// so the order in which forEach visits the rows does not matter.
int lowestLevel(const core::Table& rows, const char* field, double soldierLv) {
  int best = -1;
  rows.forEach([&](const core::Value& k, const core::Value& row) {
    if (!k.isNumber() || num(row, field) < soldierLv) return;
    const std::optional<int> l = core::wholeIn<int>(k, {.lo = 0});
    if (l && (best < 0 || *l < best)) best = *l;
  });
  return best;
}
}  // namespace

int SoldierManager::GetSoldierNeedBarrack(double soldierLv) {
  return lowestLevel(heldTable(kBarrackFile, barracks_), "soldierLv", soldierLv);
}

int SoldierManager::GetSoldierBuildNeedBarrack(double soldierLv) {
  return lowestLevel(heldTable(kBarrackFile, barracks_), "soldierBuildLv", soldierLv);
}

core::Value SoldierManager::GetSoldierUpLvTmpl(double tmplId, double level) {
  const core::Value tmpl = GetSoldierTemplate(tmplId);
  // upgradelevel is either the kind's own table of rows or a number that picks one from the shared
  // file. Anything else counts as number 0. A missing table or row gives nil, which the level tag
  // methods answer by showing the plain level.
  const core::Value choice = tmpl.asTable().get("upgradelevel");
  core::Value table;
  if (choice.isTable()) {
    table = choice;
  } else {
    table = heldTable(kUpgradeFile, upgradeLevels_).get(choice.numberOr(0));
  }
  if (!table.isTable()) return {};
  const core::Value row = table.asTable().get(level);
  return row.isTable() ? row : core::Value();
}

std::string SoldierManager::GetSoldierLevelTag(double tmplId, double level) {
  const core::Value row = GetSoldierUpLvTmpl(tmplId, level);
  const core::Value tag = app::recordField(row, "lvTag");
  const double sub = num(row, "lvSubTag");
  // The tag fills {1} and the sub-level {2}, so a tag of 10 with a sub-level of 3 reads 10(+3). A
  // sub-level without a tag is not shown here; the plain level is returned instead.
  if (!tag.isNil() && sub > 0) return app::Localization::GetDescText(kLevelTagFormat, tag, sub);
  if (tag.isNumber()) return numberText(tag.asNumber());
  if (tag.isText()) return std::string(tag.asText());
  return numberText(level);
}

void SoldierManager::SetSoldierLevelTag(double tmplId, double level, engine::Node* levelLabel, engine::Node* subLabel,
                                        engine::Node* wholeLabel) {
  const core::Value row = GetSoldierUpLvTmpl(tmplId, level);
  const core::Value tag = app::recordField(row, "lvTag");
  const double sub = num(row, "lvSubTag");
  if (levelLabel) {
    const core::Value argv[] = {tag.isNil() ? core::Value(level) : tag};
    app::ViewUtil::SetLocalString(levelLabel, argv);
  }
  if (subLabel) {
    subLabel->setVisible(sub > 0);
    if (sub > 0) {
      const core::Value argv[] = {core::Value(sub)};
      app::ViewUtil::SetLocalString(subLabel, argv);
      // Must come after the level text is written, because the offset is the width of that text.
      // Only x moves; y stays as laid out.
      if (levelLabel) subLabel->setPosition(levelLabel->getContentSize().width, subLabel->getPosition().y);
    }
  }
  if (wholeLabel) {
    const core::Value argv[] = {core::Value(GetSoldierLevelTag(tmplId, level))};
    app::ViewUtil::SetLocalString(wholeLabel, argv);
  }
}

// The level must match a carry row exactly; one between or beyond the rows gives nil, not the
// nearest row.
core::Value SoldierManager::GetSoldierLvLimit(double level) const {
  auto it = carry_.find(level);
  return it == carry_.end() ? core::Value() : core::Value(it->second);
}

double SoldierManager::GetFastTrainCostGold(double seconds) {
  // Written as a negated comparison so that NaN also costs nothing. Begun minutes count in full:
  // 61 seconds are charged as 2 minutes.
  if (!(seconds > 0)) return 0;
  return std::ceil(seconds / 60) * LogicGlobalDef::InstantSoldierTrainPrice;
}

// Works out the recruits waiting now from the last stored amount plus the ticks since. Take a
// refreshTime of 1000, a buildTime of 600 and a server time of 2900: the last tick fell at 2800.
// With preBuildTime 1600 that makes 2 ticks, so a stored 5 and a buildAmt of 10 give 25, capped at
// totalAmt. Without a record the answer is 0; without a building or its row, the stored amount is
// returned uncapped.
double SoldierManager::GetSoldierPreBuildAmount(double tmplId) {
  core::Ref<core::HostObject> record = GetSoldierDataByTmplId(tmplId);
  if (!record) return 0;
  const core::Value rec(record);
  const double stored = num(rec, "preBuildAmt");
  const std::optional<double> office = funcBuilding(kBuildingFuncRecruit);
  if (!office) return stored;
  core::Ref<core::HostObject> building = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(
      "homebuilding", core::Table::map({{core::Value("tmplId"), core::Value(*office)}}).get());
  if (!building) return stored;
  const core::Value row = city()->GetRecruitTmpl(core::clampWhole(num(core::Value(building), "level"), 0, {.lo = 0}));
  if (!row.isTable()) return stored;
  const double buildTime = num(row, "buildTime");
  const double total = num(row, "totalAmt");
  // A tick of no length never comes.
  if (!(buildTime > 0)) return std::min(total, stored);
  const double refresh = num(core::Value(building), "refreshTime");
  const double now = static_cast<double>(app::SyncTimer::GetServerTime().first);
  const double lastTick = refresh + std::floor((now - refresh) / buildTime) * buildTime;
  const double preTime = num(rec, "preBuildTime");
  // A preBuildTime of 0 means none was stored, so counting starts at the building's refreshTime.
  const double start = preTime != 0 ? preTime : refresh;
  // The floor of 0 covers a start later than the last tick, which would otherwise take away from
  // the stored amount.
  const double ticks = std::max(0.0, std::floor((lastTick - start) / buildTime));
  return std::min(total, stored + ticks * num(row, "buildAmt"));
}

// ---- the player's kinds ----

std::vector<core::Ref<core::HostObject>> SoldierManager::GetAllSoldiers() {
  std::vector<core::Ref<core::HostObject>> all = records("soldier");
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    const double ta = num(core::Value(a), "tmplId"), tb = num(core::Value(b), "tmplId");
    if (ta != tb) return ta < tb;
    return num(core::Value(a), "dataId") > num(core::Value(b), "dataId");
  });
  return all;
}

core::Ref<core::HostObject> SoldierManager::GetSoldierDataByTmplId(double tmplId) {
  const SortedWalk found(playerData(), "soldier", "tmplId", tmplId);
  return found.empty() ? nullptr : found.rows().front().second;
}

double SoldierManager::GetMaxLevel() {
  double best = 0;
  for (const auto& r : records("soldier")) best = std::max(best, num(core::Value(r), "level"));
  return best;
}

// Race numbers start at 1. Since GetRaceSoldiers looks up its list before anything else, asking
// for kAllRaces also needs a sixth list in the file.
const core::Table& SoldierManager::raceList(int race) {
  if (race < 1 || race > static_cast<int>(raceLists_.size()))
    core::raise("soldier: no race list " + std::to_string(race));
  return raceLists_[static_cast<std::size_t>(race - 1)].asTable();
}

// A record's own race overrides its template's. A mismatch does not end the walk, because another
// record of the same kind may carry the race asked for.
bool SoldierManager::ownsRaceKind(const SortedWalk& soldiers, double tmplId, int race) {
  for (const auto& [id, r] : soldiers) {
    if (r->member("tmplId").numberOr(0) != tmplId) continue;
    const core::Value own = r->member("race");
    if ((own.isNil() ? num(GetSoldierTemplate(tmplId), "race") : own.numberOr(0)) == race) return true;
  }
  return false;
}

bool SoldierManager::barracksList(const core::Value& tmpl, int barracks) {
  const double need = num(tmpl, "barracklv");
  // A kind without a required level is listed even when there is no barracks at all.
  return need == 0 || (barracks != -1 && barracks >= need);
}

std::vector<core::Ref<app::MergedRecord>> SoldierManager::GetRaceSoldiers(int race) {
  const core::Table& list = raceList(race);
  std::vector<core::Ref<app::MergedRecord>> out;
  // Shares its entries with out, so a keyId set through this map shows in the result. If two
  // records have the same tmplId, emplace keeps the first, and the second stays at keyId 0.
  std::map<double, core::Ref<app::MergedRecord>> owned;
  for (const auto& r : records("soldier")) {
    const core::Value rec(r);
    const double t = num(rec, "tmplId");
    const core::Value tmpl = GetSoldierTemplate(t);
    auto entry = app::MergeInfo(rec, tmpl);
    if (race != kAllRaces && num(core::Value(entry), "race") != race) continue;
    entry->set("raceId", core::Value(race));
    entry->set("istmpl", core::Value(0));
    // 0 stands for not in the race list; the list walk below overwrites it with the place, which
    // starts at 1.
    entry->set("keyId", core::Value(0));
    owned.emplace(t, entry);
    out.push_back(entry);
  }
  const int barracks = barrackLevel();
  for (double k = 1;; ++k) {
    const core::Value id = list.get(k);
    if (!id.isNumber()) break;
    const double t = id.asNumber();
    if (auto it = owned.find(t); it != owned.end()) {
      it->second->set("keyId", core::Value(k));
      continue;
    }
    const core::Value tmpl = GetSoldierTemplate(t);
    if (!barracksList(tmpl, barracks)) continue;
    // A kind not yet owned is dressed up as a record, with its tmplId standing in as dataId, so
    // that both sorts of entry offer the same fields. istmpl tells them apart.
    auto entry = app::MergeInfo(tmpl);
    const core::Value initLv = tmpl.asTable().get("initLv");
    entry->set("tmplId", core::Value(t));
    entry->set("star", core::Value(0));
    entry->set("level", core::Value(initLv.isNumber() ? initLv.asNumber() : 1.0));
    entry->set("new", core::Value(0));
    entry->set("dataId", core::Value(t));
    entry->set("istmpl", core::Value(1));
    entry->set("keyId", core::Value(k));
    entry->set("raceId", core::Value(race));
    out.push_back(entry);
  }
  // Owned first, then list place, then template: a strict order that agrees
  // with the id comparison wherever that one is consistent.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    // An owned kind at list place 3 has a key starting 0, 3 and so precedes an unowned one at
    // place 1, whose key starts 1, 1.
    const auto key = [](const core::Ref<app::MergedRecord>& e) {
      return std::make_tuple(e->get("istmpl").numberOr(0), e->get("keyId").numberOr(0), e->get("tmplId").numberOr(0));
    };
    return key(a) < key(b);
  });
  return out;
}

// ---- new soldiers ----

void SoldierManager::scan() {
  const bool first = !scanned_;
  scanned_ = true;
  for (const auto& r : records("soldier")) {
    const double id = num(core::Value(r), "dataId");
    // Ids are remembered on the first pass too, and are not dropped when a record disappears, so a
    // dataId that comes back is not announced twice.
    if (!known_.insert(id).second) continue;
    if (!first) newQueue_.push_back(id);
  }
}

void SoldierManager::playerReset() {
  known_.clear();
  newQueue_.clear();
  // Must be cleared before the scan; otherwise everything the player owns after the reset would be
  // queued as new.
  scanned_ = false;
  scan();
}

void registerSoldierManager() { app::registerManager<SoldierManager>(SoldierManager::kKey); }

}  // namespace soldier
