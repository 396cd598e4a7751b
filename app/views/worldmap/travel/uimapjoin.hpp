#pragma once
// Who joins the player at a story building ("worldmap.ui.uimapjoin",
// layout "ui/worldmap/map_join"): a hero's card alone when the list holds a
// hero (the last one), else up to five soldier cells centred in a row
// ("worldmap.ui.uimapjoinnode", layout "ui/worldmap/map_join_node"). A tap
// anywhere closes it with the joining sound. Arguments: (parent or none,
// drop list).

#include <array>
#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIMapJoinNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uimapjoinnode";
  static inline const app::ViewClass<UIMapJoinNode> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_join_node"}};
  static constexpr int kStars = 3;

  UIMapJoinNode(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIMapJoinNode"; }
  // A soldier info {tmplId, level, star, amount, ...}.
  void onUpdate(const core::Value& info, bool showNew);

 protected:
  void onCreate(core::Args) override;

 private:
  std::array<float, kStars> starX_{};
};

class UIMapJoin final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uimapjoin";
  static inline const app::ViewClass<UIMapJoin> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_join"}};
  static constexpr const char* kHeroTitle = "一位英雄决定追随你";
  static constexpr const char* kSoldierTitle = "一些士兵决定追随你";
  static constexpr const char* kSound = "audio/sound/base/getsoldier.mp3";
  static constexpr const char* kHeroHead = "hero.uiherohead";
  static constexpr int kMostSoldiers = 5;
  static constexpr float kHeroScale = 0.5f;

  UIMapJoin(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIMapJoin"; }

  const std::vector<core::Ref<engine::Node>>& entries() const { return entries_; }
  void Close();

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  bool closing_ = false;
  std::vector<core::Ref<engine::Node>> entries_;
};

}  // namespace worldmap
