/*
 * Builds the text lines that tell what a building gives at its current and next level. The three
 * public functions differ in the form they pass to info, which fetches a localized template by
 * type, func and line number, picks a branch by building type and fills the placeholders. The fill
 * functions put their values into the Fill held by an Info, mostly through its both method. Data
 * comes from CityMgr and from neighbour managers that may be absent. An empty string means there
 * is no text for that line.
 */
#include "app/views/city/uihallbuilding.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/forge/forgemanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {
namespace {

// Zero reads its values at level 1 whatever level is passed, Upgrade sets level beside level + 1,
// and Max reads the given level alone.
enum class Form { Zero, Upgrade, Max };

constexpr double kRankSoldier = 1101;

// Both lookups give nil for anything that is not a table, so a nested chain ends in nil when a
// step is missing instead of failing.
core::Value sub(const core::Value& t, const char* key) { return t.isTable() ? t.asTable().get(key) : core::Value(); }
core::Value at(const core::Value& t, double key) { return t.isTable() ? t.asTable().get(key) : core::Value(); }

std::string text(const core::Value& v) {
  return v.isNumber() ? core::formatNumber(v.asNumber()) : core::toDisplayText(v);
}

// Placeholders and their values; each is replaced in one scan of the line,
// so nothing of an inserted value is read as a placeholder.
class Fill {
 public:
  // A nil value is dropped, which leaves its placeholder in the line as written. If a placeholder
  // is set twice the first value wins, because apply stops at the first match.
  void set(std::string placeholder, const core::Value& v) {
    if (!v.isNil()) values_.emplace_back(std::move(placeholder), text(v));
  }
  void set(std::string placeholder, double v) { set(std::move(placeholder), core::Value(v)); }
  // Stored names include both braces, so {coin} cannot match the start of a longer name. Other
  // bytes are copied one by one, which keeps UTF-8 text whole, as '{' does not occur inside a
  // multi-byte sequence.
  std::string apply(const std::string& line) const {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
      const std::pair<std::string, std::string>* hit = nullptr;
      if (line[i] == '{')
        for (const auto& pv : values_)
          if (std::string_view(line).substr(i, pv.first.size()) == pv.first) {
            hit = &pv;
            break;
          }
      if (hit) {
        out += hit->second;
        i += hit->first.size();
      } else {
        out += line[i++];
      }
    }
    return out;
  }

 private:
  std::vector<std::pair<std::string, std::string>> values_;
};

// A neighbour this build may leave out: null then, and its lines stay unfilled.
template <class T>
core::Ref<T> neighbour() {
  return app::AppStatic->managerIfAny<T>();
}

// Gathers the input of one line and the values found for it. building is a reference, so an Info
// must not outlive the record given to info.
struct Info {
  const core::Value& building;
  int level;  // L
  int line;
  Form form;
  Fill fill;

  double type() const { return sub(building, "type").numberOr(-1); }
  int func() const { return core::wholeOr(sub(building, "func"), 0); }
  double id() const { return sub(building, "id").numberOr(0); }
  // The levels the plain and the "next" placeholders read.
  int plain() const { return form == Form::Zero ? 1 : level; }
  bool withNext() const { return form == Form::Upgrade; }

  // name at the plain level, "next" + name at L + 1 on upgrade lines.
  template <class Get>
  void both(const std::string& name, Get get) {
    // On an upgrade line at level 4, the name coin fills {coin} from level 4 and {nextcoin} from
    // level 5; on a Zero line it fills {coin} alone, from level 1. The name follows "next"
    // unchanged, so templates must spell it with the same small first letter.
    fill.set("{" + name + "}", get(plain()));
    if (withNext()) fill.set("{next" + name + "}", get(level + 1));
  }
};

// Fills several placeholders named like the fields of one row. The getter is a pointer to a
// CityMgr method, called once for each name and level.
void fillRowFields(Info& in, const std::vector<const char*>& names, core::Value (CityMgr::*getter)(std::optional<int>),
                   bool zeroForAbsent) {
  for (const char* name : names)
    in.both(name, [&](int lv) {
      const core::Value row = ((*app::AppStatic->manager<CityMgr>()).*getter)(lv);
      if (!row.isTable()) return core::Value();
      const core::Value v = row.asTable().get(name);
      // zeroForAbsent covers a field missing from a row that exists; a missing row has already
      // given nil and leaves the placeholder unfilled.
      return v.isNil() && zeroForAbsent ? core::Value(0) : v;
    });
}

