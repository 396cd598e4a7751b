#pragma once
// The war map's armies: a marching group's marker "campaignmap.uiwararmy"
// (up to three figures walking their road, the selected army's hint and
// route lines, the count-down to the final city), an idle army's figure
// "campaignmap.uimywararmy" standing on its city, and the dotted route
// line between two map points. One marker of the program is open at a
// time; its selected army is the one other screens see.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/campaignmap/warmaprules.hpp"
#include "core/host.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmap {

class CampaignMap;
class UIWarArmySideBar;

// A group of armies one marker shows: its head first.
struct ArmyGroup {
  std::vector<core::Ref<core::HostObject>> data;
  double moveTime = 0, moveEndTime = 0, posPct = 0;
  warmap::Point pos;
  double fromCity = 0, toCity = 0;
  core::Value fromCityTmpl, toCityTmpl;
  bool pathBreak = false;
};
using ArmyGroupRef = std::shared_ptr<ArmyGroup>;

// A dotted line from P to Q in the map's line layer.
class LinePrint final : public engine::Node {
 public:
  static constexpr const char* kDot = "icon/campaign/linedot.png";
  LinePrint(warmap::Point p, warmap::Point q);
  std::string_view typeName() const override { return "LinePrint"; }
  void Update(warmap::Point p, warmap::Point q);
  std::size_t dotCount() const { return dots_.size(); }
  const std::vector<core::Ref<engine::Node>>& dots() const { return dots_; }
  warmap::Point from, to;

 private:
  std::vector<core::Ref<engine::Node>> dots_;
};

class UIWarArmy final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwararmy";
  static constexpr const char* kChangeTag = "UIWarArmyChange";
  static constexpr double UPDATE_INTERVAL = 0.1;
  static constexpr const char* kDefaultSkeleton = "skeleton/war/0";
  static inline const app::ViewClass<UIWarArmy> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_army_node"}};
  using ViewBase::ViewBase;
  ~UIWarArmy() override;
  std::string_view typeName() const override { return "UIWarArmy"; }

  // The open marker and its selected army, program-wide.
  static UIWarArmy* curOpenArmy;
  static std::optional<double> curShowArmyId;
  static std::optional<double> GetCurrentShowArmyId() { return curShowArmyId; }
  static void ResetShared();

  void onUpdate(ArmyGroupRef group);
  void onUpdatePos(double dt);
  // Where the marker stands at the server's time now (held out of sight,
  // it stays where it was); nothing without a group.
  std::optional<warmap::Point> positionNow() const;
  // Back in sight: placed at once, not at the next update.
  void catchUp();
  void UpdateScale(double mapScale);
  // Acts when the record's id is one of the group's.
  void ShowArmy(const core::Ref<core::HostObject>& army);
  void doClose();
  void onTap();

  const ArmyGroupRef& armyInfo() const { return armyInfo_; }
  const core::Ref<core::HostObject>& showArmy() const { return showArmy_; }
  // Route lines by number from 1.
  std::map<int, core::Ref<LinePrint>> lineList;
  // The skeleton path and animation each slot was given ("" for none).
  struct SlotLook {
    std::string skeleton, animation;
    int opacity = 255;
    bool visible = true;
  };
  std::vector<SlotLook> slotLooks() const;

  core::Value call(std::string_view method, core::Args args) override;

 protected:
  void onCreate(core::Args args) override;

 private:
  void open(const core::Ref<core::HostObject>& army);
  void redraw();
  void drawRoute();
  void removeLines(int from);
  void hideSideBarIfMine();
  void onCleanupMarker();
  UIWarArmySideBar* sideBar() const;

  ArmyGroupRef armyInfo_;
  core::Ref<core::HostObject> showArmy_;
  core::Value sideBar_;
  core::Ref<engine::Node> lineLayer_;
  CampaignMap* map_ = nullptr;
  std::vector<float> slotX_;
  std::vector<SlotLook> looks_;
  double acc_ = UPDATE_INTERVAL;
  bool cleaned_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class UIMyWarArmy final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uimywararmy";
  static inline const app::ViewClass<UIMyWarArmy> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_army_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMyWarArmy"; }
  // entry: {army = the wararmy record, cityTmpl, pos}.
  void onUpdate(const core::Value& entry);
  void UpdateScale(double mapScale);
  std::string skeleton;

 protected:
  void onCreate(core::Args args) override;
};

// "skeleton/war/" + walkid (else resid) of the hero template, the fallback
// when no skeleton lies there, "" without a template.
std::string ArmySkeleton(app::MyApp& app, double heroTmplId);

void registerArmyViews();

}  // namespace campaignmap
