#pragma once
// The mine replacement popup ("worldmap.ui.uiresselectmineral"), opened
// when a resource point is wanted over the quota: the wanted point with its
// picture and hourly yield, and for each mine currency the held point of
// the lowest yield, which a tap gives up for the wanted one in one request.
// Arguments: parent, building template id of the wanted point. A missing
// template, a building of another kind or no map scene stops it unseen.

#include <array>
#include <optional>
#include <string>

#include "app/models/worldmap/gathering.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIResSelectMineral final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uiresselectmineral";
  static inline const app::ViewClass<UIResSelectMineral> kViewClass{
      {.RESOURCE_FILENAME = "ui/worldmap/hero_select_minerals"}};
  static constexpr int kSlots = 4;
  static constexpr const char* kReplaced = "替换成功";
  static constexpr const char* kHeldMinesView = "worldmap.ui.uimapresource";

  UIResSelectMineral(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIResSelectMineral"; }

  bool opened() const { return opened_; }
  double buildId() const { return buildId_; }
  // The candidate of slot k (1 to 4), as chosen when the popup opened.
  const std::optional<ReplaceCandidate>& candidate(int k) const { return candidates_.at(k - 1); }
  void Replace(int k);

  CORE_BOUND_MEMBERS(UIResSelectMineral, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  bool build(core::Args args);
  void fillSlot(int k);

  engine::Node* parent_ = nullptr;
  double buildId_ = 0;
  bool opened_ = false;
  std::array<std::optional<ReplaceCandidate>, kSlots> candidates_;
};

void registerUIResSelectMineral();

}  // namespace worldmap