// Prefers the display tag of the soldier level and falls back to the plain number when the
// manager, the row or the tag is missing. An lvTag of 3 with an lvSubTag of 2 reads 3(+2) if the
// localized suffix keeps the form of its key.
std::string soldierLevelText(const core::Value& barrackRow) {
  const core::Value soldierLv = sub(barrackRow, "soldierLv");
  core::Ref<soldier::SoldierManager> soldiers = neighbour<soldier::SoldierManager>();
  const core::Value up = soldiers && soldierLv.isNumber()
                             ? soldiers->GetSoldierUpLvTmpl(kRankSoldier, soldierLv.asNumber())
                             : core::Value();
  if (!up.isTable()) return text(soldierLv);
  const core::Value tag = sub(up, "lvTag");
  std::string out = tag.isNil() ? text(soldierLv) : text(tag);
  const double subTag = sub(up, "lvSubTag").numberOr(0);
  if (subTag > 0) {
    const core::Value args[] = {core::Value(subTag)};
    out += text(app::Localization::GetDesc("(+{1})", args));
  }
  return out;
}

// The names of the buildings whose construction is shown once building id
// stands at level.
std::string revealedNames(double id, int level) {
  std::string out;
  const core::Ref<core::Table> all = app::AppStatic->manager<CityMgr>()->GetBuildingTmpls();
  // Ids are collected and sorted first, so the names come out in ascending id order whatever order
  // the table is walked in.
  std::vector<double> ids;
  all->forEach([&](const core::Value& k, const core::Value& v) {
    if (k.isNumber() && v.isTable()) ids.push_back(k.asNumber());
  });
  std::sort(ids.begin(), ids.end());
  for (double other : ids) {
    const core::Value b = all->get(other);
    // Entry 0 of upgrade is the step taken from level 0, the construction itself; its show
    // condition names the building and level that reveal it.
    const core::Value show = sub(sub(at(sub(b, "upgrade"), 0), "condition"), "show");
    // The level must be equal, not merely reached: a building revealed at level 5 is listed for 5
    // and not again for 6.
    if (other == id || !show.isTable() || sub(show, "build").numberOr(0) != id ||
        sub(show, "level").numberOr(0) != level)
      continue;
    out += (out.empty() ? "" : ", ") + text(sub(b, "name"));
  }
  // With no match the localized word for "none" is returned, so {buildings} is filled in either
  // case.
  return out.empty() ? text(app::Localization::GetDesc("无")) : out;
}

// OreIncrease counts with whatever func it has, Ore only when func is 0 or absent. Ore records
// with other funcs do not reach fillProducer.
bool producing(const core::Value& b) {
  const double type = sub(b, "type").numberOr(-1);
  return type == CityMgr::OreIncrease || (type == CityMgr::Ore && sub(b, "func").numberOr(0) == 0);
}

// Uses the same exact match as revealedNames, but counts producing buildings instead of naming
// them.
int revealedProducers(double id, int level) {
  int n = 0;
  app::AppStatic->manager<CityMgr>()->GetBuildingTmpls()->forEach([&](const core::Value&, const core::Value& b) {
    const core::Value show = sub(sub(at(sub(b, "upgrade"), 0), "condition"), "show");
    if (producing(b) && sub(show, "build").numberOr(0) == id && sub(show, "level").numberOr(0) == level) ++n;
  });
  return n;
}

