#pragma once
// The war tutorial's popups beside its battle: the result
// "war.uiwarresultguide" (layout "ui/campaign_battle/campaign_result"):
// the city, the country holding it now from the live "warcity" record,
// the page of one who did not take part, the close action alone; and the
// war's intro "war.uiwarplay" (layout "ui/warplay"): the country's
// animation of "skeleton/war/warplay", dismissed by a tap once it has
// played to its end, which reports it watched.
//
// Result arguments: parent, city id, close action. Intro argument: parent.

#include <map>
#include <string>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarResultGuide final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarresultguide";
  static constexpr const char* kNotJoinLayout = "ui/campaign_battle/campaign_result_notjoin";
  static constexpr const char* kFlagView = "alliance.uiflag";
  static inline const app::ViewClass<UIWarResultGuide> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_result"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarResultGuide"; }

  engine::Node* statusView() const { return status_.get(); }
  engine::Node* flag() const { return flag_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<app::ViewBase> status_;
  core::Ref<app::ViewBase> flag_;
};

class UIWarPlay final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarplay";
  static constexpr const char* kSkeleton = "skeleton/war/warplay";
  static constexpr int kZOrder = 5;
  static inline const std::map<double, std::string> ANIMATION_MAP{{1, "ASD"}, {2, "KDY"}, {3, "LWL"},
                                                                  {4, "GRM"}, {5, "FLL"}, {6, "STT"}};
  static inline const app::ViewClass<UIWarPlay> kViewClass{{.RESOURCE_FILENAME = "ui/warplay"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarPlay"; }

  // The tap on btClose: after the end, watched and closed.
  void onClose();
  bool ended() const { return ended_; }
  const std::string& animation() const { return animation_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  bool ended_ = false;
  bool closing_ = false;
  std::string animation_;
};

void registerGuideViews();

}  // namespace war
