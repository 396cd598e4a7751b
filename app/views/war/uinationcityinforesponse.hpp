#pragma once
// The castellan fight's wait and result dialog "war.uinationcityinforesponse"
// (layout "ui/campaign_battle/nation/nation_cityinfo_response"), a secondary
// popup on its parent: the head of the other side's hero and, by form, the
// middle button alone (1, waiting), give up and confirm (2, the decision),
// or the success form. btnLeft and btnMiddle run their action and close
// the dialog; btnRight runs the confirm action and leaves it open. The war
// map's manager keeps it while the fight is pending and asks isOpen: a
// dialog the player closed counts as gone.
// Creation arguments: parent, hero data, form, give-up action, confirm
// action (the same as onUpdate's).

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UINationCityInfoResponse final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uinationcityinforesponse";
  static constexpr int kWaiting = 1;
  static constexpr int kDecision = 2;
  static constexpr int kSuccess = 3;
  static inline const app::ViewClass<UINationCityInfoResponse> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_cityinfo_response"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UINationCityInfoResponse"; }

  void onUpdate(const core::Value& hero, const core::Value& form, const core::Value& giveUp,
                const core::Value& confirm);
  void onUpdateTitle(const core::Value& confirm);
  bool isOpen() const { return open_; }
  // The form last drawn (0 before any).
  int form = 0;
  const core::Value& hero() const { return hero_; }

  // isOpen, form; onUpdate (parent, hero, form, give up, confirm),
  // onUpdateTitle (parent, confirm).
  CORE_BOUND_MEMBERS(UINationCityInfoResponse, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void run(const core::Value& action);
  void close();
  engine::Node* parent_ = nullptr;
  core::Value hero_, giveUp_, confirm_, middle_;
  bool open_ = true;
};

void registerUINationCityInfoResponse();

}  // namespace war
