#pragma once
// The resource collection panel ("worldmap.ui.uimapcollection"): for each
// of coin, wood, stone, iron and crystal its hourly production (city and
// loans, held resource points, the country) and the lump one collection
// yields; a collection costs tokens and starts the one cooldown all
// currencies share, which diamonds clear. The token line counts down to the
// next token; tokens are bought here. Arguments: parent, the currency whose
// row glows (optional). Every figure is worked out again at each redraw.

#include <map>
#include <optional>
#include <string>

#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIMapCollection final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uimapcollection";
  static inline const app::ViewClass<UIMapCollection> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_collection"}};
  static constexpr int kRows = 5;
  static constexpr const char* kHighlight = "skeleton/ui/wartreasure";
  static constexpr const char* kStorageFull = "仓库已满，无法采集";
  static constexpr const char* kCooling = "采集冷却中";
  static constexpr const char* kGathered = "本次采集获得{1}{2}";
  static constexpr const char* kNotCooling = "没有在冷却";
  static constexpr const char* kCleared = "消除冷却成功";
  static constexpr const char* kNoTier = "购买次数不足";
  static constexpr const char* kCardOffer = "购买次数不足，购买月卡可以额外获得购买次数，你是否需要购买月卡？";
  static constexpr const char* kBuyText = "是否要花费{1}钻石购买{2}{3}？（今日已购买{4}次）";
  static constexpr const char* kHeldMinesView = "worldmap.ui.uimapresource";
  static constexpr const char* kEventsView = "activity.uiactivitymain";

  UIMapCollection(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIMapCollection"; }

  void onUpdate();
  // Writes every row's breakdown and gives its gather amount, by row.
  std::map<int, double> CalculateComData();
  // Loops the skeleton's animation on the node; none there clears it.
  void Show(const std::string& animation, const std::string& skeleton, engine::Node* node);

  void gather(int row);
  void accelerate();
  void buyToken();

  const std::map<int, double>& getCostAmount() const { return getCostAmount_; }
  std::optional<double> gatherCdPrice() const { return gatherCdPrice_; }

  CORE_BOUND_MEMBERS(UIMapCollection, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawTokens();
  void drawCooldown(double now);
  // The storage's capacity for the currency; none without a storage row.
  std::optional<double> capacity(int code);

  engine::Node* parent_ = nullptr;
  std::map<int, double> getCostAmount_;
  std::optional<double> gatherCdPrice_;
  // A missing table is reported once a panel.
  bool refillWarned_ = false, storageWarned_ = false;
};

void registerUIMapCollection();

}  // namespace worldmap
