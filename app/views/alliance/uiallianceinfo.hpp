#pragma once
// The alliance info scene ("alliance.uiallianceinfo", layout
// "ui/alln/alln_info") for one `guild` record: flag, level, population,
// names, leader, declaration, the join rule, the members by weekly devote
// and the join and guestbook buttons. The join checks run silently at
// creation to grey the button and paint the rule; pressing join runs them
// with their toasts. It does not follow later changes of the record.
//
// Title ("alliance.uiinfotitle") and member row ("alliance.uiinfonode")
// are its parts; the welcome panel ("alliance.uialliancewelcome") is a
// small view nothing opens yet.

#include <string>
#include <vector>

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace alliance {

class UIInfoTitle final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiinfotitle";
  static constexpr const char* kSlashName = "alliance/uiinfotitle";
  static inline const app::ViewClass<UIInfoTitle> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_info_title"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIInfoTitle"; }
  void onUpdate(const core::Value& guild);
  int fills() const { return fills_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  int fills_ = 0;
};

class UIInfoNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiinfonode";
  static constexpr const char* kSlashName = "alliance/uiinfonode";
  static constexpr float kWidth = 690;
  static constexpr float kHeight = 68;
  static constexpr const char* kDevoteIcon = "currency/devote";
  static inline const app::ViewClass<UIInfoNode> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_info_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIInfoNode"; }
  void onUpdate(const core::Value& member, double position);
  engine::Vec2 GetHintPos() const;
  const core::Value& memberRecord() const { return member_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value member_;
  float levelGap_ = 0;
  bool measured_ = false;
};

class UIAllianceInfo final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiallianceinfo";
  static constexpr float kListWidth = 690;
  static constexpr float kListHeight = 270;
  static constexpr engine::Color3B kRefused{255, 0, 0};
  static constexpr engine::Color3B kAllowed{255, 255, 255};
  static constexpr const char* kJoinCaption = "加入";
  static constexpr const char* kApplyCaption = "申请加入";
  static constexpr const char* kApplied = "申请成功";
  static constexpr const char* kMainView = "alliance.uialliancemain";
  static constexpr const char* kHintView = "alliance.hintmember";
  static constexpr const char* kGuestbookView = "alliance.uiguestbook";
  static inline const app::ViewClass<UIAllianceInfo> kViewClass{
      {.RESOURCE_FILENAME = "ui/alln/alln_info", .AUTO_LAYOUT = true}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIAllianceInfo"; }

  // The first failing join check's text, or "".
  std::string joinRefusal() const;
  void tapJoin();
  void tapGuestbook();
  void tapRow(const core::Value& member, const UIInfoNode& row);
  const std::vector<core::Value>& rows() const { return rows_; }
  UIInfoTitle* title() const { return title_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value guild_;
  UIInfoTitle* title_ = nullptr;
  core::Ref<app::UtilTableView> list_;
  std::vector<core::Value> rows_;
};

class UIAllianceWelcome final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uialliancewelcome";
  static inline const app::ViewClass<UIAllianceWelcome> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_welcome"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIAllianceWelcome"; }

 protected:
  void onCreate(core::Args args) override;
};

void registerUIAllianceInfo();

}  // namespace alliance
