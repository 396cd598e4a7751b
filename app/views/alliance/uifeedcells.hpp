#pragma once
// The feed cells with a button, all on one row layout of height 100: help a
// member's building (Country_HelpMember), take a red packet (Country_RedRob)
// or see its record, lend to a member's loan request (Country_BorrowLend),
// and send an idle team to a member's defence or raid (Raid_AssistDefend,
// Raid_AssistDispatch). A button whose action cannot run is grey but stays
// pressable, and names the first check that fails.
//
// The nation's feed draws its country rows with the help, red packet and
// invest cells too, so a cell reads nothing but the row it is given.

#include <optional>
#include <string>

#include "app/views/alliance/uimaincommunicate.hpp"

namespace alliance {

class FeedActionCell : public FeedCell {
 public:
  static constexpr float kHeight = 100;
  static float CalculateCellH(const core::Value&) { return kHeight; }

  using FeedCell::FeedCell;
  void onUpdate(const core::Value& cellData) override;
  // The button's checks in order, then the action.
  virtual void press() = 0;
  const core::Value& record() const { return data_; }
  bool greyed() const { return grey_; }

 protected:
  void onCreate(core::Args args) override;
  virtual void draw() = 0;
  // The icon, the office icon of an office template id (none for 0 or an
  // unknown one), the name and the grey look of the button.
  void drawHead(const char* icon, double officeId, const std::string& name);
  void setGrey(bool grey);
  // A failure toast through the language file.
  static void refuse(const std::string& text);

  core::Value data_;
  core::Value refresh_;
  bool grey_ = false;
};

class UINodeHelp final : public FeedActionCell {
 public:
  static constexpr const char* kViewName = "alliance.communicate.uinodehelp";
  static constexpr const char* kOwn = "不能协助自己";
  static constexpr const char* kHelped = "已经协助过该玩家了";
  static constexpr const char* kFull = "已经到达协助上限";
  static constexpr const char* kDone = "已经建造完成了";
  static inline const app::ViewClass<UINodeHelp> kViewClass{{.RESOURCE_FILENAME = "ui/alln/communicate/node_help"}};
  using FeedActionCell::FeedActionCell;
  std::string_view typeName() const override { return "UINodeHelp"; }
  void press() override;
  // A refresh was asked for the request shown, once its end time passed.
  bool expiryAsked() const { return expired_; }

 protected:
  void draw() override;

 private:
  std::string failing() const;
  double helps_ = 0;
  bool helped_ = false;
  bool expired_ = false;
};

class UINodeRed final : public FeedActionCell {
 public:
  static constexpr const char* kViewName = "alliance.communicate.uinodered";
  static constexpr const char* kRob = "抢红包";
  static constexpr const char* kRecord = "红包记录";
  static inline const app::ViewClass<UINodeRed> kViewClass{{.RESOURCE_FILENAME = "ui/alln/communicate/node_red"}};
  using FeedActionCell::FeedActionCell;
  std::string_view typeName() const override { return "UINodeRed"; }
  void press() override;
  bool robbable() const { return robbable_; }

 protected:
  void draw() override;

 private:
  bool robbable_ = false;
};

class UINodeInvest final : public FeedActionCell {
 public:
  static constexpr const char* kViewName = "alliance.communicate.uinodeinvest";
  static constexpr const char* kOwn = "不能自己借给自己";
  static constexpr const char* kLent = "已经有人投资了";
  static constexpr const char* kDone = "投资成功";
  static inline const app::ViewClass<UINodeInvest> kViewClass{{.RESOURCE_FILENAME = "ui/alln/communicate/node_invest"}};
  using FeedActionCell::FeedActionCell;
  std::string_view typeName() const override { return "UINodeInvest"; }
  void press() override;

 protected:
  void draw() override;
};

// What differs between the defence and the raid call.
struct AssistKind {
  const char* table;
  const char* callerId;
  const char* callerName;
  const char* callerTitle;
  const char* count;  // the raid record's and the embassy template's field
  const char* limitText;
  int request;
};

class UINodeAssist : public FeedActionCell {
 public:
  static constexpr const char* kNoIdle = "没有空闲的队伍";
  static constexpr const char* kPicker = "raid.uiteamselect";
  using FeedActionCell::FeedActionCell;
  void press() override;
  // The request for a chosen team.
  void send(double teamId);

 protected:
  virtual const AssistKind& kind() const = 0;
  void draw() override;

 private:
  bool atLimit_ = false;
};

class UINodeAssistDef final : public UINodeAssist {
 public:
  static constexpr const char* kViewName = "alliance.communicate.uinodeassistdef";
  static inline const app::ViewClass<UINodeAssistDef> kViewClass{
      {.RESOURCE_FILENAME = "ui/alln/communicate/node_assist_def"}};
  using UINodeAssist::UINodeAssist;
  std::string_view typeName() const override { return "UINodeAssistDef"; }

 protected:
  const AssistKind& kind() const override;
};

class UINodeAssistRaid final : public UINodeAssist {
 public:
  static constexpr const char* kViewName = "alliance.communicate.uinodeassistraid";
  static inline const app::ViewClass<UINodeAssistRaid> kViewClass{
      {.RESOURCE_FILENAME = "ui/alln/communicate/node_assist_raid"}};
  using UINodeAssist::UINodeAssist;
  std::string_view typeName() const override { return "UINodeAssistRaid"; }

 protected:
  const AssistKind& kind() const override;
  void draw() override;
};

void registerFeedCells();

}  // namespace alliance
