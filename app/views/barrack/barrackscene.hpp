#pragma once
// The soldier academy, a scene of its own ("barrack.barrackscene", layout
// "ui/barrack/barrack_scene", fitted to the screen): the academy host in
// its first holder and the close button back to the root scene.
//
// The host ("barrack.barrackdraw", layout "ui/barrack/barrack_draw") has two
// tabs, the academy shop ("barrack.uibarrackdrawshop") and the exchange
// ("barrack.uibarrackdrawexchange"); each choice makes its page anew with
// the host's shop type. Arguments: parent (the running scene when absent),
// shop type (3 when absent; 3 opens the shop, 4 the exchange, others no
// tab). The tab dots are set once from the pages' classes.

#include <string>

#include "app/controls/component/tab.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace barrack {

class BarrackScene final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "barrack.barrackscene";
  static inline const app::ViewClass<BarrackScene> kViewClass{
      {.RESOURCE_FILENAME = "ui/barrack/barrack_scene", .AUTO_LAYOUT = true}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "BarrackScene"; }

 protected:
  void onCreate(core::Args) override;
};

class BarrackDraw final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "barrack.barrackdraw";
  static constexpr const char* kShopPage = "barrack.uibarrackdrawshop";
  static constexpr const char* kExchangePage = "barrack.uibarrackdrawexchange";
  static constexpr int kShopType = 3;
  static inline const app::ViewClass<BarrackDraw> kViewClass{{.RESOURCE_FILENAME = "ui/barrack/barrack_draw"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "BarrackDraw"; }

  // Whether the academy shows a red dot: the shop page's test, else the
  // exchange page's; any arguments are ignored.
  static bool IsHaveDot();
  // The latest renewal boundary of that interval at or before the server time.
  static double GetPreRefreshTime(double interval);

  app::Tab* tab() const { return tab_.get(); }
  engine::Node* page() const { return page_.get(); }
  double shopType() const { return shopType_; }
  CORE_BOUND_MEMBERS(BarrackDraw, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void openPage(int pos);
  core::Ref<app::Tab> tab_;
  core::Ref<engine::Node> page_;
  double shopType_ = kShopType;
};

void registerBarrackScene();

}  // namespace barrack
