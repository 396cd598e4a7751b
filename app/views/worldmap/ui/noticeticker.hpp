#pragma once
// The notice ticker's rules apart from its nodes: which announcements are
// due (a queue refilled only once it has run dry, each notice remembering
// the time it was last queued for) and how a line of a given width crosses
// the strip at 120 units a second.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace worldmap::notice {

inline constexpr float kSpeed = 120;
inline constexpr float kFadeSeconds = 0.2f;
inline constexpr float kRefreshSeconds = 10;

struct Row {
  double id = 0;
  double startTime = 0;
  double endTime = 0;
  double intervalTime = 0;
  std::string content;
};

// Appends the due notices' texts to queue, only when it is empty, and
// records for each the time it was queued for. A notice shows first at its
// start (even past its end); a repeating one once more per interval while
// its recorded time is behind now and before its end.
void Refill(const std::vector<Row>& rows, double now, std::deque<std::string>& queue, std::map<double, double>& times);
// Refill's rule for one notice last queued for lastTime (0: never): the
// time it is queued for now, nothing when it is not due.
std::optional<double> DueTime(const Row& row, double lastTime, double now);

// A line w wide in a strip W wide enters at x = W: its first leg ends at
// W/4 - w (when the next line may enter), its second at -w.
struct Legs {
  float start, firstTo, firstSeconds, secondTo, secondSeconds;
};
Legs LegsFor(float lineWidth, float stripWidth);

}  // namespace worldmap::notice
