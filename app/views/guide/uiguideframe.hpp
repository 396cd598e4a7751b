#pragma once
// A light frame round a rectangle with a bobbing hand, "guide.uiguideframe",
// gone at the first touch anywhere (which still reaches what lies below).
// Nothing in the game opens it; its creator adds it to a parent.
//
// Arguments: a rectangle {x, y, width, height} whose (x, y) is the frame's
// centre in the parent's coordinates, and a direction "UP", "DOWN", "LEFT"
// or "RIGHT".

#include "core/value.hpp"
#include "engine/event_dispatcher.hpp"
#include "packages/mvc/viewbase.hpp"

namespace guide {

class UIGuideFrame final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "guide.uiguideframe";
  static inline const app::ViewClass<UIGuideFrame> kViewClass{{.RESOURCE_FILENAME = "ui/guild/guild_lightframe"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIGuideFrame"; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<engine::TouchListener> listener_;
};

void registerUIGuideFrame();

}  // namespace guide
