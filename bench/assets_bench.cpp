// Sheet descriptions decode at load time and labels lay out whenever their
// text changes; both run on the main thread.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/sheet_reader.hpp"
#include "engine/text/label.hpp"

namespace {

// Frames sit on a grid of 32-pixel cells, 32 to a row: frame 499 lands at x 608, y 480, so 500
// frames just reach the 1024 by 512 size in the metadata. More than 512 frames would run past it.
std::string sheetOf(int frames) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
  for (int i = 0; i < frames; ++i) {
    const int x = (i % 32) * 32, y = (i / 32) * 32;
    // The offset follows from the two rectangles and must change with them: 2 + 30/2 - 32/2 = 1
    // across, and 32/2 - (3 + 28/2) = -1 with y pointing up.
    s += "<key>frame_" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" + std::to_string(x) + "," +
         std::to_string(y) + "},{30,28}}</string><key>offset</key><string>{1,-1}</string><key>rotated</key>" +
         (i % 5 == 0 ? "<true/>" : "<false/>") +
         "<key>sourceColorRect</key><string>{{2,3},{30,28}}</string><key>sourceSize</key><string>{32,32}</string>"
         "</dict>";
  }
  s += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
       "<string>big.png</string><key>size</key><string>{1024,512}</string></dict></dict></plist>";
  return s;
}

void BM_DecodeSheetPlist500Frames(benchmark::State& state) {
  // Built before the loop, so only the decoding is timed.
  const std::string xml = sheetOf(500);
  for (auto _ : state) {
    auto parsed = engine::assets::parseSheet(xml, "spritesheets/big.plist");
    if (parsed.sheet.frames.size() != 500) state.SkipWithError(parsed.error.c_str());
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_DecodeSheetPlist500Frames);

std::string chinese200() {
  const std::string base = "城市建筑升级需要消耗木材石料和铁矿，英雄训练可以提升战斗力。";  // 30 characters
  std::string s;
  // Seven copies are 630 bytes; the cut leaves 600 and falls between two characters, because each
  // one in base, punctuation included, takes three bytes in UTF-8.
  for (int i = 0; i < 7; ++i) s += base;
  // 210 characters: drop the last ten (three bytes each).
  return s.substr(0, s.size() - 30);
}

void BM_LayOutChineseLabel200Chars(benchmark::State& state) {
  if (engine::text::systemFontPath().empty()) {
    state.SkipWithError("no system font");
    return;
  }
  const std::string text = chinese200();
  engine::text::TextStyle style;
  style.size = 22;
  engine::text::measureText(text, style, 400);  // opens the font once
  for (auto _ : state) benchmark::DoNotOptimize(engine::text::measureText(text, style, 400));
}
BENCHMARK(BM_LayOutChineseLabel200Chars);

void BM_ChineseLabel200CharsSetString(benchmark::State& state) {
  if (engine::text::systemFontPath().empty()) {
    state.SkipWithError("no system font");
    return;
  }
  const std::string text = chinese200();
  auto label = engine::text::Label::createWithSystemFont("", "", 22, {400, 0});
  bool flip = false;
  // The first pass sets 201 characters, the second 200, and so on; the text itself ends in the
  // middle of a sentence, so the two strings differ.
  for (auto _ : state) {
    // Alternate so every call lays out anew.
    label->setString(flip ? text : text + "。");
    flip = !flip;
    benchmark::DoNotOptimize(label->getTextSize());
  }
  // The count belongs to the string set last: 201 characters after an odd number of passes, 200
  // after an even one.
  state.counters["lines"] = label->getLineCount();
}
BENCHMARK(BM_ChineseLabel200CharsSetString);

}  // namespace

BENCHMARK_MAIN();