// Adds the values for Normal buildings by func. A func without a case adds nothing, so its
// template passes through with just the level placeholders still to be filled.
void fillNormal(Info& in) {
  CityMgr& c = *app::AppStatic->manager<CityMgr>();
  switch (in.func()) {
    case CityMgr::BuildingFunc_Recruit:
      fillRowFields(in, {"buildAmt", "totalAmt"}, &CityMgr::GetRecruitTmpl, false);
      break;
    case CityMgr::BuildingFunc_Wall:
      in.both("buffdesc", [&](int lv) { return sub(c.GetWallTmpl(lv), "buffdesc"); });
      in.both("protecttime", [&](int lv) {
        const core::Value t = sub(c.GetWallTmpl(lv), "protectTime");
        // Upgrade lines get the time as formatted text, the other forms the raw number; a value
        // that is not a number passes through unchanged.
        if (in.form != Form::Upgrade || !t.isNumber()) return t;
        return core::Value(app::TimeUtil::DescTime("hhmmss", t.asNumber(), true, 2));
      });
      break;
    case CityMgr::BuildingFunc_Vault:
      fillRowFields(in, {"coin", "wood", "stone", "iron", "crystal"}, &CityMgr::GetVaultTmpl, true);
      break;
    case CityMgr::BuildingFunc_Embassy:
      in.both("assistTimes", [&](int lv) { return sub(c.GetEmbassyTmpl(lv), "help"); });
      in.both("borrowMax", [&](int lv) {
        const core::Value v = sub(c.GetEmbassyTmpl(lv), "borrowMax");
        // The stored number is ten times the one shown: 25 reads 2.5.
        return v.isNumber() ? core::Value(v.asNumber() / 10) : v;
      });
      break;
    case CityMgr::BuildingFunc_Academy:
      in.both("skilllv", [&](int lv) { return core::Value(c.GetSkillLevelLimit(lv)); });
      in.both("magic", [&](int lv) { return core::Value(c.GetMagicTowerMagic(lv)); });
      break;
    case CityMgr::BuildingFunc_Hero:
      in.both("attack", [&](int lv) { return sub(c.GetHeroTowerTmpl(lv), "attack"); });
      // Attack is filled on lines of all forms, defence on upgrade lines alone, there with both
      // its plain and its next value.
      if (in.withNext()) in.both("defence", [&](int lv) { return sub(c.GetHeroTowerTmpl(lv), "defence"); });
      break;
    case CityMgr::BuildingFunc_HeadQuarter:
      in.both("soldiers", [&](int lv) { return core::Value(sub(c.GetHeadQuarterAttrs(lv), "soldiers").numberOr(0)); });
      break;
    case CityMgr::BuildingFunc_Church:
      in.both("protect", [&](int lv) { return core::Value(c.GetChurchProtect(lv)); });
      break;
    case CityMgr::BuildingFunc_Team: {
      core::Ref<hero::HeroManager> heroes = neighbour<hero::HeroManager>();
      in.both("maxteam", [&](int lv) { return core::Value(c.GetMaxTeam(lv)); });
      // Divided by 100 and rounded down: 1250 reads 12.
      in.both("heroexp", [&](int lv) { return core::Value(std::floor(c.GetHeroExp(lv) / 100)); });
      in.both("exphour", [&](int lv) {
        const core::Value train = heroes ? heroes->GetTrainTmpl(lv) : core::Value();
        const double time = sub(train, "time").numberOr(0);
        // Without a row or with a time of 0 the result is nil, which avoids the division and
        // leaves the placeholder in place. Otherwise an exp of 50 in a time of 120 gives 50 * 3600
        // / 120 = 1500.
        if (!train.isTable() || time <= 0) return core::Value();
        return core::Value(std::floor(sub(train, "exp").numberOr(0) * 3600 / time));
      });
      in.both("spRace", [&](int lv) { return core::Value(c.GetSpRaceLimit(lv)); });
      in.both("soldierTmpl", [&](int lv) { return core::Value(c.GetTeamSoldierTmplLimit(lv)); });
      break;
    }
    case CityMgr::BuildingFunc_Soldier: {
      core::Ref<soldier::SoldierManager> soldiers = neighbour<soldier::SoldierManager>();
      if (!soldiers) break;
      in.both("buildlimit", [&](int lv) { return core::Value(soldiers->GetSoldierBuildLimit(lv)); });
      in.both("soldierLv", [&](int lv) {
        const core::Value row = soldiers->GetBarrackTmpl(lv);
        return row.isTable() ? core::Value(soldierLevelText(row)) : core::Value();
      });
      break;
    }
    case CityMgr::BuildingFunc_Tavern: {
      core::Ref<tavern::TavernMgr> tavern = neighbour<tavern::TavernMgr>();
      if (tavern) in.both("defence", [&](int lv) { return sub(tavern->GetTavernPowerTmpl(lv), "defence"); });
      break;
    }
    case CityMgr::BuildingFunc_Hall: {
      core::Ref<tavern::TavernMgr> tavern = neighbour<tavern::TavernMgr>();
      auto heroLevel = [&](int lv) { return tavern ? sub(tavern->GetTavernLvTmpl(lv), "heroLevel") : core::Value(); };
      // Set by hand instead of through both, because the next placeholder is spelled {nextHerolv}
      // with a capital H.
      in.fill.set("{herolv}", heroLevel(in.plain()));
      if (in.withNext()) in.fill.set("{nextHerolv}", heroLevel(in.level + 1));
      if (in.form != Form::Zero) {
        core::Ref<worldmap::BuildingManager> world = neighbour<worldmap::BuildingManager>();
        const std::optional<std::pair<double, double>> quota =
            world ? world->GetResLvOccypyNum() : std::optional<std::pair<double, double>>();
        // quota is empty without a world manager. A first number of 0 or less leaves {lvnum}
        // unfilled, while {nextlvnum} takes the second number whatever its size.
        if (quota && quota->first > 0) in.fill.set("{lvnum}", core::Value(quota->first));
        if (in.withNext()) in.fill.set("{nextlvnum}", quota ? core::Value(quota->second) : core::Value());
      }
      // level + 1 is passed because the line tells what the upgrade will reveal.
      if (in.withNext()) in.fill.set("{buildings}", core::Value(revealedNames(in.id(), in.level + 1)));
      break;
    }
    default: break;
  }
}

