#pragma once
// One chat channel ("chat.uichatworld", layout "ui/chat/chat_world"), a
// page of the chat window: the channel's lines newest at the bottom, the
// input with its emoticon panel, and in the own-country channel a banner
// of the war city the country has marked, with a button that goes there.
//
// Arguments: the channel (1 world, 2 nations, 3 own country), the line
// cell's view name, the lord level needed to write and its toast (none:
// no limit), and the function called after the banner's button (the
// window's close).
//
// A text starting "Vemo:" is never sent; in a developer build it runs one
// of the developer commands (app/models/chat/chatcommands.hpp).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/models/chat/chatcommands.hpp"
#include "app/views/base/chatinput.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class HugeListView;
}
namespace engine::ui {
class EditBox;
}

namespace chat {

class UIChatWorld final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "chat.uichatworld";
  static constexpr engine::Size TABLE_VIEW_SIZE{684, 430};
  static constexpr engine::Size TABLE_VIEW_HASTOPSIZE{684, 300};
  static constexpr double kTimeGap = 30;
  static constexpr float kSoundPeriod = 0.1f;
  static constexpr const char* kNoCity = "进入白石城堡后开启聊天功能";
  static inline const app::ViewClass<UIChatWorld> kViewClass{{.RESOURCE_FILENAME = "ui/chat/chat_world"}};

  // A list entry: the line, whether it is the player's own, whether its
  // time shows, its cell size.
  struct Entry {
    core::Value talk;
    bool isFlip = false;
    bool showTime = false;
    engine::Size size;
  };

  // The currency sounds of the sound command, in play order.
  static std::vector<std::string> soundFiles();

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIChatWorld"; }

  void refresh();
  void send();
  void tapFace(int n);
  void showFaces(bool on);
  void moveToMarkedCity();
  // A developer command, whatever the build.
  void runCommand(const Command& c);

  double talkType() const { return talkType_; }
  const std::string& talkParam() const { return talkParam_; }
  bool loadComplete() const { return loadComplete_; }
  bool hasBanner() const { return banner_; }
  double markedCity() const { return signCityId_; }
  const std::vector<Entry>& entries() const { return entries_; }
  app::HugeListView* list() const { return list_.get(); }
  engine::ui::EditBox* box() const { return box_; }
  bool scrollButtonDue() const { return newest_.due(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void decideBanner();
  void onScroll();
  engine::Size cellSize(const std::string& content, bool showTime) const;

  double talkType_ = 0;
  std::string cellView_;
  std::optional<double> limitLevel_;
  std::string limitLevelDesc_;
  core::Ref<core::Callable> closeBackfunc_;
  std::string talkParam_;
  bool loadComplete_ = false;
  bool banner_ = false;
  double signCityId_ = 0;
  bool built_ = false;
  app::chatinput::NewestButton newest_;
  bool refreshing_ = false;
  std::vector<Entry> entries_;
  core::Ref<app::HugeListView> list_;
  engine::ui::EditBox* box_ = nullptr;
};

void registerUIChatWorld();

}  // namespace chat
