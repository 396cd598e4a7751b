#pragma once
// The exploration map ("worldmap.uiexplore", layout
// "ui/worldmap/map_exploremap"), a popup over the running scene: one
// reached map at a time in the transfer table's order (the current map
// first), its picture grey with the explored regions in colour, a dot on
// each region building still to take, a chest per region (shaking once the
// region is explored, grey before; gone once taken), the monsters a taken
// chest reveals, and the big chest with its reward preview. A chest opens
// the exploration reward confirmation and closes the map; the close button
// refuses while the big chest is on offer. Arguments: (parent, openBuildId
// or none), openBuildId the building whose exploration opened the map.
//
// The list of maps is taken when the view opens; the chests, dots and
// markers are read afresh each time a map is shown.

#include <optional>
#include <vector>

#include "app/models/worldmap/explore.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIExplore final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.uiexplore";
  static inline const app::ViewClass<UIExplore> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_exploremap"}};
  static constexpr const char* kConfirmView = "worldmap.uiexploreconfirm";
  static constexpr const char* kMonsterHint = "worldmap.ui.hintmonster";
  static constexpr const char* kRewardFolder = "config/worldmap/explorereward/";
  static constexpr const char* kCloseRefused = "请先开启宝箱";
  static constexpr const char* kChestIcon = "exploremap/chest";
  static constexpr const char* kDotSkeleton = "skeleton/ui/holyminimap_dots";
  static constexpr const char* kDotAnima = "effect1";
  static constexpr float kDotScale = 0.4375f;
  static constexpr float kChestScale = 0.5f;
  static constexpr float kMonsterScale = 0.75f;
  static constexpr float kChestTouchSide = 100;
  static constexpr float kPreviewShift = 30;
  static constexpr int kPreviewSlots = 6;
  static constexpr int kShakeTag = 0x5a4e;

  UIExplore(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIExplore"; }

  bool opened() const { return opened_; }
  const std::vector<ExploreMap>& maps() const { return maps_; }
  // The map shown (from 0).
  std::size_t shown() const { return shown_; }
  bool bigChestOffered() const { return offer_; }
  // The small chest of row i on the map shown, or null when it has none.
  engine::Node* chest(int row) const;
  // Its touch square, or null while it takes no taps.
  engine::Node* chestTouch(int row) const;
  // The monster markers and explore-point dots of the map shown.
  const std::vector<core::Ref<engine::Node>>& monsters() const { return monsters_; }
  const std::vector<core::Ref<engine::Node>>& dots() const { return dots_; }
  // The coloured region nodes (made once, reused from map to map).
  const std::vector<core::Ref<engine::Node>>& regions() const { return regions_; }

  // The close button: refused while the big chest is on offer.
  void Close();

  // The shake of a chest that can be taken: one running cycle per node.
  static void Shake(engine::Node& node);

 protected:
  void onCreate(core::Args args) override;

 private:
  void showMap(std::size_t index);
  void clearMarkers();
  void placeRow(const ExploreMap& map, const core::Value& row, int i, std::int32_t bonus);
  void showBigChest(const ExploreMap& map, std::int32_t bonus);
  void showRegions(const ExploreMap& map, int picture);
  void openConfirm(const core::Value& record, int mapId, int chest);
  bool offerStands() const;

  engine::Node* parent_ = nullptr;
  std::optional<double> openBuildId_;
  bool opened_ = false;
  std::vector<ExploreMap> maps_;
  std::size_t shown_ = 0;
  bool offer_ = false;
  std::vector<std::pair<int, core::Ref<engine::Node>>> chests_;
  std::vector<core::Ref<engine::Node>> monsters_;
  std::vector<core::Ref<engine::Node>> dots_;
  std::vector<core::Ref<engine::Node>> regions_;
  std::vector<engine::Vec2> slotHomes_;
};

}  // namespace worldmap
