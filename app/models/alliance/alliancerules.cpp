/*
 * Checks names and texts, orders members, and turns raw loan, chest and time numbers into values
 * ready for use. The text check makes one pass over the bytes that both refuses characters and
 * adds up the count, then applies the length limits and the optional extra check to that count.
 * The rule sets for names, descriptions and typing are just different inputs to this check. No
 * state is kept between calls.
 */
#include "app/models/alliance/alliancerules.hpp"

#include <cmath>
#include <tuple>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/team/wartunables.hpp"
#include "core/whole.hpp"

namespace alliance {
namespace {

// Only digits and ASCII letters fall outside these ranges, so space, underscore and control
// characters are special. Bytes from 0x80 up never are, so full-width punctuation passes here.
bool isSpecial(unsigned char b) {
  return b < 0x30 || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) || (b >= 0x7B && b <= 0x7F);
}

// Reads the length from the lead byte. A stray continuation byte (0x80 to 0xBF) gives 1, so the
// walk always moves forward.
std::size_t charLength(unsigned char b) {
  if (b >= 0xFC) return 6;
  if (b >= 0xF8) return 5;
  if (b >= 0xF0) return 4;
  if (b >= 0xE0) return 3;
  if (b >= 0xC0) return 2;
  return 1;
}

// Walks the characters; a message when one is refused.
std::optional<std::string> walk(std::string_view text, const InputRules* rules, double& count) {
  count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (rules && !rules->allowSpecial && isSpecial(b)) return app::Localization::GetDescText(kSpecialText);
    if (rules && !rules->allowCJK && b > 0x7F) return app::Localization::GetDescText(kCJKText);
    i += charLength(b);
    // "盟主ab" counts 2 + 2 + 1 + 1 = 6. A character cut off at the end still counts in full, and
    // the loop then stops because i is past the size.
    count += b < 0xC0 ? 1 : 2;
  }
  return std::nullopt;
}

}  // namespace

double inputLength(std::string_view text) {
  double count = 0;
  // Without rules nothing can be refused, so the count always covers the whole text.
  walk(text, nullptr, count);
  return count;
}

std::string checkInput(std::string_view text, const InputRules& rules) {
  double count = 0;
  // After a refusal the count covers only the part before the refused character, so it must not
  // reach the length tests.
  if (std::optional<std::string> refused = walk(text, &rules, count)) return *refused;
  if (rules.maxLen && count > *rules.maxLen) return app::Localization::GetDescText(kTooLongText, *rules.maxLen);
  if (rules.minLen && count < *rules.minLen) return app::Localization::GetDescText(kTooShortText, *rules.minLen);
  if (rules.extraCheck) return rules.extraCheck(count);
  return "";
}

InputRules nameRules() {
  return {.allowSpecial = false, .allowCJK = true, .maxLen = 12, .minLen = 4, .extraCheck = {}};
}

InputRules tinyNameRules() {
  return {.allowSpecial = false,
          .allowCJK = false,
          .maxLen = std::nullopt,
          .minLen = std::nullopt,
          .extraCheck = [](double count) -> std::string {
            // With non-ASCII refused earlier, each remaining character counts 1, so 3 means
            // exactly three letters or digits.
            return count == 3 ? "" : app::Localization::GetDescText(kShortNameText);
          }};
}

InputRules descRules() { return {.allowSpecial = true, .allowCJK = true, .maxLen = 96, .minLen = 0, .extraCheck = {}}; }

InputRules typingRules(double max) {
  return {.allowSpecial = true, .allowCJK = true, .maxLen = max, .minLen = std::nullopt, .extraCheck = {}};
}

double loanIncrement(double amount) {
  if (amount >= 100000) return 50000;
  if (amount >= 10000) return 5000;
  if (amount >= 1000) return 500;
  if (amount >= 100) return 50;
  return 1;
}

// The step comes from the amount itself: 12345 has step 5000 and remainder 2345, giving 10000.
double specialFloor(double amount) { return amount - std::fmod(amount, loanIncrement(amount)); }

MemberKey memberKey(const core::Value& member) {
  return {app::numberField(member, "weekDevote"), app::numberField(member, "authority"),
          app::numberField(member, "level"), app::numberField(member, "joinTime"), app::numberField(member, "dataId")};
}

bool memberBefore(const MemberKey& a, const MemberKey& b) {
  // The leader (0) outranks every other rank; above it a larger number is higher.
  auto rank = [](double authority) { return authority == 0 ? 1e9 : authority; };
  // Negated fields sort larger values first, while joinTime and dataId sort smaller first. At
  // equal devote, authority 0 becomes -1e9 and comes before authority 3 at -3.
  return std::make_tuple(-a.weekDevote, -rank(a.authority), -a.level, a.joinTime, a.dataId) <
         std::make_tuple(-b.weekDevote, -rank(b.authority), -b.level, b.joinTime, b.dataId);
}

std::optional<Chest> chestOf(double chest) {
  const std::optional<std::int64_t> packed = core::wholeIn<std::int64_t>(chest);
  if (!packed || *packed <= 0) return std::nullopt;
  // The low 16 bits hold the position and the next 8 the level; higher bits are ignored. 327683 is
  // 5 * 65536 + 3, so position 3 and level 5.
  return Chest{static_cast<double>(*packed & 0xFFFF), static_cast<double>((*packed >> 16) & 0xFF)};
}

// Each limit belongs to the next text: 3599 seconds gives 59 minutes, 3600 gives 1 hour. A
// negative time gets the first text.
std::string offlineText(double elapsed) {
  if (elapsed < 60) return app::Localization::GetDescText("刚刚");
  if (elapsed < 3600) return app::Localization::GetDescText("{1}分钟前", std::floor(elapsed / 60));
  if (elapsed < 86400) return app::Localization::GetDescText("{1}小时前", std::floor(elapsed / 3600));
  if (elapsed < 2592000) return app::Localization::GetDescText("{1}天前", std::floor(elapsed / 86400));
  return app::Localization::GetDescText("一个月以上");
}

bool redPacketUsedUp(double takes) { return takes >= team::LogicGlobalDef::Country_RedTotleRobTime; }

}  // namespace alliance
