#pragma once
// The action-point manager ("actpoint.actpointmgr"): currencies that are
// pools. A pool refills by itself, recoverPoint every recoverTime seconds
// from the record's freshTime, up to maxPoint (a pool lifted above its cap
// by purchases stays where it is), and can be bought up a fixed number of
// times a day for premium currency, some tiers only with a month card.
//
// The server owns the balance and the pool record ("actPoint"); the value
// shown and spent is worked out here at every call from the stored
// balance, the record and the server clock, so bars and cost tests move
// between pushes. Calendar days are the server zone's.

#include <memory>
#include <optional>
#include <string_view>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/actpoint/actpointtables.hpp"
#include "core/bound.hpp"
#include "packages/mvc/managerbase.hpp"

namespace actpoint {

// The pool value of a record: balance as stored, elapsed the seconds from
// freshTime to now. A freshTime ahead of the clock, or a period of 0 or
// less, adds nothing: the pool never reads below its balance.
double poolValue(const RecoverTmpl& recover, double balance, double elapsed);

class ActPointMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "actpoint.actpointmgr";
  static constexpr const char* kBuyView = "base.view.uialertdropbuy";
  static constexpr const char* kActivityView = "activity.uiactivitymain";
  // The channel report event of a purchase with premium currency.
  static constexpr int kPurchaseReport = 6;

  struct Options {
    app::FileReader reader;  // the game's files when empty
  };

  // The tier the next purchase would use and today's purchase count.
  struct Today {
    const BuyTmpl* tier = nullptr;  // none when the table has no row for the count
    std::optional<int> count;       // none when the currency has no tiers at all
  };

  ActPointMgr(app::MyApp& app, std::string key);
  ActPointMgr(app::MyApp& app, std::string key, Options options);

  // Reads both tables (errors logged).
  void init() override;

  const RecoverTmpl* GetRecoverTmpl(int code) const;
  // The pool value; none when the currency does not refill (its stored
  // balance is then what counts).
  std::optional<double> GetCurrentActPoint(int code) const;
  Today GetCurrentActPointBuyTmpl(int code) const;
  // The purchase: refused without a tier left today, the month-card offer
  // for a month-card tier without a card, else the purchase dialog, whose
  // confirmation tests the price, sends ActPint_Buy and reports it.
  void BuyActPoint(int code);

  const PoolTables& tables() const { return tables_; }

  std::string_view typeName() const override { return "ActPointMgr"; }
  // The members data may use: actpointmgr_binding.cpp.
  CORE_BOUND_MEMBERS(ActPointMgr, ManagerBase)

 private:
  core::Ref<core::HostObject> poolRecord(int code) const;
  bool haveMonthlyCard();
  void confirmPurchase(int code, double costValue);
  void reportPurchase(double costValue);

  app::FileReader reader_;
  PoolTables tables_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The one line that makes getManager("actpoint.actpointmgr") find it.
void registerActPointMgr();

}  // namespace actpoint
