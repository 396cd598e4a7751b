#pragma once
// The currency bar ("city.uicitymainuicurrency"), kept alive by the app
// object and moved from scene to scene: one slot per shown currency with its
// icon, its balance in short form and, for stored resources, a storage fill
// bar. Reward fly-ins lock, feed and release the shown figures.

#include <optional>
#include <string>
#include <vector>

#include "app/views/city/currencydisplay.hpp"
#include "core/bound.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class LoadingBar;
class Text;
}  // namespace engine::ui

namespace city {

class UICityMainUiCurrency final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicitymainuicurrency";
  static inline const app::ViewClass<UICityMainUiCurrency> kViewClass{
      {.RESOURCE_FILENAME = "ui/city/city_main_uicurrency", .AUTO_LAYOUT = true}};
  static constexpr unsigned kShowAll = 0xFFFFFF;
  static constexpr unsigned kSilverBit = 0x1000;
  // The floor of the fill bar: a sliver stays for an empty store.
  static constexpr double kMinFillPercent = 400.0 / 78.0;

  UICityMainUiCurrency(app::MyApp& app, std::string name, core::Args args);
  std::string_view typeName() const override { return "UICityMainUiCurrency"; }

  void init(bool showSilver);
  void setShowStyle(unsigned mask);
  std::optional<engine::Vec2> GetResDestPos(int type);
  void LockCurrency(int type, const std::string& tag, double lockTime);
  void AddCurrency(int type, double value);
  void UnlockCurrency(int type, const std::string& tag);
  void step(float dt);

  const CurrencyDisplay& display() const { return display_; }
  // What slot of the type shows: its text, whether it is visible, the fill.
  std::string shownText(int type) const;
  bool slotVisible(int type) const;
  std::optional<double> fillPercent(int type) const;
  bool fullShown(int type) const;

  CORE_BOUND_MEMBERS(UICityMainUiCurrency, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  struct SlotNodes {
    int type = 0;
    core::Ref<engine::Node> frame, holder;
    core::Ref<engine::Node> icon;
    core::Ref<engine::Node> value;  // the balance glyphs
    core::Ref<engine::ui::LoadingBar> bar;
    core::Ref<engine::Node> full;
    engine::Vec2 home, valHome;
    std::string text;
    std::optional<double> percent;
  };
  void wireTaps(engine::Node& frame, int type);
  // The money slot opens the top-up store, the others the cost tooltip.
 public:
  void onSlotTap(engine::Node& frame, int type);

 private:
  SlotNodes* nodes(int type);
  const SlotNodes* nodes(int type) const;
  void draw(const CurrencyDisplay::Slot& s);
  int storageLevel();
  double stored(int type);

  CurrencyDisplay display_;
  std::vector<SlotNodes> slots_;
};

void registerCityMainUiCurrency();

}  // namespace city
