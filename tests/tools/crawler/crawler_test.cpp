// The crawler's own rules: the press names it lists are the ones a --press
// finds, a list's scroll brings what lies beyond its first screen into
// reach, its choices come in the seed's order, and its repeat lines are
// what a shell runs as written; the server's port stays the crawl's
// between its servers.

#include "tools/crawler/crawler.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/client/listscroll.hpp"
#include "app/client/unattended.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/table_view.hpp"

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

// A list's scroll is a move of its own: what lies beyond the list's first
// screen (a button, a table's rows, whose cells the table reuses) is found
// after the list's jump to its end, each a move of that scroll and its
// press, which a --scroll and a --press repeat; what was in reach before
// is no scroll's move, and the lists are back where they were after.
TEST(Crawler, WhatOnlyAScrollBringsIntoReachIsFound) {
  using crawler::Tap;
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  std::vector<std::string> tapped;

  // Buttons down a list of three screens, its top in sight.
  auto list = engine::ui::ScrollView::create();
  list->setName("lvItems");
  list->setContentSize({300, 200});
  list->setInnerContainerSize({300, 600});
  list->setPosition({100, 100});
  for (const auto& [name, y] : {std::pair<const char*, float>{"btNear", 520}, {"btFar", 40}}) {
    auto b = engine::ui::Button::create();
    b->setName(name);
    b->setContentSize({100, 40});
    b->setPosition({150, y});
    b->addClickEventListener([&tapped, n = std::string(name)](engine::ui::Widget*) { tapped.push_back(n); });
    list->addChild(b);
  }
  list->jumpToTop();
  scene->addChild(list);

  // A table of ten rows, four in sight, held by a panel whose name it goes
  // by.
  engine::ui::TableViewDataSource source;
  source.numberOfCellsInTableView = [](engine::ui::TableView&) { return std::size_t{10}; };
  source.cellSizeForTable = [](engine::ui::TableView&, std::size_t) { return engine::Size(300, 50); };
  source.tableCellAtIndex = [](engine::ui::TableView& t, std::size_t) {
    if (core::Ref<engine::ui::TableViewCell> reused = t.dequeueCell()) return reused;
    auto cell = engine::ui::TableViewCell::create();
    auto view = engine::Node::create();
    view->setName("cellView");
    view->setContentSize({300, 50});
    cell->addChild(view);
    return cell;
  };
  auto table = engine::ui::TableView::create(source, {300, 200});
  engine::ui::TableViewDelegate d;
  d.tableCellTouched = [&](engine::ui::TableView&, engine::ui::TableViewCell& c) {
    tapped.push_back("row " + std::to_string(c.getIdx()));
  };
  table->setDelegate(d);
  table->reloadData();
  auto panel = engine::Node::create();
  panel->setName("ndRows");
  panel->setPosition({600, 100});
  panel->addChild(table);
  scene->addChild(panel);
  const engine::Vec2 listHome = list->getInnerContainerPosition(), tableHome = table->getInnerContainerPosition();

  client::ListScrolls scrolls;
  std::vector<std::string> scrolled;
  const std::vector<crawler::Path> moves = crawler::scrollMoves([&] { return scene.get(); },
                                                                [&](const Tap& t) {
                                                                  EXPECT_EQ(t.kind, Tap::Kind::Scroll);
                                                                  scrolled.push_back(t.what);
                                                                  const auto step = client::parseScroll(t.what);
                                                                  auto* l = client::findList(*scene, *step);
                                                                  return l && scrolls.scroll(*l, *step);
                                                                });
  EXPECT_EQ(scrolled, (std::vector<std::string>{"lvItems", "lvItems,back", "ndRows", "ndRows,back"}));
  EXPECT_EQ(list->getInnerContainerPosition(), listHome);
  EXPECT_EQ(table->getInnerContainerPosition(), tableHome);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves[0], (crawler::Path{{Tap::Kind::Scroll, "lvItems"}, {Tap::Kind::Press, "btFar"}}));
  // Each move repeated from the lists' first screen taps what it was found
  // for: the far button, and rows the first screen did not show.
  std::vector<std::string> rows;
  for (const crawler::Path& move : moves) {
    ASSERT_EQ(move.size(), 2u);
    EXPECT_EQ(move[0].kind, Tap::Kind::Scroll);
    EXPECT_EQ(move[1].kind, Tap::Kind::Press);
    tapped.clear();
    client::PressSequence repeat({client::scrollStep(move[0].what), move[1].what});
    for (int f = 0; f < 3 * client::kPressAfterFrames; ++f) repeat.frame(scene.get());
    ASSERT_EQ(tapped.size(), 1u) << move[1].what;
    if (move[0].what == "ndRows") rows.push_back(tapped[0]);
    client::PressSequence back({client::scrollStep(move[0].what + ",start")});
    for (int f = 0; f < 2 * client::kPressAfterFrames; ++f) back.frame(scene.get());
    list->jumpToTop();
  }
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"row 6", "row 7", "row 8", "row 9"}))
      << "the rows beyond the first screen's, each once";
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
  EXPECT_EQ(crawler::seededOrder({"a", "b", "c", "d"}, 7, "s"), (std::vector<std::string>{"a", "d", "b", "c"}));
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

// While the guard holds its port no program asking for a port may take it,
// and the crawl's next server, binding it with address reuse, listens there.
TEST(Crawler, TheServersPortIsHeldBetweenServers) {
  const crawler::PortGuard guard;
  ASSERT_GT(guard.port(), 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  at.sin_port = htons(guard.port());
  auto* addr = reinterpret_cast<sockaddr*>(&at);

  const int other = ::socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_NE(::bind(other, addr, sizeof at), 0) << "a program without address reuse took the held port";
  ::close(other);

  for (int server = 1; server <= 2; ++server) {
    SCOPED_TRACE(server);
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    EXPECT_EQ(::bind(listener, addr, sizeof at), 0);
    EXPECT_EQ(::listen(listener, 1), 0);
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(::connect(client, addr, sizeof at), 0);
    ::close(client);
    ::close(listener);
  }
}

}  // namespace
