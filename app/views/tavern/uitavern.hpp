#pragma once
// The tavern scene ("tavern.uitavern", layout "ui/tavern/tavern_main"):
// the three draw buttons with prices and limits, the free gold draw and
// its countdown, the daily draws left, the count to the critical draw, the
// featured lists, the soul shop's refresh countdown and the ways to the
// soul exchange and to dismissing heroes. Redrawn on every change of the
// "tavern" and "item" records. The shop ("shop.shopmgr") and the tutorial
// ("guide.guidemgr") are asked by key; absent, the refresh hour is 0 and
// the exchange is closed.

#include <optional>
#include <string>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace tavern {

class UITavern final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "tavern.uitavern";
  static constexpr const char* kExhibitionView = "tavern.uitavernexhibition";
  static constexpr const char* kHeroListScene = "hero.uiherolist";
  static constexpr const char* kNotOpen = "功能暂未开放";
  static constexpr const char* kFreeIn = "{1}后免费";
  static constexpr int kFuncHeroExchange = 11;
  static constexpr int kSoulShop = 1;
  static inline const app::ViewClass<UITavern> kViewClass{{.RESOURCE_FILENAME = "ui/tavern/tavern_main"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITavern"; }
  void redraw();
  // One tick of the free-draw countdown.
  void tick();
  void pressBuy(int index);
  void pressExchange();
  void pressDismiss();
  // The next refresh of the soul shop after now.
  double nextSoulRefresh() const;
  bool freeReady() const;

 protected:
  void onCreate(core::Args) override;

 private:
  void startSoulCountdown();
  float gathered_ = 0;
};

void registerUITavern();

}  // namespace tavern
