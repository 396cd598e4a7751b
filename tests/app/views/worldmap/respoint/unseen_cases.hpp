#pragma once
// What stops a resource point panel unseen, shared by the panels' tests: no
// building template, a building of another kind, no resource point template
// (the test writes 1039002 with param 77) and no map scene, each with its
// log line.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/log_capture.hpp"

namespace respointtest {

struct UnseenHooks {
  std::function<void(bool)> withScene;                  // the map scene there or gone
  std::function<bool(double)> openShows;                // opens the panel: opened, or on the screen
  std::function<bool(const std::string&)> errorLogged;  // the error lines hold the text
};

inline void expectStopsUnseen(double knownPoint, const UnseenHooks& h) {
  struct Case {
    const char* what;
    double id;
    bool scene;
    const char* line;
  } cases[] = {
      {"no building template", 1039999, true, "can't find building template 1039999"},
      {"another kind", 1070001, true, "building template 1070001 not respoint"},
      {"no resource point template", 1039002, true, "can't find respoint template 77"},
      {"no map scene", knownPoint, false, "can't find map scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.withScene(c.scene);
    testsupport::clearLog();
    EXPECT_FALSE(h.openShows(c.id)) << "never on the screen";
    if (c.scene) {
      EXPECT_TRUE(h.errorLogged(c.line));
    } else {
      EXPECT_TRUE(testsupport::loggedInfo(c.line));
    }
  }
}

}  // namespace respointtest
