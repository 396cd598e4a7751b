#pragma once
// The managers of features this build does not have yet: the only keys code
// may hand to MyApp::optionalManager, each with the members its callers
// reach by name. A built manager is asked for as MyApp::manager<T>() and
// called through its own header. When a feature lands, its line goes and
// its callers switch to typed calls (tools/checks/rules.toml holds that).

namespace app::unbuilt {

// ForceOpenPlot(id): the plot view, or nothing
inline constexpr const char* kPlot = "plot.plotmgr";
// The city's event dots, whose recharge page rules (GetRechargeList(group),
// HaveRechargeRewardGet(record, list)) come with the recharge activities;
// the built pages' queries turn typed with them. The month card and the
// channel payment go through app::Payments.
inline constexpr const char* kActivity = "activity.activitymgr";
// GetNum(name)
inline constexpr const char* kMagicNumber = "magicnumber";
// PopNewChat(...)
inline constexpr const char* kChat = "chat.chatmgr";

}  // namespace app::unbuilt
