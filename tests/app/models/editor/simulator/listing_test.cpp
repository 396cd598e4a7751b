// How the simulator lists a record folder: extensions, file names and the
// record ids of table files.

#include "app/models/editor/simulator/listing.hpp"

#include <gtest/gtest.h>

#include "core/error.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"

namespace {

// Both slashes separate folders. The extension is looked for in the whole path, so a/b.c/x gives c
// although its name has no dot, and a closing tilde is dropped from the extension but kept in the
// name.
TEST(SimulatorListing, TakesTableFilesByTheirNumber) {
  struct Case {
    const char* path;
    const char* extension;
    const char* name;
  } cases[] = {{"a/b/1001", "", "1001"},
               {"a\\b/c\\1001.lua", "lua", "1001.lua"},
               {"a/b.c/x", "c", "x"},
               {"img.png~", "png", "img.png~"}};
  for (const Case& c : cases) {
    EXPECT_EQ(editor::getExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(editor::getFileName(c.path), c.name) << c.path;
  }
  const std::string work = testsupport::tempDir() + "/work/";
  const std::string folder = work + "list/";
  // The names are written out of order, yet the ids must come back ascending. With true, x1 and
  // 7.png are passed over; with false the same folder throws.
  for (const char* f : {"1002", "x1", "7.png", "1001"}) editortest::writeFile(folder + f, "{}");
  EXPECT_EQ(editor::recordIds(folder, true), (std::vector<double>{1001, 1002}));
  EXPECT_THROW(editor::recordIds(folder, false), core::ScriptError);
  EXPECT_TRUE(editor::recordIds(work + "none/", true).empty());
}

}  // namespace
