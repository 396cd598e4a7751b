#pragma once
// The mail writer: a letter to one player (style 1) with a contacts panel
// of the player's alliance that slides up under the recipient box, or a
// group mail to the alliance's members by rank (style 2). Sends Mail_Write
// and closes on success.

#include <optional>
#include <string>

#include "core/table.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace mail {

class UIMailWrite final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "mail.uimailwrite";
  static inline const app::ViewClass<UIMailWrite> kViewClass{{.RESOURCE_FILENAME = "ui/mail/mail_new"}};
  static constexpr const char* kContactView = "mail.uimailcontract";
  static constexpr const char* kOpenIcon = "alln/contact_open";
  static constexpr const char* kCloseIcon = "alln/contact_close";
  static constexpr const char* kEmpty = "邮件内容不能为空";
  static constexpr const char* kIllegal = "非法字符:{1}";
  static constexpr float kOpenTime = 0.3f;
  static constexpr float kCloseTime = 0.2f;
  static constexpr int kMoveTag = 0x3a11;
  enum Style : int { kLetterStyle = 1, kGroupStyle = 2 };

  struct GroupTarget {
    const char* text;
    int value;
  };
  static constexpr GroupTarget kGroups[] = {{"全体成员", 1}, {"精英及以上", 3}, {"官员及以上", 4}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMailWrite"; }

  int style() const { return style_; }
  int groupIndex() const { return group_; }
  bool contactsOpen() const { return open_; }
  engine::Node* contacts() const { return contacts_.get(); }

  void toggleContacts();
  void choose(const std::string& name);
  void stepGroup(int by);
  void send();
  void close();

 protected:
  void onCreate(core::Args args) override;

 private:
  void openContacts();
  void closeContacts();

  engine::Node* parent_ = nullptr;
  int style_ = kLetterStyle;
  int group_ = 0;
  bool open_ = false;
  core::Ref<engine::Node> contacts_;
  engine::Vec2 contactHome_;
};

// The alliance members the player may write to; touching one hands its
// name to the selection function.
class UIMailContract final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "mail.uimailcontract";
  static inline const app::ViewClass<UIMailContract> kViewClass{{.RESOURCE_FILENAME = "ui/mail/mail_new_contacts"}};
  static constexpr float kListWidth = 771, kListHeight = 285, kRowWidth = 765, kRowHeight = 70;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMailContract"; }
  const std::vector<core::Value>& members() const { return members_; }
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<core::Value> members_;
  core::Ref<app::UtilTableView> list_;
};

class UIMailContractNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "mail.uimailcontractnode";
  static inline const app::ViewClass<UIMailContractNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/mail/mail_new_contacts_node"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMailContractNode"; }
  void Update(const core::Value& member);

 protected:
  void onCreate(core::Args args) override;

 private:
  float nameX_ = 0, nameW_ = 0, levelX_ = 0;
};

}  // namespace mail
