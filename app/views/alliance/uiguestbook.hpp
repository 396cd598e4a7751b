#pragma once
// The guestbook popup ("alliance.uiguestbook", layout
// "ui/alln/alln_guestbook") of one alliance: notes as bubbles in time
// order, the alliance's own members on the right, visitors on the left, a
// time line on the first note and after gaps of more than five minutes, and
// a one-line box to write. It asks for the notes when opened and rebuilds
// on every change of the "guildnote" table. Arguments: the parent node, the
// alliance id.
//
// A row ("alliance.uiguestbooknode") draws one note; the note popup
// ("alliance.hintguestbook") offers deleting to holders of the note right
// in their own alliance's guestbook. Notes are players' text: their markup
// is escaped and only the numbered faces become images.

#include <optional>
#include <string>
#include <vector>

#include "app/views/base/hint/hintbase.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class RichText;
class UtilTableView;
}  // namespace app
namespace engine::ui {
class EditBox;
}

namespace alliance {

class UIGuestbookNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiguestbooknode";
  static constexpr float kWidth = 722;
  static constexpr float kBaseHeight = 79;
  static constexpr float kTimeHeight = 23;
  static constexpr float kNoteWidth = 558;
  static constexpr float kFontSize = 18;
  static constexpr float kBubbleMin = 47;
  static constexpr float kBubbleMax = 605;
  static constexpr engine::Color3B kOwnTint{111, 155, 211};
  static constexpr engine::Color3B kVisitorTint{223, 96, 96};
  static inline const app::ViewClass<UIGuestbookNode> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_guestbook_node"}};

  // The note's laid-out size at the note width in the user font.
  static engine::Size noteSize(const std::string& note);
  static engine::Size CalculateCellSize(const std::string& note, bool timeLine);
  // The bubble's width from the note's and the names' widths.
  static float bubbleWidth(float noteWidth, float namesWidth);

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIGuestbookNode"; }
  void onUpdate(const core::Value& note, bool timeLine, bool own);
  engine::Vec2 GetHintPos() const;
  bool own() const { return own_; }
  const core::Value& note() const { return note_; }
  app::RichText* noteText() const { return text_; }
  engine::Node* bubble() const;

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value note_;
  bool own_ = false;
  app::RichText* text_ = nullptr;
  engine::Node* flag_ = nullptr;
};

class UIGuestbook final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "alliance.uiguestbook";
  static constexpr float kListWidth = 722;
  static constexpr float kListHeight = 322;
  static constexpr const char* kHintView = "alliance.hintguestbook";
  static inline const app::ViewClass<UIGuestbook> kViewClass{{.RESOURCE_FILENAME = "ui/alln/alln_guestbook"}};

  // One list entry: the note, its time line and side, its size once known.
  struct Entry {
    core::Value note;
    bool timeLine = false;
    bool own = false;
    std::optional<engine::Size> size;
  };

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIGuestbook"; }

  void Rebuild();
  void Send();
  void close();
  const std::vector<Entry>& entries() const { return entries_; }
  app::UtilTableView* list() const { return list_.get(); }
  engine::ui::EditBox* box() const { return box_; }
  void tapRow(const core::Value& note, const UIGuestbookNode& row);

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  double guildId_ = 0;
  std::vector<Entry> entries_;
  core::Ref<app::UtilTableView> list_;
  engine::ui::EditBox* box_ = nullptr;
};

class HintGuestBook final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "alliance.hintguestbook";
  static constexpr const char* kNotYet = "查看玩家信息还没做";
  static inline const app::ViewClass<HintGuestBook> kViewClass{{.RESOURCE_FILENAME = "ui/alln/hint_guestbook"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintGuestBook"; }

  // Whether the player may delete the note: the note right in the alliance
  // whose guestbook holds it.
  bool canDelete() const;
  void tapDelete();

 protected:
  void onHintCreate(core::Args args) override;

 private:
  core::Value note_;
};

void registerUIGuestbook();

}  // namespace alliance
