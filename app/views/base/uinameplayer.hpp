#pragma once
// The player name dialog ("base.view.uinameplayer", layout
// "ui/base/create_playername"): a new player, whose "player" record has
// the name "-", picks the name others see. It cannot be closed: it stays
// until the server accepts a name. It offers a random name from the table
// file "config/name/name" and shows the player's flag and country.
//
// A name passes the alliance's name check (no special characters,
// Chinese allowed, 4 to 12 counted characters) before it is sent as the
// waiting request Base_Name. A name the server refuses shows
// "名称不合法，请重新起名" and is refused locally from then on; it is
// remembered under the name that was sent, not whatever the box holds
// when the reply comes in.
//
// Creation argument: the parent node to open on.

#include <map>
#include <string>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class EditBox;
class Text;
}  // namespace engine::ui

namespace app {

class UIPlayerName final : public ViewBase {
 public:
  static constexpr const char* kViewName = "base.view.uinameplayer";
  static constexpr const char* kNameFile = "config/name/name";
  static constexpr const char* kRefusedText = "名称不合法，请重新起名";
  static constexpr const char* kFlagView = "alliance.uiflag";
  static constexpr int kMaxLen = 12;
  static constexpr int kMinLen = 4;
  static inline const ViewClass<UIPlayerName> kViewClass{{.RESOURCE_FILENAME = "ui/base/create_playername"}};

  UIPlayerName(MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIPlayerName"; }

  // The name check: a refused name shows its remembered error; else the
  // alliance manager's answer is shown. True when the name passes.
  bool checkName();
  // Puts a random name into the edit box (nothing without a name table).
  void randomName();
  // btSure: checks, then sends Base_Name as a waiting request.
  void onSure();

  const std::map<std::string, std::string>& refusedNames() const { return refused_; }
  engine::Node* viewFlag() const { return viewFlag_.get(); }
  std::string nameText() const;

  // "viewFlag", then the view's own members and bound fields; checkName(),
  // randomName(), onSure().
  CORE_BOUND_MEMBERS(UIPlayerName, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void showError(const std::string& text);
  void onReply(const std::string& sent, const core::Value& reply);
  void showCountry();

  engine::ui::EditBox* edit_ = nullptr;
  engine::ui::Text* err_ = nullptr;
  engine::Node* parent_ = nullptr;
  core::Ref<engine::Node> viewFlag_;
  core::Value nameTable_;
  std::map<std::string, std::string> refused_;
};

// Registers the view under "base.view.uinameplayer".
void registerUIPlayerName();

}  // namespace app
