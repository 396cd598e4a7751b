#pragma once
// The managers of features this build does not have yet: the only keys code
// may hand to MyApp::optionalManager, each with the members its callers
// reach by name. A built manager is asked for as MyApp::manager<T>() and
// called through its own header. When a feature lands, its line goes and
// its callers switch to typed calls (tools/checks/rules.toml holds that).

namespace app::unbuilt {

// IsFuncOpen(id), Trigger(), PauseTrigger(paused, tag[, args]), OnGuideViewClose(name)
inline constexpr const char* kGuide = "guide.guidemgr";
// ForceOpenPlot(id): the plot view, or nothing
inline constexpr const char* kPlot = "plot.plotmgr";
// The events manager and its event window are built; the login side, which
// the manager's purchase flow calls, cannot include it, and the city's event
// dots and the month-card callers still ask by name. HaveMonthlyCard(),
// the event dots' queries, ExecutePaymentBuy(), GetPaymentTmpl(id[, kind]);
// dinnerTimes (field)
inline constexpr const char* kActivity = "activity.activitymgr";
// GetNum(name)
inline constexpr const char* kMagicNumber = "magicnumber";
// PopNewChat(...)
inline constexpr const char* kChat = "chat.chatmgr";
// clearCache()
inline constexpr const char* kRank = "rank.rankmanager";
// GetLevelMaxExp(level); levelTmpls (field: one entry per lord level)
inline constexpr const char* kPlayer = "player.playermgr";
// IsCanDecompose(item), HaveFreeTimes()
inline constexpr const char* kBarrack = "barrack.barrackmgr";
// CheckInput(text)
inline constexpr const char* kAlliance = "alliance.alliancemanager";

}  // namespace app::unbuilt
