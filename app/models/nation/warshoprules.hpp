#pragma once
// The rules of the nation panel's ranking, country shop and war exchange:
// the countries by force, the country shop's dot and hidden refresh area,
// the exchange's cooldown, its day's price tier, its specialty progress
// and its dot, and the specialties a player's fiefs open. Each reads the
// mirror and the tables and draws nothing.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace nation {

// ---- the ranking tab

// Every "warcountry" record by force, then record id, both descending.
std::vector<core::Value> countriesByForce(app::MyApp& app);
// The rank background of a 1-based rank: "nation/rank1" to "nation/rank3",
// "nation/rankother" after.
std::string rankBackground(int rank);
inline constexpr const char* kDevoteTip = "国家贡献可以通过参与国战攻城、国家互动及活跃度宝箱获得";

// ---- the country shop

// The player has a "warjoiner", shop 2's record exists and has a firstDot
// of 0.
bool countryShopDot(app::MyApp& app);
// An "lsTempData" record {type 2, param shopType} hides the refresh area.
bool refreshHidden(app::MyApp& app, double shopType);

// ---- the war exchange

// The exchange's tunables. A price tier maps a count of purchases today to
// a price rate (1 the base price).
struct WarShopOptions {
  double WarShop_CriticalMax = 10;   // specialty progress of one cycle
  double WarShop_ClearCdCost = 60;   // seconds of cooldown one gold clears
  double WarShop_CdTimeLimit = 600;  // remaining cooldown above which buying is refused
  std::map<double, double> WarShop_SellExpensive{{0, 1}, {10, 1.2}, {20, 1.5}, {30, 2}, {40, 3}};
};
// The options in force; tests set their own (reset with the statics).
WarShopOptions& warShopOptions();

inline constexpr const char* EXPENSIVE_DESC[] = {"库存充盈", "出售过半", "略显吃紧", "极其紧张", "弹尽粮绝"};
inline constexpr const char* kCdCleared = "加速冷却成功";
inline constexpr const char* kBought = "购买成功";

struct Cooldown {
  double remaining = 0;   // buyCdTime - now (negative once over)
  double clearPrice = 0;  // gold, 0 when nothing is left or a gold clears nothing
  bool limited = false;   // buying refused
};
Cooldown cooldownAt(const WarShopOptions& o, double buyCdTime, double now);

// buyAmount, or 0 when refreshTime is on another server day.
double purchasesToday(double buyAmount, double refreshTime, double now);

struct PriceTier {
  double rate = 1;
  int position = 0;  // 1-based among the tiers by count; 0 without tiers
};
// The last tier whose successor's count is not reached; the first applies
// below its own count.
PriceTier priceTier(const WarShopOptions& o, double purchases);
// The stock text of a tier position; empty beyond the texts.
std::string stockText(int position);

// 100 x progress / the cycle; 0 for a cycle of 0.
double progressPercent(const WarShopOptions& o, double specialCount);
// Progress since the previous value, a cycle added when it wrapped.
double progressGain(const WarShopOptions& o, double previous, double current);

// The player's "warshop" record, or nothing.
core::Value warShop(app::MyApp& app);
// Every "warshopitem" overlaid on its template, by template id.
std::vector<core::Value> warShopGoods(app::MyApp& app);
// The first price entry of a goods entry, priced at the rate.
struct GoodsPrice {
  int currency = 0;
  double value = 0;
};
std::optional<GoodsPrice> warShopPrice(const core::Value& goods, double rate);
// A record, buying allowed, and some goods the player can pay at the day's
// rate.
bool warShopDot(app::MyApp& app, double now);

// ---- the exchange's specialties

struct SpecialtyRow {
  double shopItemId = 0;
  double cityAmt = 0;
  double cityLv = 0;
  bool basic() const { return cityAmt == 0 || cityLv == 0; }
  bool listed() const { return cityAmt != 0 || cityLv != 0; }
};
// The rows of "config/war/warshopspecial/<war level>" of the running
// season in file order, read anew at each call; none without a season or
// table.
std::vector<SpecialtyRow> specialtyRows(app::MyApp& app);
// The basic rows in file order.
std::vector<SpecialtyRow> basicSpecialties(const std::vector<SpecialtyRow>& rows);
// The listed rows by cityLv, file order among equals.
std::vector<SpecialtyRow> listedSpecialties(const std::vector<SpecialtyRow>& rows);
// The player's fiefs whose city template has a level of at least cityLv.
int fiefsAtLeast(app::MyApp& app, double cityLv);
bool specialtyAvailable(app::MyApp& app, const SpecialtyRow& row);

}  // namespace nation