void fillStorage(Info& in) {
  CityMgr& c = *app::AppStatic->manager<CityMgr>();
  for (const char* name : {"coin", "wood", "stone", "iron", "crystal"})
    in.both(name, [&](int lv) {
      const core::Value row = c.GetStorageTmpl(lv);
      // On an upgrade line a missing row at the current level counts as 0, so a step from a level
      // without a row to the first one reads as a rise from 0. In other cases a missing row leaves
      // the placeholder unfilled.
      if (!row.isTable()) return in.withNext() && lv == in.level ? core::Value(0) : core::Value();
      return core::Value(currency::CurrencyManager::GetCurrencyString(row.asTable().get(name).numberOr(0)));
    });
}

void fillProducer(Info& in) {
  CityMgr& c = *app::AppStatic->manager<CityMgr>();
  // The building's tmplId picks the kind and the level then picks the row within it. A missing row
  // is treated as in fillStorage.
  const core::Value kind = c.GetOreTmpl(sub(in.building, "tmplId").numberOr(0));
  in.both("yield", [&](int lv) {
    const core::Value row = at(kind, lv);
    if (!row.isTable()) return in.withNext() && lv == in.level ? core::Value(0) : core::Value();
    const double period = sub(row, "buildTime").numberOr(0);
    // A period of 0 or less yields nothing rather than dividing by it.
    return core::Value(period > 0 ? std::floor(sub(row, "buildAmt").numberOr(0) * 3600 / period) : 0.0);
  });
  in.both("storage", [&](int lv) {
    const core::Value row = at(kind, lv);
    if (!row.isTable()) return in.withNext() && lv == in.level ? core::Value(0) : core::Value();
    return core::Value(sub(row, "storage").numberOr(0));
  });
}

// The stored increase is divided by 10 without rounding: 150 reads 15 and 155 reads 15.5.
void fillWorkshop(Info& in, int currencyType) {
  CityMgr& c = *app::AppStatic->manager<CityMgr>();
  in.fill.set("{name}", app::Localization::GetDesc(currency::CURRENCY_NAME(currencyType)));
  in.both("increase", [&](int lv) { return core::Value(c.GetCurrencyIncrease(currencyType, lv) / 10); });
}

