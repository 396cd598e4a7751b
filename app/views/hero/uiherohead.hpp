#pragma once
// The hero head ("hero.uiherohead", layout "ui/troops/troops_hero_node"):
// one hero as a portrait card, or an empty slot, with optional marks. It
// reads the mirror and the hero model at each update and keeps only its
// clipping node and the last tap handler.
//
// Update arguments (each after the first may be left out: false): hero
// display record (tmplId, level, star; dataId for own heroes) or nothing,
// tap function, isSelect, showBusy, showAdd, showInTeam, showDot, showCha,
// showNew. A tap that is not a function leaves the touch area as it was.
// Busy: a leading team gathering (status 1) ends after the resource point's
// remaining time ("worldmap.respoint", absent: 0), else a running training
// ends at its endTime. A template that is missing draws the empty look and
// logs.

#include <functional>
#include <string>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class Widget;
}

namespace heroview {

class UIHeroHead final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "hero.uiherohead";
  static constexpr const char* kMask = "clipping/herohead";
  static inline const app::ViewClass<UIHeroHead> kViewClass{{.RESOURCE_FILENAME = "ui/troops/troops_hero_node"}};

  struct Flags {
    bool isSelect = false, showBusy = false, showAdd = false, showInTeam = false, showDot = false, showCha = false,
         showNew = false;
  };

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIHeroHead"; }
  void Update(const core::Value& heroData, const core::Value& clickFunc, Flags flags);
  CORE_BOUND_MEMBERS(UIHeroHead, ViewBase)
  // The touch area (tests, and callers that grey it).
  engine::ui::Widget* touchArea();
  // The countdown text of a busy time left (25h, 35m, 59s, 0s).
  static std::string busyText(double remaining);

 protected:
  void onCreate(core::Args) override;

 private:
  void drawEmpty(bool showAdd);
  void drawMarks(const core::Value& heroData, const Flags& flags);
  engine::Node* clip();
  engine::Node* clip_ = nullptr;
  core::Value tap_;
};

void registerUIHeroHead();

}  // namespace heroview
