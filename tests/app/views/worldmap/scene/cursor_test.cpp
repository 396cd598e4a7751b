// The tap cursor: the animation asked for where asked, hidden when a
// single play completes.

#include <gtest/gtest.h>

#include "tests/app/views/worldmap/scene/mapscene_fixture.hpp"

namespace {

using CursorTest = worldmaptest::MapSceneFixture;

// Drives one cursor node through single and looping animations and checks that its visibility and
// cursorShown() agree. The node sits on the map node, so the positions are map pixels.
TEST_F(CursorTest, PlaysOnceOrLoopsWhereTapped) {
  mapRecord(1, 2000, 1000);
  worldmap::MapScene& s = enter();
  frames(31);
  ASSERT_TRUE(s.m_cursor());
  EXPECT_EQ(s.m_cursor()->getParent(), s.mapNode());
  EXPECT_EQ(s.m_cursor()->getLocalZOrder(), worldmap::MapScene::kCursorZOrder);
  // The node exists from the start of the scene but stays hidden until a cursor is asked for.
  EXPECT_FALSE(s.m_cursor()->isVisible());
  struct Case {
    const char* animation;
    bool loop;
    bool shownAfterASecond;
  } cases[] = {{"TapNor", false, false}, {"TapErr", false, false}, {"TapObj", true, true}};
  // The same node serves all cases, so each call has to show it again after the last play hid it.
  for (const Case& c : cases) {
    s.ShowCursor({1900, 950}, c.animation, c.loop);
    EXPECT_TRUE(s.m_cursor()->isVisible()) << c.animation;
    EXPECT_EQ(s.m_cursor()->getPosition(), engine::Vec2(1900, 950)) << c.animation;
    // Stops here if track 0 is empty, since the next line reads its animation.
    ASSERT_TRUE(s.m_cursor()->state().getCurrent(0)) << c.animation;
    EXPECT_EQ(s.m_cursor()->state().getCurrent(0)->animation->name, c.animation);
    frames(30);
    EXPECT_EQ(s.m_cursor()->isVisible(), c.shownAfterASecond) << c.animation;
    EXPECT_EQ(s.cursorShown().has_value(), c.shownAfterASecond) << c.animation;
  }
  // The looping TapObj is still on show from the last case, so this hides a cursor that would not
  // end by itself.
  s.HideCursor();
  EXPECT_FALSE(s.m_cursor()->isVisible());
}

}  // namespace
