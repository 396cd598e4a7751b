#pragma once
// The member popup ("alliance.hintmember", layout "ui/alln/hint_member"):
// always the profile; in full mode also hand-over, promote, demote and
// expel as the viewer's rank and rights allow over that member. Refilled on
// every "guildmember" change; a filling that finds a needed record gone
// closes it.
//
// Arguments: the member record, the mode (1: view only).

#include <string>
#include <vector>

#include "app/views/base/hint/hintbase.hpp"
#include "core/value.hpp"

namespace native {
class ReplyReader;
}

namespace alliance {

// The management buttons the viewer is offered over the target.
struct MemberActions {
  bool handOver = false, promote = false, demote = false, expel = false;
  bool operator==(const MemberActions&) const = default;
};

class HintMember final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "alliance.hintmember";
  static constexpr const char* kProfileView = "player.uiotherplayerprofile";
  static constexpr const char* kHandOverText = "确定要转让盟主吗？";
  static constexpr const char* kExpelText = "确定要踢掉{1}吗？";
  static constexpr const char* kPromoted = "成功将{1}提升为{2}";
  static constexpr const char* kDemoted = "成功将{1}降职为{2}";
  static constexpr const char* kConfirm = "确定";
  static constexpr const char* kCancel = "取消";
  static constexpr int kViewOnly = 1;
  static constexpr int kProfileFields = 16;
  static inline const app::ViewClass<HintMember> kViewClass{{.RESOURCE_FILENAME = "ui/alln/hint_member"}};

  // The other player's profile, its 16 fields read through reply after the
  // error text; ask reply.ok() before using it.
  static core::Value readProfile(native::ReplyReader& reply);

  using HintBase::HintBase;
  std::string_view typeName() const override { return "HintMember"; }

  void onUpdate(double playerId);
  const MemberActions& actions() const { return actions_; }
  void tapProfile();
  void tapHandOver();
  void tapPromote(bool up);
  void tapExpel();

 protected:
  void onHintCreate(core::Args args) override;

 private:
  MemberActions offered(const core::Value& viewer, const core::Value& target) const;

  double playerId_ = 0;
  bool viewOnly_ = false;
  core::Value target_;
  MemberActions actions_;
};

void registerHintMember();

}  // namespace alliance
