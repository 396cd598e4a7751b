#pragma once
// The manage page of the own-alliance scene ("alliance.uimainmanage",
// layout "ui/alln/alln_main_manage"): ten entries in fixed slots, each
// greyed with a "权限不足" toast where the rank lacks its right, the request
// dot on the fifth. Renaming, the two texts, the flag, requests, invites
// and group mail need rights; the guestbook, other countries' alliances and
// leaving are open to every member. Redrawn on "guild" and the dot notice.

#include <array>
#include <functional>
#include <string_view>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace alliance {

class UIMainManage final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uimainmanage";
  static constexpr int kEntries = 10;
  static constexpr const char* kNoRight = "权限不足";
  static constexpr const char* kMembersLeft = "帮派还有其他成员，不能解散";
  static constexpr const char* kLeaveAsk = "确定要退出联盟吗？";
  static constexpr const char* kNameEditView = "alliance.uinameedit";
  static constexpr const char* kDescEditView = "alliance.uidescedit";
  static constexpr const char* kFlagEditView = "alliance.uiflagedit";
  static constexpr const char* kVerifyView = "alliance.uiverify";
  static constexpr const char* kInviteView = "alliance.uiallianceinvite";
  static constexpr const char* kMailView = "mail.uimailwrite";
  static constexpr int kGroupMail = 2;
  static constexpr const char* kGuestbookView = "alliance.uiguestbook";
  static constexpr const char* kMainView = "alliance.uialliancemain";
  static constexpr const char* kListView = "alliance.uialliancelist";
  static constexpr int kManagePage = 4;
  static inline const app::ViewClass<UIMainManage> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_main_manage"}};

  struct Entry {
    const char* name;
    const char* icon;
    const char* right;  // null: every member
    void (UIMainManage::*clickFunc)();
    bool (UIMainManage::*dotFunc)() const;  // null: never a dot
  };
  static const std::array<Entry, kEntries> MANAGE_FUNC;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMainManage"; }

  void onUpdate();
  // Entry i (from 1) is greyed for the player.
  bool isGray(int i) const;
  // The slot node of entry i (from 1), or null.
  engine::Node* slot(int i);
  // What a tap on slot i does now.
  void tap(int i);

  void openNameEdit();
  void openAnnounce();
  void openDeclaration();
  void openFlagEdit();
  void openVerify();
  void openInvite();
  void openMail();
  void openGuestbook();
  void otherAlliances();
  void leave();
  bool applyDot() const;
  void sendFlag(int flag, int colour, int emblem);

 protected:
  void onCreate(core::Args args) override;

 private:
  void openDesc(bool inner);
  std::array<std::function<void()>, kEntries> taps_;
};

void registerUIMainManage();

}  // namespace alliance
