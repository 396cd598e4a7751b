#pragma once
// The king's appointment list "war.country.uicountryofficeappoint" (layout
// "ui/campaign_battle/nation/nation_main_office_appoint"), a popup for one
// office: the applicants as the office manager orders them, one
// "war.country.uicountryofficeappointnode" row each, with the office each
// holds, an appoint button for those without one (the list closes on
// success) and a cancel button for the others (it stays open). Refilled
// and scrolled to the top on every change of the two office tables. Only
// the king's taps send.

#include "app/models/campaignmap/officemgr.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace war::country {

class UICountryOfficeAppointNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountryofficeappointnode";
  static inline const app::ViewClass<UICountryOfficeAppointNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_office_appoint_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryOfficeAppointNode"; }

  // One applicant for office (the dialog's).
  void onUpdate(const campaignmap::OfficeMgr::AppointEntry& entry, double office);

 protected:
  void onCreate(core::Args args) override;
};

class UICountryOfficeAppoint final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountryofficeappoint";
  static constexpr float kRowHeight = 60.42f;
  static constexpr const char* kAppointed = "任命成功！";
  static constexpr const char* kCancelled = "已成功取消任命！";
  static inline const app::ViewClass<UICountryOfficeAppoint> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_office_appoint"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryOfficeAppoint"; }

  double office() const { return office_; }
  const std::vector<campaignmap::OfficeMgr::AppointEntry>& entries() const { return entries_; }
  app::UtilTableView* list() const { return list_.get(); }
  void refresh();
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  double office_ = 0;
  engine::Node* parent_ = nullptr;
  std::vector<campaignmap::OfficeMgr::AppointEntry> entries_;
  core::Ref<app::UtilTableView> list_;
};

// Sends (applicant, office) for the king, office 0 taking the member's
// office away; the reply reaches done while owner lives.
void sendAppoint(engine::Node& owner, double warPlayerId, double office, std::function<void()> done);

void registerUICountryOfficeAppoint();

}  // namespace war::country
