/*
 * Works out what a dismissed hero gives back and shows it in a row of currency slots and a row of
 * book slots. sacrificeRefund does the arithmetic: it reads the hero's records and the skill and
 * growth tables, gathers entries in two lists and merges each list at the end. Update runs it
 * afresh for the hero handed in and fills the slots from the result, so the view stores no refund
 * of its own.
 */
#include "app/views/hero/uiherosacrifice.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/hero/logicglobaldef.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

namespace {

constexpr double kCurrency = drop::DROP_TYPE::Currency, kItem = drop::DROP_TYPE::Item;
constexpr double kCoin = 2, kSoldierium = 10;

// Reads from index 1 up to the first nil, so nothing behind a gap is seen. A value that is not a
// table counts as an empty list.
template <class F>
void forEachListed(const core::Value& list, F&& f) {
  if (!list.isTable()) return;
  const core::Table& t = list.asTable();
  for (double i = 1;; ++i) {
    const core::Value e = t.get(i);
    if (e.isNil()) break;
    f(e);
  }
}

// A numeric "amount" wins, even when it is 0; "value" is read only when there is no such number.
drop::Drop dropOf(const core::Value& e) {
  const core::Value amount = app::recordField(e, "amount");
  return {numberField(e, "type"), numberField(e, "param"),
          amount.isNumber() ? amount.asNumber() : numberField(e, "value")};
}

}  // namespace

SacrificeRefund sacrificeRefund(app::MyApp& app, const core::Value& heroInfo) {
  const double share = hero::LogicGlobalDef::HeroSaleSkill;
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  const double dataId = numberField(heroInfo, "dataId");
  const double quality = numberField(heroes.GetHeroTemplate(numberField(heroInfo, "tmplId")), "quality");
  const double star = numberField(heroInfo, "star");
  // May be null. The academy row then stays nil and the learned skills are skipped, while the
  // exclusive skill and the experience are still refunded.
  core::Ref<skill::SkillManager> skills = app.managerIfAny<skill::SkillManager>();

  std::vector<drop::Drop> currencies, books;
  const core::Value row = skills ? skills->GetHeroSkillExpTmpl(quality, star) : core::Value();
  double skillExp = numberField(row, "skillExp");

  // What the learned skills cost, a share of it back.
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  auto filter = core::Table::map({{core::Value("heroId"), core::Value(dataId)}});
  if (skills) {
    data.GetPlayerDataAll("heroskill", filter.get())->forEach([&](const core::Value&, const core::Value& learnt) {
      const core::Value k = skill::templateValue(skills->skillTmplOf(numberField(learnt, "tmplId")));
      if (k.isNil()) return;
      // These amounts are added as returned, with no share taken here, unlike the exclusive
      // skill's costs below.
      forEachListed(core::Value(heroes.GetSkillUpgradeRevertCost(k, numberField(learnt, "level"))),
                    [&](const core::Value& e) {
                      const drop::Drop d = dropOf(e);
                      if (d.type == kCurrency) currencies.push_back(d);
                      if (d.type == kItem) books.push_back(d);
                    });
    });
  }

  // One item id serves the whole count: the last item entry read sets it, and an exclusive skill
  // cost read later replaces the one from the row.
  double bookCount = 0, bookId = 0;
  forEachListed(app::recordField(row, "dropList"), [&](const core::Value& e) {
    if (numberField(e, "type") != kItem) return;
    bookCount += numberField(e, "amount");
    bookId = numberField(e, "param");
  });

  const double exSkill = numberField(heroInfo, "exSkillTmplId"), exLevel = numberField(heroInfo, "exSkillLv");
  if (exSkill > 0 && exLevel > 1) {
    double exBooks = 0;
    // Row i is the step from level i to i + 1, so a skill at level 3 adds up rows 1 and 2.
    for (double i = 1; i < exLevel; ++i) {
      // The hero's quality keys these rows, not the skill's.
      forEachListed(app::recordField(heroes.growth.GetExSkillUpgradeTmpl(quality, i), "cost"),
                    [&](const core::Value& c) {
                      const double type = numberField(c, "type"), param = numberField(c, "param");
                      // The share is in thousandths and each currency cost is rounded down by
                      // itself: with a share of 500, a cost of 75 gives 37.
                      const double back = std::floor(numberField(c, "value") * share / 1000);
                      if (type == kCurrency && param == kCoin) currencies.push_back({kCurrency, kCoin, back});
                      if (type == kCurrency && param == kSoldierium) skillExp += back;
                      if (type == kItem) {
                        exBooks += numberField(c, "value");
                        bookId = param;
                      }
                    });
    }
    // Books are summed in full before the share is taken, so rounding happens once. With a share
    // of 500, three books give 1, and a single book, which would round to 0, is raised to 1.
    if (exBooks > 0) bookCount += std::max(std::floor(exBooks * share / 1000), 1.0);
  }
  if (bookCount > 0) books.push_back({kItem, bookId, bookCount});
  if (skillExp > 0) currencies.push_back({kCurrency, kSoldierium, skillExp});

  // The hero's experience, a share of it back as books, largest first.
  double total = numberField(heroInfo, "exp");
  // "exp" is only the progress within the current level, so the full cost of each level below it
  // is added.
  for (double l = 1; l < numberField(heroInfo, "level"); ++l)
    total += heroes.growth.GetLevelMaxExp(quality, l).value_or(0);
  total = std::floor(kWarForgeFenjieHero * total / 100);
  item::ItemManager& items = *app.manager<item::ItemManager>();
  const core::Table& expRows = *heroes.growth.heroExpAddItem;
  for (double k = 1;; ++k) {
    const core::Value r = expRows.get(k);
    if (r.isNil()) break;
    const double itemId = numberField(r, "itemid");
    const core::Value itemTmpl = items.itemOrEquipTemplate(itemId);
    if (itemTmpl.isNil()) continue;
    const core::Value given = app::recordField(r, "addexp");
    const double each = given.isNumber() ? given.asNumber() : numberField(itemTmpl, "param");
    // A book worth nothing refunds nothing.
    if (!(each > 0)) continue;
    // Takes as many of this book as fit, then passes the rest to the next row, so the result
    // depends on the row order. With 987 left and books worth 500 and 100, that is 1 and 4; the
    // last 87 are dropped.
    const double n = std::floor(total / each);
    if (n > 0) {
      books.push_back({kItem, itemId, n});
      total -= n * each;
    }
  }
  return {drop::MergeDropAry({currencies}), drop::MergeDropAry({books})};
}

