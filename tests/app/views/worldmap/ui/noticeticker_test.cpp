// The ticker's refill rule and its line timings, and the pointer's geometry.

#include "app/views/worldmap/ui/noticeticker.hpp"

#include <gtest/gtest.h>

#include "app/views/worldmap/ui/offscreenpointer.hpp"

namespace {

using namespace worldmap;

TEST(NoticeRefill, StartsRepeatsAndCatchesUp) {
  // Each step: server time, then what the refill queues (the queue is
  // emptied between steps, as the ticker does).
  const std::vector<notice::Row> rows = {
      {1, 100, 50, 0, "once, its end already past"},
      {2, 100, 400, 100, "every 100 s until 400"},
      {3, 1000, 2000, 10, "not yet"},
  };
  struct Step {
    double now;
    std::vector<std::string> queued;
  } steps[] = {
      {99, {}},
      {100, {"once, its end already past", "every 100 s until 400"}},
      {100, {}},                         // the recorded time is not yet passed
      {101, {"every 100 s until 400"}},  // recorded 100 < now: again, now at 200
      {150, {}},
      {1000, {"every 100 s until 400", "not yet"}},  // far behind: one per refill...
      {1000, {"every 100 s until 400"}},             // ... 300 -> 400
      {1000, {}},                                    // 400 reached the end: no more
  };
  std::map<double, double> times;
  for (const Step& s : steps) {
    std::deque<std::string> queue;
    notice::Refill(rows, s.now, queue, times);
    EXPECT_EQ(std::vector<std::string>(queue.begin(), queue.end()), s.queued) << s.now;
  }
  EXPECT_EQ(times[2], 400);
  EXPECT_EQ(times[1], 100);
}

TEST(NoticeRefill, OnlyAnEmptyQueueIsRefilled) {
  std::deque<std::string> queue{"waiting"};
  std::map<double, double> times;
  notice::Refill({{1, 0, 10, 0, "due"}}, 5, queue, times);
  EXPECT_EQ(queue.size(), 1u);
  EXPECT_TRUE(times.empty()) << "nothing is recorded for a notice that was not queued";
}

TEST(NoticeLegs, TheLineMovesAt120AndTheNextEntersAtAQuarter) {
  struct Case {
    float w, W;
    float firstTo, first, second;
  } cases[] = {
      {200, 600, -50, (200 + 450) / 120.0f, 150 / 120.0f},
      {0, 600, 150, 450 / 120.0f, 150 / 120.0f},
      {900, 600, -750, (900 + 450) / 120.0f, 150 / 120.0f},
  };
  for (const Case& c : cases) {
    const notice::Legs l = notice::LegsFor(c.w, c.W);
    EXPECT_FLOAT_EQ(l.start, c.W);
    EXPECT_FLOAT_EQ(l.firstTo, c.firstTo);
    EXPECT_FLOAT_EQ(l.firstSeconds, c.first);
    EXPECT_FLOAT_EQ(l.secondTo, -c.w);
    EXPECT_FLOAT_EQ(l.secondSeconds, c.second);
    // The right end stands at a quarter of the strip when the next may enter.
    EXPECT_FLOAT_EQ(l.firstTo + c.w, c.W / 4);
  }
}

TEST(OffscreenPointer, OnScreenEdgesIncluded) {
  struct Case {
    Vector2f p;
    bool on;
  } cases[] = {{{0, 0}, true},      {{1136, 640}, true},   {{1136, 0}, true},  {{568, 320}, true},
               {{-0.5, 10}, false}, {{1136.5, 10}, false}, {{10, 641}, false}, {{10, -1}, false}};
  for (const Case& c : cases) EXPECT_EQ(pointer::OnScreen(c.p, 1136, 640), c.on) << c.p.x << "," << c.p.y;
}

TEST(OffscreenPointer, TheArrowTurnsTowardTheTarget) {
  const Vector2f c{568, 320};
  struct Case {
    Vector2f target;
    double degrees;
  } cases[] = {{{568, -100}, 0},  {{568, 900}, 180},   {{2000, 320}, -90},
               {{-500, 320}, 90}, {{1000, -112}, -45}, {{136, 752}, 135}};
  for (const Case& k : cases)
    EXPECT_NEAR(pointer::ArrowRotation(c, k.target), k.degrees, 1e-9) << k.target.x << "," << k.target.y;
}

TEST(OffscreenPointer, ItSitsWhereTheLineLeavesTheOutline) {
  const Polygon outline{{{70, 140}, {1066, 140}, {1066, 550}, {70, 550}}};
  const Vector2f c{568, 320};
  struct Case {
    Vector2f target;
    std::optional<Vector2f> at;
  } cases[] = {
      {{568, -500}, Vector2f{568, 140}},
      {{2000, 320}, Vector2f{1066, 320}},
      {{568, 2000}, Vector2f{568, 550}},
      {{600, 330}, std::nullopt},  // inside the outline: no crossing, the pointer stays
  };
  for (const Case& k : cases) {
    const auto at = pointer::PlaceOnOutline(outline, c, k.target);
    ASSERT_EQ(at.has_value(), k.at.has_value()) << k.target.x;
    if (!at) continue;
    EXPECT_NEAR(at->x, k.at->x, 1e-9);
    EXPECT_NEAR(at->y, k.at->y, 1e-9);
  }
  EXPECT_FALSE(pointer::PlaceOnOutline(Polygon{}, c, {0, -900}).has_value());
}

}  // namespace
