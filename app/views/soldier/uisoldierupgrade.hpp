#pragma once
// Raising an owned kind: the level-up popup "soldier.uisoldieruplv"
// (layout "ui/soldier/solider_lvup", guarded by the barracks level), the
// star-up popup "soldier.uisoldierupstar" (layout "ui/soldier/solider_starup")
// and the effect "soldier.uisoldierupeffect" (layout
// "ui/soldier/soldier_upeffect") either popup lays over the running scene
// once the server has taken the upgrade.
//
// Popup arguments: parent (the running scene), the soldier info (record
// over template). Effect arguments: the record's dataId, the effect kind.

#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class TimeLineUtil;
}

namespace soldier {

// What the two popups share: their parent and soldier info, the upgrade
// button and closing.
class UISoldierUpPopup : public app::ViewBase {
 public:
  static constexpr float kCostGap = 20;
  using ViewBase::ViewBase;
  virtual void pressUpgrade() = 0;
  void close();

 protected:
  // Binds the layout, takes (parent, info), draws the current column and
  // attaches the close and upgrade buttons.
  void openWith(core::Args args);
  engine::Node* parent_ = nullptr;
  core::Value info_;
};

class UISoldierUpLv final : public UISoldierUpPopup {
 public:
  static constexpr const char* kViewName = "soldier.uisoldieruplv";
  static inline const app::ViewClass<UISoldierUpLv> kViewClass{{.RESOURCE_FILENAME = "ui/soldier/solider_lvup"}};
  static constexpr const char* kBarracksLow = "兵营等级不足";

  using UISoldierUpPopup::UISoldierUpPopup;
  std::string_view typeName() const override { return "UISoldierUpLv"; }
  void pressUpgrade() override;

 protected:
  void onCreate(core::Args args) override;
};

class UISoldierUpStar final : public UISoldierUpPopup {
 public:
  static constexpr const char* kViewName = "soldier.uisoldierupstar";
  static inline const app::ViewClass<UISoldierUpStar> kViewClass{{.RESOURCE_FILENAME = "ui/soldier/solider_starup"}};
  static constexpr const char* kSound = "audio/sound/soldier/upstar.mp3";

  using UISoldierUpPopup::UISoldierUpPopup;
  std::string_view typeName() const override { return "UISoldierUpStar"; }
  void pressUpgrade() override;

 protected:
  void onCreate(core::Args args) override;
};

class UISoldierUpEffect final : public app::ViewBase {
 public:
  enum UI_TYPE { STAR = 1, LEVEL = 2 };
  static constexpr const char* kViewName = "soldier.uisoldierupeffect";
  static inline const app::ViewClass<UISoldierUpEffect> kViewClass{
      {.RESOURCE_FILENAME = "ui/soldier/soldier_upeffect", .AUTO_LAYOUT = true}};
  static constexpr int kZOrder = 100;
  static constexpr const char* kLevelSound = "audio/sound/base/lvup.mp3";
  static constexpr const char* kParticle = "particles/sparkle.plist";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISoldierUpEffect"; }
  bool closable() const { return closable_; }
  // A touch ending on the effect: it goes once "close" has come.
  void touched();
  // Particle system i (1 or 2) of the layout's `particle` nodes.
  engine::Node* particle(int i) const;

  // Makes the effect over the running scene, above its popups.
  static void Show(app::MyApp& app, double dataId, UI_TYPE kind);

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::TimeLineUtil> timeline_;
  std::vector<core::Ref<engine::Node>> particles_;
  bool closable_ = false;
};

void registerUISoldierUpgrade();

}  // namespace soldier
