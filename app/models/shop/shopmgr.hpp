#pragma once
// The shop tables ("shop.shopmgr"): shop type rows (renewal hours and the
// manual refresh price), shop item templates (what a purchase gives and
// costs), the academy's show list and the cooldown shop rows, with the
// pricing and renewal rules the shop screens share. The shops themselves
// live on the server; their records ("shop", "shopitem") are only read.

#include <map>
#include <optional>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/hero/herofiles.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace shop {

class ShopManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "shop.shopmgr";
  static constexpr const char* kShopTypeFile = "config/shoptype/shop";
  static constexpr const char* kShowFile = "config/barrack/barrackshow";
  static constexpr const char* kItemFolder = "config/shopitem/";
  static constexpr const char* kCdFolder = "config/cdshop/";
  static constexpr int kGold = 1;

  struct Options {
    app::FileReader reader;  // the game's files when empty
  };
  ShopManager(app::MyApp& app, std::string key);
  ShopManager(app::MyApp& app, std::string key, Options options);
  void init() override;

  core::Value GetShopTmpl(double type) const;
  // The row's refreshHour as stored (a number, a list or -1); nothing
  // without a row.
  core::Value GetShopTypeRefreshTime(double type) const;
  std::vector<double> GetShopTypeRefreshTimeAll(double type) const;
  // Entries of the greatest level key not above level (else key 0), each
  // with its place as keyid; sort 0 keeps all.
  std::vector<core::Value> GetShowDropAry(double level, double sort) const;
  core::Value GetShopItemTmplate(double id);
  core::Value GetCdShopTmplate(double id);

  // ---- rules ----
  // One cost entry's price for count units after `bought` purchases.
  static double goodsPrice(const core::Value& costEntry, double bought, double count = 1);
  static bool soldOut(double buyAmount, double bought) { return buyAmount > 0 && buyAmount <= bought; }
  // The gold of the next manual refresh of a "shop" record at now.
  double refreshPrice(double type, const core::Value& shopRecord, double now) const;
  // refreshTime + H hours, H 0 counting as 24; nothing without a refresh
  // time or a refresh hour of 0 or more.
  std::optional<double> renewalTime(double type, const core::Value& shopRecord) const;
  // The earliest of today's hours still to come (else tomorrow's).
  std::optional<double> nextDailyRenewal(double type, double now) const;

  std::string_view typeName() const override { return "ShopManager"; }
  CORE_BOUND_MEMBERS(ShopManager, ManagerBase)

  std::map<double, core::Value> m_tShopType;
  app::RecordFamily m_tBarrackShopItem;
  std::vector<double> shopShowPlylv;
  std::map<double, core::Value> shopDropList;
  app::RecordFamily m_cdShopTmpls;

 private:
  app::FileReader reader_;
};

void registerShopManager();

}  // namespace shop
