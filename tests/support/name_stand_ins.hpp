#pragma once
// Stand-ins for the neighbours the player name dialog reaches, each doing
// exactly its service line: the alliance manager's CheckInput
// ("alliance.alliancemanager") and the flag view ("alliance.uiflag", which
// records what it was asked to show). Header-only.

#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "core/table.hpp"
#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/support/reward_stand_ins.hpp"

namespace testsupport {

// The alliance manager's name check, as its service line gives it.
class AllianceStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "AllianceStandIn"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "CheckInput") return ManagerBase::call(method, args);
    const std::string text(core::arg(args, 0).textOr(""));
    const bool allowSP = core::arg(args, 1).truthy(), allowCN = core::arg(args, 2).truthy();
    const core::Value maxLen = core::arg(args, 3), minLen = core::arg(args, 4);
    double count = 0;
    for (std::size_t i = 0; i < text.size();) {
      const auto lead = static_cast<unsigned char>(text[i]);
      const bool digitOrLetter =
          (lead >= '0' && lead <= '9') || (lead >= 'A' && lead <= 'Z') || (lead >= 'a' && lead <= 'z');
      if (!allowSP && lead < 0x80 && !digitOrLetter) return core::Value("请勿包含特殊符号");
      if (!allowCN && lead > 0x7F) return core::Value("只能使用数字和英文字母");
      count += lead < 0xC0 ? 1 : 2;
      i += lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
    }
    if (maxLen.isNumber() && count > maxLen.asNumber())
      return app::Localization::GetDesc("请勿超过{1}个字符", core::Args(&maxLen, 1));
    if (minLen.isNumber() && count < minLen.asNumber())
      return app::Localization::GetDesc("不能少于{1}个字符", core::Args(&minLen, 1));
    return core::Value("");
  }
};

// The flag view: records what it was asked to show.
struct FlagStandIn : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "FlagStandIn"; }
  core::Value call(std::string_view method, core::Args args) override {
    if (method != "onUpdate") return ViewBase::call(method, args);
    shown.push_back(testsupport::describeCall(method, core::Args(args.data() + 1, args.size() - 1)));
    const core::Value& cell = core::arg(args, 0);
    cellSize = {static_cast<float>(cell.asTable().get("width").numberOr(-1)),
                static_cast<float>(cell.asTable().get("height").numberOr(-1))};
    return {};
  }
  std::vector<std::string> shown;
  engine::Size cellSize{-1, -1};
};

}  // namespace testsupport
