#pragma once
// Another player's profile ("player.uiotherplayerprofile"; parent, record):
// the record the server sent for that player (name, level, experience,
// alliance and flag, lord attributes, fight power), drawn once, with a
// button that starts a letter to the player.

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace player {

class UIOtherPlayerProfile final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "player.uiotherplayerprofile";
  static constexpr const char* kWriteView = "mail.uimailwrite";
  static constexpr const char* kNotToSelf = "不能给自己发送邮件";
  static inline const app::ViewClass<UIOtherPlayerProfile> kViewClass{
      {.RESOURCE_FILENAME = "ui/playerinfo/playerinfo_others"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIOtherPlayerProfile"; }

  void sendMail();
  void close();
  const core::Value& record() const { return record_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  core::Value record_;
};

}  // namespace player
