#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/text.hpp"

namespace {

// A loader thread may still intern keys while the process exits (a picture
// or skeleton read on its own thread). The pool outlives the exit handlers,
// so the exit is clean; the address sanitizer catches the pool freed under
// the thread.
TEST(TextIntern, AThreadInterningAsTheProcessExitsFindsThePoolStillThere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::thread([] {
          for (unsigned i = 0;; ++i) core::Text::intern("key" + std::to_string(i % 50000));
        }).detach();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
