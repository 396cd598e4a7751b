#pragma once
// A war-map marker that draws nothing, for loopback tests whose war-map
// site kinds come with their own screens.

#include "packages/mvc/viewbase.hpp"

namespace loopback {

class QuietMarker final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  core::Value call(std::string_view m, core::Args a) override {
    if (m == "beforeSetVisible" || m == "onUpdate" || m == "UpdateScale" || m == "onTouch") return {};
    return ViewBase::call(m, a);
  }
  void setMember(std::string_view name, const core::Value& v) override {
    if (name != "cityConfig") ViewBase::setMember(name, v);
  }
};

}  // namespace loopback
