#pragma once
// Tab 3 of the nation panel, "war.country.uicountrycommunication" (layout
// "ui/campaign_battle/nation/nation_main_communicate"): the country's feed
// of red packets, help requests, loans and country chat, newest at the
// bottom with time separators, older entries asked for (Country_Request)
// when the top comes into view; below it the chat line with its emoticon
// panel (Talk_Send), the red-packet, loan and help-all (Country_HelpAllMember)
// buttons.
//
// Each list cell is a "war.country.uicountrycommunicationnode" holding the
// alliance feed's cell view for its entry's kind; a kind whose view is not
// in this build keeps its height and shows nothing.

#include <optional>
#include <string>
#include <vector>

#include "app/views/base/chatinput.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class HugeListView;
}
namespace engine::ui {
class EditBox;
}
namespace native {
class QelNetMsg;
}

namespace war::country {

class UICountryCommunicationNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountrycommunicationnode";
  static constexpr float kWidth = 760;
  static constexpr float kTalkTextWidth = 520;
  static constexpr float kTalkFontSize = 20;
  static inline const app::ViewClass<UICountryCommunicationNode> kViewClass{{}};

  // The inner view of an entry's tag, or nullptr for a tag without one.
  static const char* innerView(const std::string& tag);
  // The cell's height for an entry {data, time}; 0 for an unknown tag.
  static float CalculateCellH(const core::Value& entry);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryCommunicationNode"; }
  void onUpdate(const core::Value& entry);
  engine::Node* inner() const { return inner_.get(); }
  const std::string& innerTag() const { return tag_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value rebuild_;
  core::Ref<engine::Node> inner_;
  std::string tag_;
};

class UICountryCommunicate final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountrycommunication";
  static constexpr const char* kRedView = "alliance.uired";
  static inline const app::ViewClass<UICountryCommunicate> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_communicate"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryCommunicate"; }

  void _onUpdate();
  void loadMore();
  // A Country_Request reply (null: none read).
  void onLoaded(native::QelNetMsg* msg);
  void helpAll();
  void send();
  void tapFace(int i);
  void showFaces(bool on);

  const std::vector<core::Value>& entries() const { return entries_; }
  double dataReqTime() const { return m_dataReqTime; }
  std::optional<bool> loadComplete() const { return loadComplete_; }
  bool canHelpAll() const { return canHelpAll_; }
  app::HugeListView* list() const { return tableView_.get(); }
  engine::ui::EditBox* box() const { return box_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  double m_dataReqTime = 0;
  std::optional<bool> loadComplete_;
  bool canHelpAll_ = false;
  bool built_ = false;
  app::chatinput::NewestButton newest_;
  std::string talkParam;
  std::vector<core::Value> entries_;
  core::Ref<app::HugeListView> tableView_;
  engine::ui::EditBox* box_ = nullptr;
};

void registerUICountryCommunicate();

}  // namespace war::country
