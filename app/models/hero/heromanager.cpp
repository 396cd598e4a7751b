/*
 * Answers questions about heroes from template files, the growth tables and the player-data
 * records, and prices skill upgrades. init has to run before the upgrade costs are asked, because
 * it loads the growth rows they read. Skill, item and cost managers are looked up at each call and
 * may be absent, which gives null, nil or "cannot pay". Checking, listing and refunding a skill
 * upgrade all walk the same numbered cost fields, so a change to that walk affects all three.
 */
#include "app/models/hero/heromanager.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/hero/herolog.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace hero {
namespace {

// The cost type under which skill books are charged; the param beside it is then the book's id.
constexpr double kCostItem = 4;

// The same number is stored as both "amount" and "value", so a reader of either field gets it.
core::Ref<core::Table> costRecord(double type, double param, double value) {
  return core::Table::map({{core::Value("type"), core::Value(type)},
                           {core::Value("param"), core::Value(param)},
                           {core::Value("amount"), core::Value(value)},
                           {core::Value("value"), core::Value(value)}});
}

// The numbered costs of an upgrade row, from 1 to the first number without
// a costtype.
template <class F>
void forEachNumberedCost(const core::Value& row, F&& f) {
  // Numbering must have no gaps: a row with costtype1 and costtype3 but no costtype2 yields only
  // the first cost. A type that is present but not a number is passed on as 0.
  for (int n = 1;; ++n) {
    const std::string i = std::to_string(n);
    const core::Value type = app::recordField(row, "costtype" + i);
    if (type.isNil()) return;
    f(type.numberOr(0), numberOf(row, "costparam" + i), numberOf(row, "costvalue" + i));
  }
}

}  // namespace

namespace {

// Hero templates: texts translated, resid defaulting to the template id;
// the editor reads them afresh.
app::RecordFamily::Options templateOptions(const HeroManager::Options& options) {
  app::RecordFamily::Options family = app::RecordFamily::over(options.reader);
  family.translate = true;
  family.fresh = options.editor;
  // A file that is not a table is turned into nil here. The default is written into the loaded
  // table itself, so a template with tmplid 12 and no resid is handed out with resid 12.
  family.check = [](double, core::Value tmpl) {
    if (!tmpl.isTable()) return core::Value();
    core::Table& t = tmpl.asTable();
    if (t.get("resid").isNil()) t.set("resid", t.get("tmplid"));
    return tmpl;
  };
  return family;
}

// The templates the models below this one read: the running app's hero
// manager, made on first use as any manager is.
class AppHeroTemplates final : public app::HeroTemplates {
 public:
  core::Value heroTemplate(double id) override {
    if (!app::AppStatic) return {};
    return app::AppStatic->manager<HeroManager>()->GetHeroTemplate(id);
  }
};

AppHeroTemplates appHeroTemplates;

}  // namespace

HeroManager::HeroManager(app::MyApp& app, std::string key) : HeroManager(app, std::move(key), Options{}) {}

