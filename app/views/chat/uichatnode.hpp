#pragma once
// The line cells of the chat channels, on the layout the alliance
// guestbook's rows share ("ui/alln/alln_guestbook_node"):
// "chat.uichatcountrynode" (the nations channel: flag, office icon,
// country name) and "chat.uichatguildnode" (the world and own-country
// channels: no flag, the parts shifted left into its place, the office
// icon in the own-country channel only). A line is the speaker's header
// over the text in a bubble, and a time label when the page asks; the
// player's own lines are the mirror image, on the right, in blue.
//
// The text is a player's: its markup is escaped and only the faces [1] to
// [41] become images, for drawing and for measuring alike.

#include <array>
#include <optional>
#include <string>

#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class RichText;
}

namespace chat {

class UIChatLineNode : public app::ViewBase {
 public:
  static constexpr float CELL_W = 684;
  static constexpr float BASE_CELL_H = 79;
  static constexpr float TIME_LABEL_H = 23;
  static constexpr float NOTE_LABEL_MAX_W = 558;
  static constexpr float FONT_SIZE = 18;
  static constexpr float BUBBLE_MAX_W = 567;
  static constexpr float BUBBLE_MIN_W = BUBBLE_MAX_W - NOTE_LABEL_MAX_W;
  static constexpr float BUBBLE_MIN_H = 60;
  static constexpr float BUBBLE_PAD_W = 25;
  static constexpr float BASE_POS_Y = 25;
  static constexpr float ICON_W = 30;
  static constexpr engine::Color3B kOwnTint{0x6F, 0x9B, 0xD3};
  static constexpr engine::Color3B kOtherTint{0xDF, 0x60, 0x60};
  static constexpr const char* kLayout = "ui/alln/alln_guestbook_node";
  // The mirrored parts, in the order of homes().
  static constexpr std::array<const char*, 5> kParts{"nodeFlag", "nodeName", "labelNote", "imageArrow", "imageBubble"};

  // The line's rich text: escaped, the faces 1..41 as images.
  static std::string lineMarkup(const std::string& content);
  // The laid-out size of the line's text (zero for none).
  static engine::Size textSize(const std::string& content);
  static engine::Size CalculateCellSize(const std::string& content, bool showTime);
  // min(max(9 + text, 9 + header), 567), at least 9.
  static float bubbleWidth(float textWidth, float headerWidth);

  using ViewBase::ViewBase;

  // talkType is read by guild cells only.
  void onUpdate(const core::Value& talk, bool showTime, bool isFlip, double talkType = 0);
  engine::Vec2 GetHintPos() const;

  bool isFlip() const { return flip_; }
  const core::Value& talk() const { return talk_; }
  app::RichText* noteText() const { return text_; }
  engine::Node* part(std::string_view name) const;
  // The part's home distance from the cell's left edge, once placed.
  std::optional<float> home(std::string_view name) const;
  // The office icon, or null while none shows.
  engine::Node* officeIcon() const;
  float headerWidth() const { return headerWidth_; }

 protected:
  // Guild cells: no flag, the parts 80 further left, the icon only in
  // channel 3, no country name.
  virtual bool guild() const = 0;
  void onCreate(core::Args args) override;

 private:
  void takeHomes();
  void place(engine::Node* n, float homeX, bool flip, bool keepAnchor = false);

  core::Value talk_;
  bool flip_ = false;
  bool homesTaken_ = false;
  std::array<std::optional<float>, kParts.size()> homes_{};
  app::RichText* text_ = nullptr;
  engine::Node* flag_ = nullptr;
  core::Ref<engine::Node> icon_;
  float headerWidth_ = 0;
};

class UIChatCountryNode final : public UIChatLineNode {
 public:
  static constexpr const char* kViewName = "chat.uichatcountrynode";
  static inline const app::ViewClass<UIChatCountryNode> kViewClass{{.RESOURCE_FILENAME = kLayout}};
  using UIChatLineNode::UIChatLineNode;
  std::string_view typeName() const override { return "UIChatCountryNode"; }

 protected:
  bool guild() const override { return false; }
};

class UIChatGuildNode final : public UIChatLineNode {
 public:
  static constexpr const char* kViewName = "chat.uichatguildnode";
  static constexpr float FLAG_WIDTH = 80;
  static inline const app::ViewClass<UIChatGuildNode> kViewClass{{.RESOURCE_FILENAME = kLayout}};
  using UIChatLineNode::UIChatLineNode;
  std::string_view typeName() const override { return "UIChatGuildNode"; }

 protected:
  bool guild() const override { return true; }
};

// The date word and clock of a line written at `time` when it is `now`,
// in the server's zone: "今天", "昨天" or "2026-03-07", and "09:05".
std::pair<std::string, std::string> lineTime(double now, double time);

}  // namespace chat
