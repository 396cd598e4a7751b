#pragma once
// The reset popup "soldier.uisoldierreset" (layout "ui/soldier/solider_reset"):
// returns an owned kind to its initial level and star and shows the share
// of the paid level-up and star-up prices that comes back.
//
// Argument: the kind's "soldier" record (or an entry reading through it).

#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace soldier {

class SoldierManager;

class UISoldierReset final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "soldier.uisoldierreset";
  static inline const app::ViewClass<UISoldierReset> kViewClass{{.RESOURCE_FILENAME = "ui/soldier/solider_reset"}};
  static constexpr const char* kDone = "重置成功";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISoldierReset"; }

  // The prices paid from the initial level and star up to the current
  // ones, summed per kind of drop, each total's share rounded up once.
  static std::vector<drop::Drop> Refund(SoldierManager& sm, const core::Value& record, double share);
  const std::vector<drop::Drop>& refund() const { return refund_; }
  void pressReset();
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value record_;
  std::vector<drop::Drop> refund_;
};

void registerUISoldierReset();

}  // namespace soldier
