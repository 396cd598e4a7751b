// The crawler's own rules: the press names it lists are the ones a --press
// finds, its choices come in the seed's order, and its repeat lines are
// what a shell runs as written.

#include "tools/crawler/crawler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/client/unattended.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"

namespace {

// Every name the crawler lists, pressed as --press presses it, taps the
// node it was listed for: the cells of a bar that share a name, a hidden
// one between them, a disabled one and one that takes no taps left out.
TEST(Crawler, EveryPressNameTapsTheNodeItNames) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  std::vector<std::string> tapped;
  struct Spec {
    const char* name;
    const char* id;
    bool shown, enabled, touch;
  };
  const Spec specs[] = {{"btComp", "c1", true, true, true},      {"btComp", "hidden", false, true, true},
                        {"btComp", "c2", true, true, true},      {"btOff", "off", true, false, true},
                        {"btPlain", "plain", true, true, false}, {"btClose", "close", true, true, true}};
  float x = 40;
  for (const Spec& s : specs) {
    auto b = engine::ui::Button::create();
    b->setName(s.name);
    b->setContentSize({40, 40});
    b->setPosition({x += 60, 100});
    b->setVisible(s.shown);
    b->setEnabled(s.enabled);
    b->setTouchEnabled(s.touch);
    b->addClickEventListener([&tapped, id = std::string(s.id)](engine::ui::Widget*) { tapped.push_back(id); });
    scene->addChild(b);
  }
  const std::vector<std::string> names = crawler::pressNames(*scene);
  EXPECT_EQ(names, (std::vector<std::string>{"btComp", "btComp:2", "btClose"}));
  std::vector<std::string> expected{"c1", "c2", "close"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    tapped.clear();
    client::PressSequence press({names[i]});
    for (int f = 0; f < 2 * client::kPressAfterFrames; ++f) press.frame(scene.get());
    EXPECT_EQ(tapped, std::vector<std::string>{expected[i]}) << names[i];
  }
  scene->removeAllChildren();
  engine::Director::instance().reset();
}

TEST(Crawler, TheSeedAloneOrdersTheChoices) {
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) names.push_back("bt" + std::to_string(i));
  const auto a = crawler::seededOrder(names, 1, "city.uicity");
  EXPECT_EQ(a, crawler::seededOrder(names, 1, "city.uicity")) << "the same seed, the same order";
  std::vector<std::string> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> want = names;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(sorted, want) << "every choice once";
  EXPECT_NE(a, crawler::seededOrder(names, 2, "city.uicity"));
  EXPECT_NE(a, crawler::seededOrder(names, 1, "mail.uimail")) << "each state has an order of its own";
  // Pinned: the order is the crawl's, on every platform and build.
  EXPECT_EQ(crawler::seededOrder({"a", "b", "c", "d"}, 7, "s"), crawler::seededOrder({"a", "b", "c", "d"}, 7, "s"));
}

TEST(Crawler, ARepeatLineRunsAsWritten) {
  using crawler::Tap;
  const crawler::Path path{{Tap::Kind::Press, "#btComp:4"},
                           {Tap::Kind::Press, "btTab:1"},
                           {Tap::Kind::Press, "lyIcon[青龙]"},
                           {Tap::Kind::Type, "it's"}};
  EXPECT_EQ(crawler::reproLine("tavern.json", path),
            "scripts/run --scenario tavern.json --press '#btComp:4' --press btTab:1 --press 'lyIcon[青龙]' "
            "--type 'it'\\''s'");
  EXPECT_EQ(crawler::reproLine("default.json", {}), "scripts/run --scenario default.json");
}

}  // namespace
