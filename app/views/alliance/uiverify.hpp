#pragma once
// The join request list ("alliance.uiverify", layout "ui/alln/alln_verity")
// with the join rule: the style (open, approval, closed) and the lowest
// lord level, both on held switches, saved when the list closes and only
// by a holder of "Change". Each request cell ("alliance.uiverifynode")
// accepts or refuses one applicant; a panel refuses all.
//
// The invitation view ("alliance.uiallianceinvite", layout
// "ui/alln/alln_invite") invites by name or from the server's recommended
// players, two to a cell ("alliance.uiallianceinvitenode"), paged by
// eight.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/alliance/alliancemanager.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
class HugeListView;
}  // namespace app
namespace engine::ui {
class EditBox;
class Widget;
}  // namespace engine::ui

namespace alliance {

// A value stepped by a reduce and a rise button: a press moves it by one at
// once, a hold repeats by the slider's rule; past an end it wraps or stops.
class UISwitch {
 public:
  using ChangeFn = std::function<void(int value)>;
  // changeFunc runs once with the initial value, which is not clamped.
  static std::unique_ptr<UISwitch> create(engine::Node& view, engine::ui::Widget* reduce, engine::ui::Widget* rise,
                                          int minimum, int maximum, int initial, ChangeFn changeFunc, bool wraps);
  UISwitch(const UISwitch&) = delete;
  UISwitch& operator=(const UISwitch&) = delete;
  ~UISwitch();

  void setCurAmount(int value);
  // The move of one press or repeat, wrapped or clamped.
  void changeBy(int step);

  int curAmount = 0;

 private:
  UISwitch() = default;
  void wire(engine::ui::Widget& button, int step);
  void tick(float dt);

  int min_ = 0, max_ = 0;
  bool wraps_ = false;
  ChangeFn changeFunc_;
  int holdStep_ = 0;
  double holdTime_ = 0;
  int holdCount_ = 0;
  std::uint64_t frameEntry_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class UIVerifyNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiverifynode";
  static constexpr int kAccept = 1;
  static constexpr int kRefuse = 2;
  static inline const app::ViewClass<UIVerifyNode> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_verity_node"}};
  using Done = std::function<void(double dataId)>;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIVerifyNode"; }
  void onUpdate(const core::Value& apply, Done done);
  void answer(int choice);
  const core::Value& apply() const { return apply_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value apply_;
  Done done_;
};

class UIVerify final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiverify";
  static constexpr float kListWidth = 430;
  static constexpr float kListHeight = 368;
  static constexpr float kCellHeight = 100;
  static constexpr int kRuleChange = 5;
  static constexpr std::array<const char*, 3> STYLE_NAME{"开放加入", "需要审核", "禁止申请"};
  static inline const app::ViewClass<UIVerify> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_verity"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIVerify"; }

  bool opened() const { return opened_; }
  int style() const { return style_; }
  int level() const { return level_; }
  int maxLevel() const { return maxLevel_; }
  UISwitch* styleSwitch() const { return styleSwitch_.get(); }
  UISwitch* levelSwitch() const { return levelSwitch_.get(); }
  const Records& rows() const { return rows_; }
  app::UtilTableView* list() const { return list_.get(); }
  // A request answered: out of the mirror, the list rebuilt.
  void answered(double dataId);
  void refuseAll();
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  void show(Records rows);
  Records mirrored() const;

  engine::Node* parent_ = nullptr;
  double guildId_ = 0;
  double joinStyle_ = 0, joinMinLv_ = 0;
  int style_ = 0, level_ = 0, maxLevel_ = 0;
  bool canChange_ = false;
  bool opened_ = false;
  std::unique_ptr<UISwitch> styleSwitch_, levelSwitch_;
  Records rows_;
  core::Ref<app::UtilTableView> list_;
};

class UIAllianceInviteNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiallianceinvitenode";
  static constexpr const char* kInvited = "邀请成功";
  static inline const app::ViewClass<UIAllianceInviteNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/alln/alln_invite_node"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIAllianceInviteNode"; }
  // One or two recommended players.
  void onUpdate(const std::vector<Record>& players);
  void invite(int slot);

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<Record> players_;
};

class UIAllianceInvite final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiallianceinvite";
  static constexpr float kListWidth = 744;
  static constexpr float kListHeight = 302;
  static constexpr float kCellHeight = 104;
  static constexpr int kPage = 8;
  static constexpr const char* kSent = "邀请已发";
  static inline const app::ViewClass<UIAllianceInvite> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_invite"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIAllianceInvite"; }

  // The players in display order and their groups of two.
  const Records& players() const { return players_; }
  std::vector<std::vector<Record>> groups() const;
  bool complete() const { return complete_; }
  app::HugeListView* list() const { return list_.get(); }
  engine::ui::EditBox* box() const { return box_; }
  void loadPage();
  void draw();
  void inviteByName();
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  engine::ui::EditBox* box_ = nullptr;
  Records players_;
  bool complete_ = false;
  core::Ref<app::HugeListView> list_;
};

void registerUIVerify();

}  // namespace alliance
