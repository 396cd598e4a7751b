#pragma once
// The alliance feed, page 2 of the own-alliance scene
// ("alliance.uimaincommunicate", layout "ui/alln/alln_main_communicate"):
// the feed's rows bottom-up in a paged list whose far end asks for older
// talk (Guild_TalkRequest), the talk input (Guild_TalkCreate) and the red
// packet, loan and building help buttons.
//
// UIBaseNode wraps each list cell's view, remade only when the row kind
// changes; the talk line and the time separator are drawn here, the cells
// with buttons in uifeedcells.

#include <string>
#include <vector>

#include "app/models/alliance/alliancemanager.hpp"
#include "app/views/base/chatinput.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class HugeListView;
class RichText;
}  // namespace app
namespace engine::ui {
class EditBox;
}
namespace native {
class ReplyReader;
}

namespace alliance {

// A feed cell: created by name with the feed's refresh function, drawing
// the row it is given ({type, data, time}; the nation's feed gives
// {data, time}) in onUpdate, also when called by name.
class FeedCell : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  virtual void onUpdate(const core::Value& cellData) = 0;
  CORE_BOUND_MEMBERS(FeedCell, ViewBase)
};

class UIBaseNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.communicate.uibasenode";
  static inline const app::ViewClass<UIBaseNode> kViewClass{{}};
  // The cell view of a row kind, or nullptr (LOADING and unknown kinds).
  static const char* cellView(int type);
  static float CalculateCellH(const core::Value& cellData);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIBaseNode"; }
  void onUpdate(const core::Value& cellData, const core::Value& updateFunc);
  engine::Node* inner() const { return inner_.get(); }
  int kind() const { return kind_; }

 protected:
  void onCreate(core::Args) override {}

 private:
  core::Ref<engine::Node> inner_;
  int kind_ = 0;
};

class UINodeTalk final : public FeedCell {
 public:
  static constexpr const char* kViewName = "alliance.communicate.uinodetalk";
  static constexpr float NOTE_LABEL_MAX_W = 620, BUBBLE_MAX_W = 660, BUBBLE_MIN_W = 40, BUBBLE_MIN_H = 68;
  static constexpr float BASE_POS_Y = 31, FONT_SIZE = 18, kIconWidth = 30, kSystemHeight = 50, kBubbleBelow = 13;
  static inline const app::ViewClass<UINodeTalk> kViewClass{{.RESOURCE_FILENAME = "ui/alln/communicate/node_talk"}};
  static float CalculateCellH(const core::Value& cellData);

  using FeedCell::FeedCell;
  std::string_view typeName() const override { return "UINodeTalk"; }
  void onUpdate(const core::Value& cellData) override;
  app::RichText* text() const { return text_.get(); }
  float bubbleWidth() const { return bubbleW_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawBubble(const core::Value& talk);
  void drawSystem(const core::Value& talk);

  core::Ref<app::RichText> text_;
  float bubbleW_ = 0;
  // The parts' layout x offsets from the bubble group, as magnitudes.
  float nameX_ = 0, bubbleX_ = 0, arrowX_ = 0, textX_ = 0;
};

class UINodeTime final : public FeedCell {
 public:
  static constexpr const char* kViewName = "alliance.communicate.uinodetime";
  static constexpr float kHeight = 34;
  static inline const app::ViewClass<UINodeTime> kViewClass{{.RESOURCE_FILENAME = "ui/alln/communicate/node_time"}};
  static float CalculateCellH(const core::Value&) { return kHeight; }
  // The date word ("今天", "昨天" or the date) and the clock of time t at now.
  static std::pair<std::string, std::string> words(double t, double now);

  using FeedCell::FeedCell;
  std::string_view typeName() const override { return "UINodeTime"; }
  void onUpdate(const core::Value& cellData) override;

 protected:
  void onCreate(core::Args args) override;
};

class UIMainCommunicate final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uimaincommunicate";
  static constexpr float kListWidth = 684, kListHeight = 440;  // TABLE_VIEW_SIZE
  static constexpr const char* kLoanClosed = "功能暂未开启";
  static inline const app::ViewClass<UIMainCommunicate> kViewClass{
      {.RESOURCE_FILENAME = "ui/alln/alln_main_communicate"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIMainCommunicate"; }
  void _onUpdate();
  void loadMore();
  // A Guild_TalkRequest reply.
  void onLoaded(native::ReplyReader& reply);
  void post();

  const std::vector<core::Value>& rows() const { return rows_; }
  const Records& talk() const { return m_talkDataList; }
  bool loadComplete() const { return loadComplete_; }
  double guildId() const { return guildId_; }
  app::HugeListView* list() const { return list_.get(); }
  engine::ui::EditBox* box() const { return box_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  double guildId_ = 0;
  bool loadComplete_ = false;
  app::chatinput::NewestButton newest_;
  Records m_talkDataList;
  std::vector<core::Value> rows_;
  core::Value update_;
  core::Ref<app::HugeListView> list_;
  engine::ui::EditBox* box_ = nullptr;
};

void registerUIMainCommunicate();

}  // namespace alliance
