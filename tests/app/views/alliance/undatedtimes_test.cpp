// Server times the calendar cannot date (not a number, beyond it) in the
// alliance rows that show a time: the row still draws, its time label shows
// the layout's text again (a reused row would otherwise keep the row
// before's time), and one information line says so.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/controls/component/nodebits.hpp"
#include "app/views/alliance/feedrows.hpp"
#include "app/views/alliance/uiguestbook.hpp"
#include "app/views/alliance/uihelp.hpp"
#include "app/views/alliance/uimaincommunicate.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/undated_lines.hpp"

namespace allianceviewtest {
namespace {

using app::nodebits::bound;

std::string textOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}

// Builds a row table from name and value pairs, so each site can make a row with just the fields
// it draws.
Value record(std::initializer_list<std::pair<const char*, Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(Value(k), v);
  return Value(t);
}

class UndatedTimes : public AllianceViewFixture {
 protected:
  // A fixed clock keeps kNow a present time for the rows, whatever the day of the run.
  void SetUp() override {
    AllianceViewFixture::SetUp();
    wire.serverClockAt(static_cast<std::int64_t>(kNow));
  }
};

// The same row node is drawn again and again, because the fault to catch is a leftover: a row
// reused for an undatable time that still shows the time of the row before. A freshly made row
// would show the layout's text anyway and prove nothing.
TEST_F(UndatedTimes, ARowKeepsItsLayoutTextAndLogsOnce) {
  // make builds the row with a valid time and draw puts another time into that same node. layout
  // is the text its time label has before any time is written.
  struct Site {
    const char* what;
    std::function<engine::Node*()> make;  // the row, its time label drawn at kNow
    std::function<void(engine::Node&, double)> draw;
    std::string layout;
  };
  // Only the time varies, so the label is the only part of the note that can differ between draws.
  auto note = [](double t) { return record({{"time", Value(t)}, {"note", Value("hi")}, {"noteName", Value("Mira")}}); };
  const Site sites[] = {
      {"red packet record",
       [&]() -> engine::Node* {
         auto& r = make<alliance::UIRedRecordNode>(alliance::UIRedRecordNode::kViewName);
         r.onUpdate(record({{"time", Value(kNow)}, {"takePlayerName", Value("P")}}), false);
         return &r;
       },
       [](engine::Node& n, double t) {
         dynamic_cast<alliance::UIRedRecordNode&>(n).onUpdate(
             record({{"time", Value(t)}, {"takePlayerName", Value("P")}}), false);
       },
       ""},
      {"guestbook note",
       [&]() -> engine::Node* {
         return &make<alliance::UIGuestbookNode>(alliance::UIGuestbookNode::kViewName,
                                                 {note(kNow), Value(true), Value(true)});
       },
       [&](engine::Node& n, double t) { dynamic_cast<alliance::UIGuestbookNode&>(n).onUpdate(note(t), true, true); },
       "{1} {2}"},
      {"feed separator",
       [&]() -> engine::Node* {
         auto& s = make<alliance::UINodeTime>(alliance::UINodeTime::kViewName);
         s.onUpdate(alliance::feed::row(alliance::feed::TIME, Value(), kNow));
         return &s;
       },
       [](engine::Node& n, double t) {
         dynamic_cast<alliance::UINodeTime&>(n).onUpdate(alliance::feed::row(alliance::feed::TIME, Value(), t));
       },
       "{1} {2}"},
  };
  for (const Site& site : sites) {
    engine::Node* row = site.make();
    ASSERT_TRUE(row) << site.what;
    // Looked up once and kept, so the checks below also rely on the row reusing its label when it
    // is drawn again.
    engine::Node* label = bound(*row, "labelTime");
    ASSERT_TRUE(label) << site.what;
    // Without this, a label that never showed a time at all would pass the checks in the loop.
    EXPECT_NE(textOf(label), site.layout) << site.what << ": a dated time is shown";
    EXPECT_TRUE(testsupport::takeErrors().empty()) << site.what;
    // One value that is not a number and one far beyond the calendar on each side, since a test
    // against a single limit would let the others through.
    for (double t : {std::nan(""), 1e300, -1e300}) {
      site.draw(*row, t);
      EXPECT_EQ(textOf(label), site.layout) << site.what << " at " << t;
      // Each draw adds exactly one line, and taking the lines empties the count for the next
      // value.
      EXPECT_EQ(testsupport::takeUndatedLines(), 1u) << site.what << " at " << t;
      // Puts a real time back, so the next undatable value again has something to clear.
      site.draw(*row, kNow);  // the next row has a date again
      EXPECT_NE(textOf(label), site.layout) << site.what;
    }
    // The line about the time is information, not an error, so the error log must still be empty
    // after the whole series.
    EXPECT_TRUE(testsupport::takeErrors().empty()) << site.what;
  }
}

}  // namespace
}  // namespace allianceviewtest