// Members are initialised in the order the class declares them, not the order of this list. The
// two record families must stay declared before reader_, because they copy options.reader and
// reader_ then moves it away.
HeroManager::HeroManager(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      m_tHeroTemplate(kTemplateFolder, templateOptions(options)),
      attrSchoolTmpl(kAttrSchoolFolder, options.reader),
      reader_(app::readerOr(std::move(options.reader))),
      editor_(options.editor),
      heroSaleSkill_(options.heroSaleSkill) {
  // registerHeroManager installs the same object, so a manager constructed directly also makes the
  // service available. The service still asks the running app's manager, which need not be this
  // one.
  app::installService<app::HeroTemplates>(appHeroTemplates);
}

void HeroManager::init() {
  m_tHeroTemplate.clear();
  STRENGTH = CONSTITUTION = INTELLIGENCE = 0.01;
  LEADERSHIP = 1.0;
  MAX_HERO = 100;
  // A missing table file raises here, before startWatch, so the watch does not start on a manager
  // without growth data.
  growth.load(reader_);
  startWatch();
}

std::vector<std::pair<double, core::Value>> HeroManager::records(std::string_view tag, const char* field,
                                                                 double value) const {
  std::vector<std::pair<double, core::Value>> out;
  recordsInto(out, tag, field, value);
  return out;
}

void HeroManager::recordsInto(std::vector<std::pair<double, core::Value>>& out, std::string_view tag, const char* field,
                              double value) const {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const core::Table* filter = field ? playerdata::fieldFilter(field, core::Value(value)) : nullptr;
  // Clearing keeps the vector's capacity, so a caller that passes the same buffer again avoids
  // most new allocations.
  out.clear();
  data.ForEachPlayerData(tag, filter,
                         [&](const core::Value& id, const core::Value& row) { out.emplace_back(id.numberOr(0), row); });
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

core::Value HeroManager::record(std::string_view tag, double id) const {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> r = data.GetPlayerData(tag, id);
  return r ? core::Value(r) : core::Value();
}

bool HeroManager::funcOpen(int id) { return app::isFuncOpen(id); }

core::Ref<const skill::SkillTmpl> HeroManager::skillTmpl(double id) {
  // 0 is an empty slot or field, not a skill to look up (and log as missing).
  if (!(id > 0)) return nullptr;
  // The test above also turns away negative ids and NaN, since neither is greater than 0.
  core::Ref<skill::SkillManager> skills = getApp().managerIfAny<skill::SkillManager>();
  return skills ? skills->skillTmplOf(id) : nullptr;
}

// The caller picks the kind of template by passing the ItemManager getter, so the check for an
// absent item model is written once.
core::Value HeroManager::itemTemplate(core::Value (item::ItemManager::*get)(double), double id) {
  core::Ref<item::ItemManager> items = getApp().managerIfAny<item::ItemManager>();
  return items ? (*items.*get)(id) : core::Value();
}

// Without a cost manager nothing can be paid, so the answer is false even for a value of 0. A type
// such as 4.5 is refused in the same way, not rounded.
bool HeroManager::checkCost(double type, double param, double value, bool hint) {
  core::Ref<cost::CostMgr> costs = getApp().managerIfAny<cost::CostMgr>();
  if (!costs) return false;
  // A cost type is a whole number; any other names no cost to pay.
  const std::optional<int> kind = core::wholeIn<int>(type);
  return kind && costs->CheckCost(*kind, param, value, hint).first;
}

core::Value HeroManager::GetHeroTemplate(double id) {
  const core::Value tmpl = m_tHeroTemplate.get(id);
  // Nothing is kept: every later call reads and tells again.
  if (tmpl.isNil()) kLog.printInfo("RGB:ff0000can't find hero tmpl %s", core::formatNumber(id).c_str());
  return tmpl;
}

core::Value HeroManager::GetSchoolAttrTmpl(double id) { return attrSchoolTmpl.get(id); }

// A record alone is not enough: the id must also have a template, which is checked first and
// spares the record walk when there is none.
bool HeroManager::HasVisitAttrSchool(double id) {
  if (GetSchoolAttrTmpl(id).isNil()) return false;
  return !records("attrschool", "tmplId", id).empty();
}

double HeroManager::GetPlayerAttr(std::string_view key) {
  double sum = 0;
  // Each record counts by itself, so two records with the same tmplId add that template's value
  // twice. A record whose template is missing adds nothing.
  for (const auto& [rid, r] : records("attrschool")) {
    const core::Value tmpl = GetSchoolAttrTmpl(numberOf(r, "tmplId"));
    if (tmpl.isTable()) sum += numberOf(tmpl, key);
  }
  return sum;
}

bool HeroManager::CheckSkillUpgradeCost(const core::Value& skill, double level, bool showHint) {
  // A level without a row counts as not payable, while GetSkillUpgradeCost gives an empty list for
  // it. An empty list therefore doesn't tell whether the upgrade is free or doesn't exist.
  const core::Value row = growth.GetSkillUpgradeTmpl(numberOf(skill, "quality"), level);
  if (row.isNil()) return false;
  bool ok = true;
  forEachNumberedCost(row, [&](double type, double param, double value) {
    // Only the first shortage is tested, so only its hint shows.
    if (ok && value > 0 && !checkCost(type, param, value, showHint)) ok = false;
  });
  if (!ok) return false;
  // Books are charged only when the skill names a book and the row asks for a positive number.
  // They are tested last, so their hint shows only when every numbered cost can be paid.
  const double book = numberOf(skill, "book"), books = numberOf(row, "book");
  if (book > 0 && books > 0 && !checkCost(kCostItem, book, books, showHint)) return false;
  return true;
}

core::Ref<core::Table> HeroManager::GetSkillUpgradeCost(const core::Value& skill, double level) {
  auto out = core::Table::make();
  const core::Value row = growth.GetSkillUpgradeTmpl(numberOf(skill, "quality"), level);
  if (row.isNil()) return out;
  const double book = numberOf(skill, "book"), books = numberOf(row, "book");
  // Books lead the list here, although the check tests them last and the refund appends them at
  // the end.
  if (book > 0 && books > 0) out->push(core::Value(costRecord(kCostItem, book, books)));
  forEachNumberedCost(row, [&](double type, double param, double value) {
    if (value > 0) out->push(core::Value(costRecord(type, param, value)));
  });
  return out;
}

core::Ref<core::Table> HeroManager::GetSkillUpgradeRevertCost(const core::Value& skill, double level) {
  const double quality = numberOf(skill, "quality"), book = numberOf(skill, "book");
  double books = 0;
  // Pairs in the order first met, so the list repeats.
  std::vector<std::pair<std::pair<double, double>, double>> sums;
  // The row of level i is taken as the price of leaving that level, so a skill at level 3 sums
  // rows 0, 1 and 2. A missing row is skipped and doesn't end the sum.
  for (double i = 0; i < level; ++i) {
    const core::Value row = growth.GetSkillUpgradeTmpl(quality, i);
    if (row.isNil()) continue;
    if (book > 0 && numberOf(row, "book") > 0) books += numberOf(row, "book");
    forEachNumberedCost(row, [&](double type, double param, double value) {
      auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) {
        return s.first == std::pair{type, param};
      });
      if (it == sums.end())
        sums.push_back({{type, param}, value});
      else
        it->second += value;
    });
  }
  auto out = core::Table::make();
  for (const auto& [pair, sum] : sums) {
    // The share is in thousandths and is rounded down once, on the total. At a share of 500, costs
    // of 301 and 401 give floor(702 * 500 / 1000) = 351, where rounding each row would give 150 +
    // 200 = 350. A result below 1 is left out.
    const double amount = std::floor(sum * heroSaleSkill_ / 1000);
    if (amount > 0) out->push(core::Value(costRecord(pair.first, pair.second, amount)));
  }
  // Unlike the other costs, books never round away: one book at a share of 500 gives floor(0.5) =
  // 0, which is raised to 1.
  if (books > 0)
    out->push(core::Value(costRecord(kCostItem, book, std::max(1.0, std::floor(books * heroSaleSkill_ / 1000)))));
  return out;
}

// Installing the service here lets templates be asked for before any hero manager exists, as the
// first request then creates it. Doing it again in the constructor is harmless, because the
// service object keeps no state.
void registerHeroManager() {
  app::registerManager<HeroManager>(HeroManager::kKey);
  app::installService<app::HeroTemplates>(appHeroTemplates);
}

}  // namespace hero
