#pragma once
// The hint of a building the player can occupy (layout
// "ui/worldmap/hint_common_building"): name, description, whether the
// player holds it, the guards' level and team count, and one action:
// occupy, visit (the building's own screen) or, in go mode, go.
// Arguments: (building template id, go action or none). The content is
// filled once at creation.
//
// A kind of building derives through HintBuilding<Kind>, names its own
// layouts and enter view in kHintSettings (a parent's settings do not
// count for it) and fills its description block in the hooks ShowDesc
// (held) and ShowDescNotOccupy (not held); the hooks run after the buttons
// are set and before the go mode, so the go mode hides what they show.

#include <optional>
#include <string>
#include <type_traits>

#include "app/views/base/hint/hintbase.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"

namespace worldmap {

// What a kind of building names itself; each may be absent.
struct HintSettings {
  std::optional<std::string> DESC_FILENAME{};
  std::optional<std::string> DESCNOTOCCUPY_FILENAME{};
  std::optional<std::string> ENTER_VIEWNAME{};
};

// Kind::kHintSettings, typed by its owner so that a parent's never passes
// for a child's.
template <class Kind>
struct OwnHintSettings {
  HintSettings fields;
};

class HintCommonBuilding : public app::HintBase {
 public:
  static constexpr const char* kLayout = "ui/worldmap/hint_common_building";
  static inline const app::ViewClass<HintCommonBuilding> kViewClass{{.RESOURCE_FILENAME = kLayout}};

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintCommonBuilding"; }

  // Held: closes the hint and opens the enter view with (running scene,
  // building id); without one only closes. Not held: nothing.
  void EnterBuilding();

  // The settings of the concrete class; none for the base itself.
  virtual const HintSettings& settings() const;

  double buildId = 0;
  core::Value buildingTmpl;
  // The description views made for the two holders (null when none).
  core::Ref<app::ViewBase> descView;
  core::Ref<app::ViewBase> descNotOccupyView;

  CORE_BOUND_MEMBERS(HintCommonBuilding, HintBase)

 protected:
  void onHintCreate(core::Args args) override;
  virtual void ShowDesc(app::ViewBase* desc) { (void)desc; }
  virtual void ShowDescNotOccupy(app::ViewBase* desc) { (void)desc; }

 private:
  void fillNotHeld(engine::Node* combat, bool goMode);
  void fillHeld(bool goMode);
  // The holder's description view from the layout, made once.
  app::ViewBase* descIn(const char* holder, const std::optional<std::string>& layout, core::Ref<app::ViewBase>& slot);
};

// The class Kind's own settings (Kind::kHintSettings), for the layout the
// common one; the layout and the settings of a parent never carry over.
template <class Kind, class Parent = HintCommonBuilding>
class HintBuilding : public Parent {
 public:
  static inline const app::ViewClass<Kind> kViewClass{{.RESOURCE_FILENAME = HintCommonBuilding::kLayout}};
  using Parent::Parent;
  const HintSettings& settings() const override {
    static const HintSettings none;
    if constexpr (requires { Kind::kHintSettings; }) {
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(Kind::kHintSettings)>, OwnHintSettings<Kind>>)
        return Kind::kHintSettings.fields;
    }
    return none;
  }
};

}  // namespace worldmap
