/*
 * Makes an effect line by calling a language text function with the building template and line
 * index, then swapping the {tags} in the answer for figures. The figures come from two rows of the
 * building's level table, the given level and the one above it. `buildtype` decides which columns
 * feed which tags. The tags are first gathered in a map and put into the text in one pass at the
 * end.
 */
#include "app/views/campaignmap/upgradeinfo.hpp"

#include <map>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/fiefrules.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

// The text function's line, or nothing when the entry is no function or
// gives no value.
core::Value lineOf(const char* key, const core::Value& tmpl, int index) {
  const core::Value entry = app::Localization::entries().get(key);
  if (!entry.isCallable()) return {};
  const core::Value args[] = {tmpl, core::Value(index)};
  return entry.asCallable().call(core::Args(args, 2));
}

// The search goes on behind the inserted value, so a value that contains its own tag is not
// expanded again. The tag must not be empty; the callers' tags have at least their braces.
void replaceAll(std::string& text, const std::string& tag, const std::string& value) {
  for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size()))
    text.replace(at, tag.size(), value);
}

std::string number(const core::Value& row, const char* column) {
  return core::formatNumber(app::numberField(row, column));
}

}  // namespace

std::string GetUpgradeInfo(const core::Value& tmpl, double level, int index) {
  app::MyApp* game = app::AppStatic;
  if (!game || !tmpl.isTable()) return {};
  auto& war = *game->manager<CampaignMapMgr>();
  const core::Value levels = war.GetWarCityBuildingUpgradeTmpl(app::recordField(tmpl, "tmplid"));
  // Level 4 reads the rows keyed 4 and 5. Without a level table both stay nil, and the building is
  // treated as having no next level.
  const core::Value cur = levels.isTable() ? levels.asTable().get(core::Value(level)) : core::Value();
  const core::Value next = levels.isTable() ? levels.asTable().get(core::Value(level + 1)) : core::Value();
  const bool hasNext = next.isTable();
  core::Value got = hasNext ? lineOf("warbuildingInfo", tmpl, index) : lineOf("warbuildingMaxInfo", tmpl, index);
  if (got.isNil() && !hasNext) got = lineOf("warbuildingInfo", tmpl, index);
  if (got.isNil()) return {};
  std::string text = core::toDisplayText(got);
  std::map<std::string, std::string> fill;
  // both("amt", "armyAmt") fills {amt} from this level and {nextamt} from the next. Without a next
  // row, a {nextamt} in the text would stay as written.
  auto both = [&](const char* tag, const char* column) {
    fill["{" + std::string(tag) + "}"] = number(cur, column);
    if (hasNext) fill["{next" + std::string(tag) + "}"] = number(next, column);
  };
  // The bonus is looked up by the row's own currency type, so each level's yield is worked out
  // from its own row alone.
  auto yieldOf = [&](const core::Value& row) {
    const double bonus = war.GetWarBuildOreAddPrecent(app::numberField(row, "cyType"));
    return core::formatNumber(
        hourlyYield(app::numberField(row, "buildAmt"), app::numberField(row, "buildTime"), bonus));
  };
  // Here the data names the tags: a `desc` key "x" fills {x}, or {nextx} with the prefix "next". A
  // row without a `desc` table adds nothing.
  auto descOf = [&](const core::Value& row, const std::string& prefix) {
    const core::Value desc = app::recordField(row, "desc");
    if (!desc.isTable()) return;
    desc.asTable().forEach([&](const core::Value& tag, const core::Value& value) {
      fill["{" + prefix + core::toDisplayText(tag) + "}"] = core::toDisplayText(value);
    });
  };
  // A kind not listed here gives the text back with its placeholders unfilled.
  switch (core::wholeOr(app::recordField(tmpl, "buildtype"), 0)) {
    case 1: both("amt", "armyAmt"); break;
    case 2: both("durablePercent", "durablePercent"); break;
    case 3: {
      const int code = currency::currencyCode(app::numberField(cur, "cyType"));
      fill["{cyName}"] = app::Localization::GetDescText(currency::CURRENCY_NAME(code));
      fill["{yield}"] = yieldOf(cur);
      if (hasNext) fill["{nextyield}"] = yieldOf(next);
      break;
    }
    case 4:
      descOf(cur, "");
      if (hasNext) descOf(next, "next");
      break;
    case 5: both("amt", "amount"); break;
    default: return text;
  }
  // The braces belong to the key, so {amt} cannot match inside {nextamt}.
  for (const auto& [tag, value] : fill) replaceAll(text, tag, value);
  return text;
}

}  // namespace campaignmap
