#pragma once
// A shipped guide file matched against a screen; where a matched step's
// hole stands on screen, placed as the step view places it, and whether it
// covers a real control.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/guide/guidematch.hpp"
#include "app/views/guide/guideplacement.hpp"
#include "core/table.hpp"
#include "engine/render/image.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"

namespace guidestest {

// A player-data schema with the quest rows the guide filters read added.
inline std::string withQuestRows(std::string schema) {
  schema.insert(schema.rfind('}'), R"(, "task": {"fields": [{"name": "tmplId", "type": "number"},
        {"name": "value", "type": "number"}, {"name": "completeTmplId", "type": "number"}]})");
  return schema;
}

// The index of the matched step in its view's entry of the file (1 for a
// view keyed to one step), 0 for no match, -1 for a step of another file.
inline int indexIn(const core::Value& file, const std::optional<guide::Match>& m) {
  if (!m) return 0;
  const core::Value entry = file.asTable().get(std::string_view(m->name));
  if (!entry.isTable()) return -1;
  if (entry.asTable().get(1.0).isNil()) return entry == m->info ? 1 : -1;
  for (double i = 1; !entry.asTable().get(i).isNil(); ++i)
    if (entry.asTable().get(i) == m->info) return static_cast<int>(i);
  return -1;
}

// A shipped guide file matched against a scene, as the search matches it.
struct FileMatch {
  core::Value file;
  std::optional<guide::Match> matched;
  // The step shown for the file on that scene (as indexIn).
  int step(double guideId, engine::Node& scene) {
    file = app::readRecord(app::configFolderReader(GAME_SOURCE_DIR "/config"),
                           "config/guides/" + std::to_string(static_cast<int>(guideId)));
    matched = guide::matchGuide(file, scene, 0);
    return indexIn(file, matched);
  }
};

// The nodes of class V under root, from left to right on screen (the cells
// of a list).
template <class V>
std::vector<engine::Node*> leftToRight(engine::Node& root) {
  std::vector<engine::Node*> out, todo{&root};
  while (!todo.empty()) {
    engine::Node* n = todo.back();
    todo.pop_back();
    if (dynamic_cast<V*>(n)) out.push_back(n);
    for (const auto& c : n->getChildren()) todo.push_back(c.get());
  }
  std::sort(out.begin(), out.end(), [](engine::Node* a, engine::Node* b) {
    return testsupport::worldBox(*a).minX() < testsupport::worldBox(*b).minX();
  });
  return out;
}

// The hole in the centre frame for the step pointing at target.
inline guide::Box holeOf(const core::Value& step, const engine::Node& target) {
  const engine::Size screen = guide::screenSize();
  const guide::Box reference = guide::referenceFrom(target.getCascadeBoundingBox(), screen, guide::wholeScreen(screen));
  return guide::placeHole(reference, *guide::pairOf(guide::stepField(step, "acPot")),
                          *guide::boxOf(guide::stepField(step, "rect")),
                          *guide::boxOf(guide::stepField(step, "touchArea")))
      .hole;
}

// The centre of the box on screen lies inside the hole.
inline ::testing::AssertionResult holeCovers(const guide::Match& m, const engine::Rect& box) {
  const guide::Box hole = holeOf(m.info, *m.view);
  const engine::Size screen = guide::screenSize();
  const float cx = (box.minX() + box.maxX()) / 2 - screen.width / 2;
  const float cy = (box.minY() + box.maxY()) / 2 - screen.height / 2;
  if (cx >= hole.x && cx <= hole.x + hole.w && cy >= hole.y && cy <= hole.y + hole.h)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "control centre (" << cx << ", " << cy << ") outside the hole {" << hole.x
                                       << ", " << hole.y << ", " << hole.w << ", " << hole.h << "}";
}

// The control's centre lies inside the hole.
inline ::testing::AssertionResult holeCovers(const guide::Match& m, const engine::Node& control) {
  return holeCovers(m, testsupport::worldBox(control));
}

// Brightness of a pixel.
inline int lightOf(const engine::render::Rgba& c) { return c.r + c.g + c.b; }

// The control under the hole is drawn brighter than the masked screen at
// the given screen point.
inline ::testing::AssertionResult brighterThanMask(const engine::render::Image& shot, const engine::Node& control,
                                                   float maskX, float maskY) {
  const engine::Rect box = testsupport::worldBox(control);
  const int inside =
      lightOf(testsupport::pictureAt(shot, (box.minX() + box.maxX()) / 2, (box.minY() + box.maxY()) / 2));
  const int mask = lightOf(testsupport::pictureAt(shot, maskX, maskY));
  if (inside > mask) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "inside " << inside << ", mask " << mask;
}

}  // namespace guidestest