void UIHeroSacrifice::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIHeroSacrifice::Update(const core::Value& heroInfo) {
  app::MyApp& app = getApp();
  const SacrificeRefund refund = sacrificeRefund(app, heroInfo);
  auto& money = *app.manager<currency::CurrencyManager>();
  // Slots count from 1 and the refund from 0. The loop ends at the first missing slot, so entries
  // beyond the layout's slots are not drawn, and slots beyond the entries are hidden.
  for (double k = 1;; ++k) {
    engine::Node* slot = bound(*this, "ndCyDrop", k);
    if (!slot) break;
    const std::size_t i = static_cast<std::size_t>(k) - 1;
    show(slot, i < refund.currencies.size());
    if (i >= refund.currencies.size()) continue;
    money.SetCurrency(core::wholeOr(refund.currencies[i].param, 0), refund.currencies[i].amount, bound(*slot, "ndIcon"),
                      app::nodebits::boundText(*slot, "lbAmt"), nullptr);
  }
  item::ItemManager& items = *app.manager<item::ItemManager>();
  for (double k = 1;; ++k) {
    engine::Node* slot = bound(*this, "skillBook", k);
    if (!slot) break;
    const std::size_t i = static_cast<std::size_t>(k) - 1;
    show(slot, i < refund.books.size());
    if (i >= refund.books.size()) continue;
    items.SetItemInfo(refund.books[i].param,
                      core::Value("x" + core::toDisplayText(core::Value(refund.books[i].amount))),
                      bound(*slot, "ndIcon"), app::nodebits::boundText(*slot, "lbAmt"), nullptr, nullptr);
  }
}

void registerSacrificeView() { app::registerView<UIHeroSacrifice>(UIHeroSacrifice::kViewName); }

}  // namespace heroview