// The line of one form: the template, then its placeholders.
std::string info(const core::Value& building, int level, int line, Form form) {
  // A record that is not a table raises an error and is not treated as a line without text.
  if (!building.isTable()) core::raise("UIHallBuilding: no building record for the info line");
  const char* key = form == Form::Zero  ? UIHallBuilding::kZeroKey
                    : form == Form::Max ? UIHallBuilding::kMaxKey
                                        : UIHallBuilding::kUpgradeKey;
  Info in{building, level, line, form, {}};
  const core::Value args[] = {core::Value(in.type()), core::Value(in.func()), core::Value(line)};
  const core::Value tmpl = app::Localization::GetDesc(key, args);
  std::string body;
  const int func = in.func();
  if (in.type() == CityMgr::Normal && func >= CityMgr::BuildingFunc_SoldierSchoolTp1 &&
      func <= CityMgr::BuildingFunc_SoldierSchoolTp3) {
    // A table template holds the attribute's key at 1, the line at 2 and the part appended for the
    // next level at 3. A plain text is used as it stands.
    if (!tmpl.isTable()) {
      body = text(tmpl);
    } else {
      CityMgr& c = *app::AppStatic->manager<CityMgr>();
      const core::Value tag = at(tmpl, 1);
      // The temporary string from text lives until the end of the full expression, so the c_str
      // pointer stays valid during the lookup.
      const double sum = sub(c.GetSoldierSchoolAttr(func, in.plain()), text(tag).c_str()).numberOr(0);
      body = text(at(tmpl, 2));
      if (in.withNext()) {
        // The row gives an increment, not a total: a sum of 30 and a raise of 5 fill
        // {nextattrvalue} with 35. Without a numeric raise the appended part is left out.
        const core::Value raise = sub(c.GetSoldierSchoolTmpl(func, level + 1), text(tag).c_str());
        if (raise.isNumber()) {
          body += text(at(tmpl, 3));
          in.fill.set("{nextattrvalue}", sum + raise.asNumber());
        }
      }
      const core::Value typeArgs[] = {core::Value(func - 10)};
      in.fill.set("{soldiertype}", app::Localization::GetDesc("soldierType", typeArgs));
      in.fill.set("{attrname}", app::Localization::GetDesc(text(tag)));
      in.fill.set("{attrvalue}", sum);
    }
  } else if (in.type() == CityMgr::Ore && func >= CityMgr::BuildingFunc_CurrencyIncrease2 &&
             func <= CityMgr::BuildingFunc_CurrencyIncrease5) {
    // The kind of template chooses the meaning here: a table is the line about newly revealed
    // producers, a text is the line about the increase. On Zero and Max lines the count stays 0,
    // so a table gives an empty string.
    if (tmpl.isTable()) {
      const int count = in.withNext() ? revealedProducers(in.id(), level + 1) : 0;
      if (count <= 0) return "";
      body = text(at(tmpl, 1));
      in.fill.set("{amount}", count);
    } else if (tmpl.isText()) {
      body = tmpl.asText();
      fillWorkshop(in, func - 12);
    } else if (in.withNext()) {
      return "";
    }
  } else if (in.type() == CityMgr::Normal && func == CityMgr::BuildingFunc_Blacksmith && in.withNext()) {
    core::Value tier, step, value;  // the forge level it opens, the tier whose time shrinks, its percent
    if (core::Ref<forge::ForgeManager> forge = neighbour<forge::ForgeManager>()) {
      const forge::ForgeManager::UpgradeEffect effect = forge->getSmithUpgradeEffect(level + 1);
      if (effect.forgeLevel) tier = core::Value(*effect.forgeLevel);
      step = core::Value(effect.tier);
      value = core::Value(effect.percent);
    }
    const bool opens = !tier.isNil();
    if (line == 1 && opens) {
      body = text(tmpl);
      in.fill.set("{1}", tier);
    } else if (line == 1 || (line == 2 && opens)) {
      const core::Value second[] = {core::Value(in.type()), core::Value(func), core::Value(2)};
      body = text(line == 1 ? app::Localization::GetDesc(key, second) : tmpl);
      in.fill.set("{1}", step);
      in.fill.set("{2}", value);
    } else if (line == 2) {
      return "";
    } else {
      body = text(tmpl);
    }
  } else {
    // The usual path: the whole template is one text, and the building's type selects which values
    // are added.
    body = text(tmpl);
    if (in.type() == CityMgr::Normal)
      fillNormal(in);
    else if (in.type() == CityMgr::Storage)
      fillStorage(in);
    else if (producing(building))
      fillProducer(in);
  }
  if (body.empty() && form == Form::Upgrade) return "";
  Fill levels;
  levels.set("{buildLv}", level);
  if (form != Form::Zero) levels.set("{nextbuildLv}", level + 1);
  // The levels are filled in a second pass over the finished text, so a {buildLv} brought in by an
  // inserted value is replaced too. On a Zero line {nextbuildLv} is not set and stays as written.
  return levels.apply(in.fill.apply(body));
}

}  // namespace

// The level passed here fills {buildLv} and nothing else, since a Zero line reads its values at
// level 1.
std::string UIHallBuilding::GetZeroInfo(const core::Value& building, int level, int line) {
  return info(building, level, line, Form::Zero);
}

// The one form that reads level + 1, so it is meant for a building that still has a next step. It
// returns an empty string for a line that does not apply.
std::string UIHallBuilding::GetUpgradeInfo(const core::Value& building, int level, int line) {
  return info(building, level, line, Form::Upgrade);
}

// Reads no values beyond the given level, so the last level works although no row follows it;
// {nextbuildLv} is still filled with level + 1.
std::string UIHallBuilding::GetMaxInfo(const core::Value& building, int level, int line) {
  return info(building, level, line, Form::Max);
}

}  // namespace city
