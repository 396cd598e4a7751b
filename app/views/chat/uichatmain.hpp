#pragma once
// The chat window ("chat.uichatmain", layout "ui/chat/chat_main"), a popup
// over its parent: four tabs, the world channel (chosen on opening), the
// nations channel, the own country's channel and the broadcast list.
// Opening it empties the ticker queue. Each change of tab makes the
// chosen page anew in ndTabView.
//
// The broadcast list ("chat.uichatnotice", layout "ui/chat/chat_broadcast")
// lists every "notice" record in the mirror's order, filled once. The
// no-alliance page ("chat.uichatnoguild", layout "ui/chat/chat_alln",
// argument: the close function) leads to the embassy's screen.

#include <string>
#include <vector>

#include "core/callable.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class Tab;
class UtilTableView;
}  // namespace app

namespace chat {

struct ChannelTab {
  double talkType;
  const char* cellView;
  double limitLevel;  // 0: no limit
  const char* limitText;
  bool closesWindow;
};

class UIChatMain final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "chat.uichatmain";
  static constexpr const char* kWorldLevelText = "需领主8级才可在世界频道聊天";
  static constexpr double kWorldLevel = 8;
  static constexpr int kTabs = 4;
  static inline const app::ViewClass<UIChatMain> kViewClass{{.RESOURCE_FILENAME = "ui/chat/chat_main"}};

  // Tabs 1 to 3, in order.
  static const std::vector<ChannelTab>& channels();

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIChatMain"; }

  void close();
  void pressTab(int tab);
  int tab() const { return tab_; }
  app::ViewBase* page() const { return page_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void select(int tab);
  void closeUpButtons();

  engine::Node* parent_ = nullptr;
  core::Ref<app::Tab> tabs_;
  core::Ref<app::ViewBase> page_;
  int tab_ = 0;
};

class UIChatNotice final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "chat.uichatnotice";
  static constexpr const char* kRowLayout = "ui/chat/chat_broadcast_node";
  static constexpr float kRowPad = 20;
  static inline const app::ViewClass<UIChatNotice> kViewClass{{.RESOURCE_FILENAME = "ui/chat/chat_broadcast"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIChatNotice"; }

  const std::vector<core::Value>& notices() const { return notices_; }
  app::UtilTableView* list() const { return list_.get(); }
  // The row height of a text: the measuring row's lbText + 20.
  float rowHeight(const std::string& content) const;

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<core::Value> notices_;
  core::Ref<app::ViewBase> measure_;
  core::Ref<app::UtilTableView> list_;
};

class UIChatNoGuild final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "chat.uichatnoguild";
  static inline const app::ViewClass<UIChatNoGuild> kViewClass{{.RESOURCE_FILENAME = "ui/chat/chat_alln"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIChatNoGuild"; }

  void joinGuild();

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Ref<core::Callable> close_;
};

void registerUIChatMain();

}  // namespace chat
