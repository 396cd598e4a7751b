#pragma once
// The prize wheel's rules as plain queries: the day-adjusted spin counters,
// the chest bits and bar places, a spin's prize, and the chase that walks
// the highlight round the ring in frames until it rests on the prize the
// server drew.

#include <optional>
#include <vector>

namespace activity {

inline constexpr int kWheelSlots = 14;

// Free spins and spins left today: the record's counters, or one free spin
// and wheelTimes in all when the record was last reset on another server
// day than now.
struct WheelCounters {
  double free = 0;
  double left = 0;
};
WheelCounters wheelCounters(double todaytimes, double times, double refreshTime, double wheelTimes, double now);

// Whether chest id's bit (id - 1) is set in bitreward; an id outside 1..53
// owns no bit.
bool chestClaimed(double bitreward, double id);
// Where a chest sits along a bar from barX of barWidth: at times of
// maxTimes; at barX when maxTimes is not above 0.
float chestPlace(float barX, float barWidth, double times, double maxTimes);
// The bar's percent, 0 when maxTimes is not above 0.
double barPercent(double sumTimes, double maxTimes);

// One drop of a spin reply.
struct SpinDrop {
  double posId = 0, type = 0, param = 0, amount = 0;
};
// The slot a spin reply names: the last drop's posId when it is a whole
// slot number 1..14, else none.
std::optional<int> spinPrize(const std::vector<SpinDrop>& drops);

// The chase of one spin, stepped once a frame.
struct WheelChase {
  static constexpr int kStepCounter = 3;
  static constexpr int kFreeSteps = 24;
  static constexpr int kApproach = 3;
  // Frames the counter is set to at 1, 2 and 3 slots before the prize.
  static constexpr int kSlowDown[3] = {13, 8, 5};

  int index = 1;  // the slot the next step lights, 1..14
  int counter = 0;
  int steps = 0;
  bool approach = false;
  std::optional<int> prize;

  // What one frame did: the slot it lit (none on a frame that waits), and
  // whether the highlight came to rest on the prize.
  struct Frame {
    std::optional<int> lit;
    bool rest = false;
  };
  Frame frame();
};

}  // namespace activity
