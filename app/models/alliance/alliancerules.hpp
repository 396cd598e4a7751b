#pragma once
// The alliance's pure rules: the one text check for names and texts, the
// member order, the steps of loan amounts, the devote chest's packed value,
// the devote tier that covers a ranking position, how long ago a member
// was online and when a red packet is used up.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/value.hpp"

namespace alliance {

// What a check of one text allows. extraCheck sees the character count and
// answers a message, or "" to pass.
struct InputRules {
  bool allowSpecial = false;
  bool allowCJK = false;
  std::optional<double> maxLen;
  std::optional<double> minLen;
  std::function<std::string(double count)> extraCheck;
};

// "" when the text passes, else the message to show. Only the first byte of
// each UTF-8 character is looked at; characters are tested before length.
std::string checkInput(std::string_view text, const InputRules& rules);
// The count the check measures: 1 per ASCII character, 2 per other.
double inputLength(std::string_view text);

// The checks of the alliance's own texts: the name (no special
// characters, 4 to 12), the tiny name (letters and digits, exactly 3), the
// announcement or declaration (anything, at most 96), and the hold while
// typing (anything, at most max).
InputRules nameRules();
InputRules tinyNameRules();
InputRules descRules();
InputRules typingRules(double max);

inline constexpr const char* kSpecialText = "请勿包含特殊符号";
inline constexpr const char* kCJKText = "只能使用数字和英文字母";
inline constexpr const char* kTooLongText = "请勿超过{1}个字符";
inline constexpr const char* kTooShortText = "不能少于{1}个字符";
inline constexpr const char* kShortNameText = "简称必须为3个字符";

// The step of loan amounts near an amount, and an amount floored to it.
double loanIncrement(double amount);
double specialFloor(double amount);

// The fields the member order reads, in the order they decide.
struct MemberKey {
  double weekDevote = 0;
  double authority = 0;
  double level = 0;
  double joinTime = 0;
  double dataId = 0;
};
MemberKey memberKey(const core::Value& member);
// Larger weekly devote, then the leader, then the larger rank, the higher
// level, the earlier joining and, so that the order is strict, the smaller
// record id.
bool memberBefore(const MemberKey& a, const MemberKey& b);

// A waiting devote chest: the ranking position and the alliance level when
// it was awarded. None for 0 or a value that is no whole number.
struct Chest {
  double position = 0;
  double level = 0;
};
std::optional<Chest> chestOf(double chest);

// Whether a red packet is used up after that many takes. The server's count
// may pass the packet's shares; from the last share on nothing is left.
bool redPacketUsedUp(double takes);

// The texts of a member's online state; elapsed in seconds.
std::string offlineText(double elapsed);
inline constexpr const char* kOnlineText = "在线";
inline constexpr const char* kOfflineText = "离线";

}  // namespace alliance
