#pragma once
// The older recruit window ("worldmap.uibootcamp", arguments: the camp's
// building template, a parent or none): sells the camp's soldiers for coin
// at one unit price. The chosen amount lives in the text "label_remain" as
// "chosen/left" and is read back from there; minus and plus step at the
// touch's start and repeat while held; the buy button and the price turn
// red and off when the coin does not cover the total. While nothing is
// left the wait group shows instead. It redraws on every player-data
// change. Its class is named UIBootCamp for data, as the current window's.

#include <string>
#include <utility>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class OlderBootCamp final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.uibootcamp";
  static constexpr double kHoldDelay = 0.7;
  static constexpr double kHoldInterval = 0.11;
  static constexpr float kZoom = -1.0f / 12;
  static inline const app::ViewClass<OlderBootCamp> kViewClass{
      {.RESOURCE_FILENAME = "ui/uirecruit",
       .RESOURCE_GROUP = app::ViewResourceGroup{.items = {{.name = "spritesheets/common",
                                                           .type = "spritesheet",
                                                           .url = "spritesheets/common.plist",
                                                           .textures = "spritesheets/common.png"}}},
       .RESOURCE_BINDING = std::map<std::string, app::ViewBinding>{{"button_buy", {.varname = "m_btnBuy"}},
                                                                   {"button_close", {.varname = "m_btnClose"}},
                                                                   {"button_cancel", {.varname = "m_btnCancel"}},
                                                                   {"button_minus", {.varname = "m_btnMinus"}},
                                                                   {"button_plus", {.varname = "m_btnPlus"}},
                                                                   {"slider_buy", {.varname = "m_sliderBuy"}},
                                                                   {"label_remain", {.varname = "m_labelRemain"}},
                                                                   {"recruit", {.varname = "m_panelBuy"}},
                                                                   {"wait", {.varname = "m_panelWait"}},
                                                                   {"label_price", {.varname = "m_labelPrice"}},
                                                                   {"Txt_Name", {.varname = "txt_Name"}},
                                                                   {"Txt_Desc", {.varname = "txt_Desc"}},
                                                                   {"Txt_SoldierName", {.varname = "txt_SoldierName"}},
                                                                   {"head", {.varname = "head_parent"}}}}};

  // The number the next window takes for its log lines, from 1.
  static inline int test = 1;
  static void ResetCounter() { test = 1; }

  OlderBootCamp(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIBootCamp"; }

  // Steps 3 to 5 of the opening with the current data.
  void initWithBuildingTmpl(const core::Value& buildingTmpl);
  void setAmount(int n);
  void changeAmount(int d);
  // (chosen, left) as "label_remain" shows them.
  std::pair<int, int> shownAmount() const;
  void buy();
  // The hold repeat, as the frame calls it.
  void holdTick(float dt);

  int number() const { return number_; }
  double m_nRemain = 0;
  core::Value m_bootCampTmpl;
  core::Value m_buildingTmpl;

  CORE_BOUND_MEMBERS(OlderBootCamp, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  double unitPrice() const;
  double coin() const;
  void closeSelf(const char* line);
  void wireStep(engine::Node* button, int step);
  void showHead();

  int number_ = 0;
  int holdStep_ = 0;
  double holdTime_ = 0;
  int holdCount_ = 0;
  core::Value soldierTmpl_;
};

void registerOlderBootCamp();

}  // namespace worldmap
