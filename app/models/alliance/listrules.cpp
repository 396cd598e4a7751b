/*
 * Turns alliance and guestbook values into yes or no answers, texts and numbers, with no state
 * kept between calls. The number picker and the server calendar come in as the callbacks pick and
 * dayOf, so the results follow from the arguments alone. searchKeeps folds case through
 * upperAscii, bannedWord steps over a character with charBytes, and noteMarkup leaves its work to
 * app::ParsePlayerText.
 */
#include "app/models/alliance/listrules.hpp"

#include "app/controls/component/richtext.hpp"

#include <cstdio>

namespace alliance {

bool browseKeeps(double guildCountry, double ownCountry, double filter) {
  return filter == 0 ? guildCountry == ownCountry : guildCountry != ownCountry;
}

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Both sides are folded by upperAscii, so "ab" finds "xAbY"; letters outside ASCII must match byte
// for byte.
bool searchKeeps(std::string_view name, std::string_view tinyName, std::string_view keyword) {
  const std::string key = upperAscii(keyword);
  return upperAscii(name).find(key) != std::string::npos || upperAscii(tinyName).find(key) != std::string::npos;
}

std::string joinRuleText(double joinStyle, double joinMinLv) {
  if (joinStyle == 0) return joinMinLv == 0 ? kJoinAnyone : kJoinFromLevel;
  if (joinStyle == 1) return joinMinLv == 0 ? kApplyAnyone : kApplyFromLevel;
  return kNoApply;
}

// The order decides which toast a player sees when several checks fail: a low-level player facing
// a full alliance gets kLevelLow, not kFull.
std::string joinCheck(const JoinFacts& f) {
  if (f.inAlliance) return kHaveAlliance;
  if (f.joinStyle == 2) return kNoApply;
  if (f.playerLevel < f.joinMinLv) return kLevelLow;
  if (f.memberAmt >= f.maxMember) return kFull;
  if (f.countryId != f.playerCountry) return kOtherCountry;
  return "";
}

std::array<std::string, 4> createReplyTexts(const std::vector<std::string>& texts) {
  std::array<std::string, 4> out;
  for (std::size_t i = 0; i < out.size() && i < texts.size(); ++i) out[i] = texts[i];
  return out;
}

namespace {

// Bytes of the UTF-8 character led by c; a stray continuation byte counts 1.
std::size_t charBytes(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::optional<std::string> bannedWord(std::string_view error) {
  const std::size_t at = error.find(kKeyWords);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t from = at + std::string_view(kKeyWords).size();
  // The marker is followed by one separating character.
  if (from < error.size()) from += charBytes(static_cast<unsigned char>(error[from]));
  // A cut-off last character can push from past the end, where substr would throw; the clamp gives
  // an empty word instead.
  if (from > error.size()) from = error.size();
  return std::string(error.substr(from));
}

std::string trimBlank(std::string_view s) {
  const char* ws = " \t\r\n\v\f";
  const std::size_t b = s.find_first_not_of(ws);
  // Text of nothing but blanks has no first kept character, so it must leave before the length is
  // worked out from b and e.
  if (b == std::string_view::npos) return "";
  const std::size_t e = s.find_last_not_of(ws);
  return std::string(s.substr(b, e - b + 1));
}

// Counts {5, 1, 0} call pick(1, 5), then pick(1, 1) because 1 is below the usual lowest 2, and
// leave the emblem 0 without a call.
std::array<int, 3> defaultFlag(const std::array<int, 3>& counts, const std::function<int(int, int)>& pick) {
  static constexpr int kLowest[3] = {1, 2, 3};
  std::array<int, 3> out{0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const int count = counts[i];
    if (count < 1) continue;
    // With fewer images than the usual lowest pick, draw from all there are.
    const int lo = count >= kLowest[i] ? kLowest[i] : 1;
    out[i] = pick(lo, count);
  }
  return out;
}

// Each gap is measured from the note before, not from the last line shown: times 0, 200, 400, 701
// give lines at 0 and 701 only.
std::vector<bool> timeLines(const std::vector<double>& sortedTimes) {
  std::vector<bool> out;
  out.reserve(sortedTimes.size());
  for (std::size_t i = 0; i < sortedTimes.size(); ++i)
    out.push_back(i == 0 || sortedTimes[i] - sortedTimes[i - 1] > kTimeGap);
  return out;
}

std::string dayWord(double now, double time, const std::function<Day(double)>& dayOf) {
  const double age = now - time;
  const Day d = dayOf(time);
  // The age alone does not settle the word. At 01:00 a note from 23:00 is two hours old, yet its
  // day differs from today's, so it falls through to the yesterday test.
  if (age < 86400 && d == dayOf(now)) return kToday;
  if (age < 172800 && d == dayOf(now - 86400)) return kYesterday;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d-%.2d-%.2d", d.year, d.month, d.day);
  return buf;
}

std::string clockText(int hour, int minute) {
  char buf[16];
  // Both parts are padded to two digits: 9 and 5 give "09:05".
  std::snprintf(buf, sizeof buf, "%.2d:%.2d", hour, minute);
  return buf;
}

std::string noteMarkup(std::string_view note) { return app::ParsePlayerText(note); }

}  // namespace alliance
