// What an unattended run is told: the battle start request and the frames
// to picture, and the buttons pressed, the maps dragged, the lists
// scrolled and the fingers touched one after the other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/client/unattended.hpp"
#include "app/controls/component/scaledview.hpp"
#include "app/debug/appdebug.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/table_view.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"

namespace {

// A press and the taps it makes.
struct PressCase {
  const char* press;
  std::vector<std::string> pressed;
};

// One press given, for so many frames.
void pressFor(engine::Node& scene, const char* press, int frames) {
  client::PressSequence presses({press});
  for (int i = 0; i < frames; ++i) presses.frame(&scene);
}

TEST(UnattendedOptions, TheBattleRequestAndTheFrames) {
  const std::optional<client::BattleRequest> ok = client::parseBattle("Map_Monster,12051001");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->number, native::MSG_TAG::Map_Monster);
  EXPECT_EQ(ok->id, 12051001);
  for (const char* bad : {"Map_Monster", "NoSuchMessage,1", "Map_Monster,", "Map_Monster,12x", "Map_Monster,0"})
    EXPECT_FALSE(client::parseBattle(bad)) << bad;
  EXPECT_EQ(client::parseFrames("300,120"), (std::vector<int>{300, 120}));
  for (const char* bad : {"", "1,,2", "0", "-4", "3,a"}) EXPECT_FALSE(client::parseFrames(bad)) << bad;
}

// A layout taking taps is pressed as a button; a plain panel of the same
// name, before it in the tree, is not.
TEST(UnattendedOptions, ButtonsArePressedInTheOrderGiven) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  std::vector<std::string> pressed;
  for (bool takesTaps : {false, true}) {
    auto l = engine::ui::Layout::create();
    l->setName("btnC");
    l->setContentSize({40, 40});
    l->setPosition({200, takesTaps ? 100.0f : 300.0f});
    l->setTouchEnabled(takesTaps);
    l->addTouchEventListener([&pressed, takesTaps](engine::ui::Widget*, engine::ui::TouchEventType type) {
      if (type == engine::ui::TouchEventType::Ended) pressed.push_back(takesTaps ? "btnC" : "panel");
    });
    scene->addChild(l);
  }
  for (const char* name : {"btnB", "btnA"}) {
    auto b = engine::ui::Button::create();
    b->setName(name);
    b->setContentSize({40, 40});
    b->setPosition({pressed.size() * 0.0f + (std::string(name) == "btnA" ? 300.0f : 100.0f), 100});
    b->addClickEventListener([&pressed, name](engine::ui::Widget*) { pressed.push_back(name); });
    scene->addChild(b);
  }
  client::PressSequence presses({"btnA", "btnC", "btnB"});
  for (int i = 0; i < 4 * client::kPressAfterFrames; ++i) presses.frame(scene.get());
  EXPECT_EQ(pressed, (std::vector<std::string>{"btnA", "btnC", "btnB"}));
  scene->removeAllChildren();
  engine::Director::instance().reset();
}

// --type waits until a text input has the keyboard (the press before it
// gives it), then types into it and presses return; it types nothing while
// no input has the focus.
TEST(UnattendedOptions, TypeWritesIntoTheInputThePressFocused) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  auto box = engine::ui::EditBox::create({200, 40}, "login/bg1.png");
  box->setName("nameInput");
  box->setAnchorPoint({0, 0});
  box->setPosition({100, 100});
  box->setInputMode(engine::ui::EditBox::InputMode::SingleLine);
  std::vector<std::string> events;
  box->addEventListener(
      [&events](const std::string& event, engine::ui::EditBox* b) { events.push_back(event + ":" + b->getText()); });
  scene->addChild(box);
  client::PressSequence typeFirst({client::typeStep("lost")});
  for (int i = 0; i < 2 * client::kPressAfterFrames; ++i) typeFirst.frame(scene.get());
  EXPECT_TRUE(events.empty()) << "no input had the focus";
  client::PressSequence presses({"nameInput", client::typeStep("中a")});
  for (int i = 0; i < 4 * client::kPressAfterFrames; ++i) presses.frame(scene.get());
  EXPECT_EQ(events, (std::vector<std::string>{"began:", "changed:中a", "return:中a", "ended:中a"}));
  scene->removeAllChildren();
  engine::Director::instance().reset();
}

// Cells of a bar share one button name: "NAME:N" is the Nth shown one in
// tree order, hidden ones not counted; anything but a count after the
// colon stays part of the name.
TEST(UnattendedOptions, TheNthButtonOfAName) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  std::vector<int> pressed;
  for (int i = 1; i <= 4; ++i) {
    auto cell = engine::Node::create();
    auto b = engine::ui::Button::create();
    b->setName("btComp");
    b->setContentSize({40, 40});
    b->setPosition({i * 60.0f, 100});
    b->addClickEventListener([&pressed, i](engine::ui::Widget*) { pressed.push_back(i); });
    cell->addChild(b);
    cell->setVisible(i != 2);
    scene->addChild(cell);
  }
  const struct {
    const char* press;
    std::vector<int> pressed;
  } cases[] = {
      {"btComp", {1}},  {"btComp:1", {1}}, {"btComp:2", {3}}, {"btComp:3", {4}},
      {"btComp:4", {}}, {"btComp:0", {}},  {"btComp:", {}},   {"btComp:2x", {}},
  };
  for (const auto& c : cases) {
    pressed.clear();
    pressFor(*scene, c.press, 2 * client::kPressAfterFrames);
    EXPECT_EQ(pressed, c.pressed) << c.press;
  }
  scene->removeAllChildren();
  engine::Director::instance().reset();
}

// Markers show one by one as their pictures load, nearest first: while the
// matches keep changing the press waits, so it lands on the first of the
// settled set, not on whatever was first when the wait began.
TEST(UnattendedOptions, ThePressWaitsUntilTheMatchesStopChanging) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  std::vector<int> pressed;
  std::vector<engine::ui::Button*> icons;
  for (int i = 1; i <= 5; ++i) {
    auto b = engine::ui::Button::create();
    b->setName("lyIcon");
    b->setContentSize({40, 40});
    b->setPosition({i * 60.0f, 100});
    b->addClickEventListener([&pressed, i](engine::ui::Widget*) { pressed.push_back(i); });
    b->setVisible(i == 5);
    icons.push_back(b.get());
    scene->addChild(b);
  }
  // Icons 4, 3, 2, 1 show at frames 5, 10, 15 and 25: each shortly after the
  // last, the last one later than a press's whole wait after the first.
  const int step = client::kPressAfterFrames / 4;
  client::PressSequence presses({"lyIcon"});
  for (int frame = 0; frame < 6 * client::kPressAfterFrames; ++frame) {
    for (int k = 1; k <= 3; ++k)
      if (frame == k * step) icons[4 - k]->setVisible(true);
    if (frame == 5 * step) icons[0]->setVisible(true);
    presses.frame(scene.get());
  }
  EXPECT_EQ(pressed, (std::vector<int>{1}));
  scene->removeAllChildren();
  engine::Director::instance().reset();
}

// "@NAME:N" taps the Nth shown node so named, whatever its kind, at the
// middle of what it shows: a table's cell view (the table takes the touch)
// and a marker that its map's own handler hits, which the button form
// passes over. It waits as long as a button's press.
TEST(UnattendedOptions, AnyNodeByNameIsTappedThroughWhatTakesItsTouch) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  std::vector<std::string> pressed;

  // A map taking every touch on its right part, with three cities on it,
  // the second hidden; each city shows only a child picture, beside its
  // own point.
  auto map = engine::ui::Layout::create();
  map->setName("map");
  map->setContentSize({600, 600});
  map->setPosition({400, 0});
  map->setTouchEnabled(true);
  std::vector<engine::Node*> cities;
  for (int i = 1; i <= 3; ++i) {
    auto city = engine::Node::create();
    city->setName("city");
    city->setPosition({i * 150.0f, 300});
    auto picture = engine::Node::create();
    picture->setContentSize({60, 60});
    picture->setPosition({10, 10});  // off the city's own point: tapped at what it shows
    city->addChild(picture);
    city->setVisible(i != 2);
    cities.push_back(city.get());
    map->addChild(city);
  }
  map->addTouchEventListener([&](engine::ui::Widget* w, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended) return;
    for (std::size_t i = 0; i < cities.size(); ++i)
      if (cities[i]->isVisible() && cities[i]->getCascadeBoundingBox().contains(w->getTouchEndPosition()))
        pressed.push_back("city " + std::to_string(i + 1));
  });
  scene->addChild(map);

  // A table of five rows, three in sight, each cell holding a plain view.
  engine::ui::TableViewDataSource source;
  source.numberOfCellsInTableView = [](engine::ui::TableView&) { return std::size_t{5}; };
  source.cellSizeForTable = [](engine::ui::TableView&, std::size_t) { return engine::Size(300, 100); };
  source.tableCellAtIndex = [](engine::ui::TableView&, std::size_t) {
    auto cell = engine::ui::TableViewCell::create();
    auto view = engine::Node::create();
    view->setName("cellView");
    view->setContentSize({300, 100});
    cell->addChild(view);
    return cell;
  };
  auto table = engine::ui::TableView::create(source, {300, 300});
  engine::ui::TableViewDelegate d;
  d.tableCellTouched = [&](engine::ui::TableView&, engine::ui::TableViewCell& c) {
    pressed.push_back("row " + std::to_string(c.getIdx()));
  };
  table->setDelegate(d);
  table->reloadData();
  table->setPosition({50, 100});
  scene->addChild(table);

  const PressCase cases[] = {
      {"@cellView", {"row 0"}},
      {"@cellView:3", {"row 2"}},
      {"@cellView:4", {}},
      {"cellView:2", {}},
      {"@city:2", {"city 3"}},
      {"@city:3", {}},
      {"city", {}},
  };
  for (const auto& c : cases) {
    pressed.clear();
    client::PressSequence presses({c.press});
    for (int i = 1; i < client::kPressAfterFrames; ++i) presses.frame(scene.get());
    EXPECT_TRUE(pressed.empty()) << c.press << ": tapped before it had settled";
    for (int i = 0; i < client::kPressAfterFrames; ++i) presses.frame(scene.get());
    EXPECT_EQ(pressed, c.pressed) << c.press;
  }
  scene->removeAllChildren();
  engine::Director::instance().reset();
}

// "NAME[TEXT]" taps the match nearest to a shown text beginning with TEXT:
// a city marker by its name plate, drawn on a text layer of the map's own.
// A heading far off holding a city's name does not move the press; a
// hidden plate names nothing.
TEST(UnattendedOptions, AMatchIsTakenByTheTextNearestIt) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  std::vector<std::string> pressed;
  auto heading = engine::ui::Text::create("东关", "", 20);
  heading->setPosition({1000, 600});
  scene->addChild(heading);
  auto markers = engine::Node::create();
  auto plates = engine::Node::create();
  scene->addChild(markers);
  scene->addChild(plates);
  const char* names[] = {"东关", "失落之城", "中原"};
  for (int i = 0; i < 3; ++i) {
    const engine::Vec2 at{100.0f + i * 150, 200};
    auto icon = engine::ui::Button::create();
    icon->setName("lyIcon");
    icon->setContentSize({60, 60});
    icon->setPosition(at);
    icon->addClickEventListener(
        [&pressed, name = std::string(names[i])](engine::ui::Widget*) { pressed.push_back(name); });
    markers->addChild(icon);
    auto plate = engine::ui::Text::create(std::string(names[i]) + " Lv.2", "", 20);
    plate->setPosition({at.x, at.y - 50});
    plate->setVisible(i != 2);
    plates->addChild(plate);
  }
  const PressCase cases[] = {
      {"lyIcon[失落之城]", {"失落之城"}},
      {"@lyIcon[失落之城]", {"失落之城"}},
      {"lyIcon[东关]", {"东关"}},
      {"lyIcon[中原]", {}},
      {"lyIcon[Lv.2]", {}},
      {"lyIcon[西凉]", {}},
      {"lyIcon[]", {}},
  };
  for (const auto& c : cases) {
    pressed.clear();
    pressFor(*scene, c.press, 2 * client::kPressAfterFrames);
    EXPECT_EQ(pressed, c.pressed) << c.press;
  }
  scene->removeAllChildren();
  engine::Director::instance().reset();
}

// A map marker holding its record, as the war map's do; a marker put
// back in its pool holds none.
struct Marker : app::ViewBase {
  Marker(app::MyApp& a, core::Value record) : ViewBase(a, "campaignmap.uiwarcity", {}), cityConfig(record) {}
  core::Value member(std::string_view name) override {
    return name == "cityConfig" ? cityConfig : ViewBase::member(name);
  }
  core::Value cityConfig;
};

// "NAME#ID" taps the match inside the marker of record ID (its picture
// name plate matches no text); a match outside any marker, or in a pooled
// one, is no marker's.
TEST(UnattendedOptions, AMarkersPartIsTakenByItsRecord) {
  testsupport::resetAppSingletons();
  engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
  {
    core::Ref<app::MyApp> game = app::MyApp::create();
    auto scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
    std::vector<std::string> pressed;
    auto icon = [&pressed](engine::Node& parent, float x, const std::string& name) {
      auto b = engine::ui::Button::create();
      b->setName("lyIcon");
      b->setContentSize({60, 60});
      b->setPosition({x, 100});
      b->addClickEventListener([&pressed, name](engine::ui::Widget*) { pressed.push_back(name); });
      parent.addChild(b);
    };
    icon(*scene, 60, "loose");
    const std::pair<double, const char*> records[] = {{101, "101"}, {400, "400"}, {0, "pooled"}};
    for (std::size_t i = 0; i < 3; ++i) {
      core::Value record;
      if (records[i].first > 0) {
        record = core::Value(core::Table::make());
        record.asTable().set("tmplid", core::Value(records[i].first));
      }
      core::Ref<Marker> marker(new Marker(*game, record));
      // Below a part of its own, as a layout holds its parts.
      auto holder = engine::Node::create();
      marker->addChild(holder);
      icon(*holder, 200.0f + 150 * i, records[i].second);
      scene->addChild(marker);
    }
    const PressCase cases[] = {
        {"lyIcon#400", {"400"}}, {"@lyIcon#101", {"101"}}, {"lyIcon#401", {}},    {"lyIcon#0", {}},
        {"lyIcon#4x", {}},       {"lyIcon#", {}},          {"lyIcon", {"loose"}},
    };
    for (const auto& c : cases) {
      pressed.clear();
      pressFor(*scene, c.press, 2 * client::kPressAfterFrames);
      EXPECT_EQ(pressed, c.pressed) << c.press;
    }
    scene->removeAllChildren();
  }
  testsupport::resetAppSingletons();
}

TEST(UnattendedOptions, TheDragsTravel) {
  const struct {
    const char* text;
    std::optional<engine::Vec2> travel;
  } cases[] = {
      {"300,-200", engine::Vec2(300, -200)},
      {"-1096,600", engine::Vec2(-1096, 600)},
      {"0,5", engine::Vec2(0, 5)},
      {"0,0", std::nullopt},
      {"1097,0", std::nullopt},
      {"0,-601", std::nullopt},
      {"300", std::nullopt},
      {"300,", std::nullopt},
      {",5", std::nullopt},
      {"-,5", std::nullopt},
      {"1.5,2", std::nullopt},
      {" 3,2", std::nullopt},
      {"+3,2", std::nullopt},
      {"3,2,1", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(client::parseDrag(c.text), c.travel) << c.text;
}

// The finger goes down where no shown widget would swallow it: the path
// centred on the screen (1136 x 640), else the nearest grid point; a
// widget that lets the touch through, is off, hidden or clipped away does
// not count; no path at all under a full-screen catcher or for a travel
// longer than the screen.
TEST(UnattendedOptions, TheDragStartsWhereTheMapTakesTheTouch) {
  enum class Cover { None, Button, PassingButton, OffButton, HiddenButton, Catcher, ClippedCatcher };
  const struct {
    Cover cover;
    engine::Vec2 travel;
    std::optional<engine::Vec2> start;
  } cases[] = {
      {Cover::None, {300, -200}, engine::Vec2(418, 420)},
      {Cover::Button, {300, -200}, engine::Vec2(418, 380)},
      {Cover::PassingButton, {300, -200}, engine::Vec2(418, 420)},
      {Cover::OffButton, {300, -200}, engine::Vec2(418, 420)},
      {Cover::HiddenButton, {300, -200}, engine::Vec2(418, 420)},
      {Cover::Catcher, {300, -200}, std::nullopt},
      {Cover::ClippedCatcher, {300, -200}, engine::Vec2(418, 420)},
      {Cover::None, {1096, 0}, engine::Vec2(20, 320)},
      {Cover::None, {1200, 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
    // A 60 x 60 button on the centred start, or a catcher over the screen.
    auto button = engine::ui::Button::create();
    button->setContentSize({60, 60});
    button->setPosition({418, 420});
    auto catcher = engine::ui::Layout::create();
    catcher->setContentSize({1136, 640});
    catcher->setTouchEnabled(true);
    auto clip = engine::ui::Layout::create();
    clip->setContentSize({100, 100});
    clip->setClippingEnabled(true);
    switch (c.cover) {
      case Cover::None: break;
      case Cover::Button: scene->addChild(button); break;
      case Cover::PassingButton:
        button->setSwallowTouches(false);
        scene->addChild(button);
        break;
      case Cover::OffButton:
        button->setEnabled(false);
        scene->addChild(button);
        break;
      case Cover::HiddenButton: {
        auto parent = engine::Node::create();
        parent->setVisible(false);
        parent->addChild(button);
        scene->addChild(parent);
        break;
      }
      case Cover::Catcher: scene->addChild(catcher); break;
      case Cover::ClippedCatcher:
        clip->addChild(catcher);
        scene->addChild(clip);
        break;
    }
    EXPECT_EQ(client::dragStart(*scene, c.travel), c.start)
        << static_cast<int>(c.cover) << " " << c.travel.x << "," << c.travel.y;
    engine::Director::instance().reset();
  }
}

// A drag takes its turn among the presses and waits until a map the player
// drags shows; then its finger goes down beside the button on the screen's
// middle, which it leaves untapped, and the map's own one-finger pan moves
// the map by the travel, with nothing gliding on after the lift.
TEST(UnattendedOptions, TheDragMovesTheMapByItsTravelInItsTurn) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  auto map = engine::Node::create();
  map->setContentSize({3000, 2000});
  map->setPosition({-1000, -600});
  map->setVisible(false);
  scene->addChild(map);
  app::ViewUtil::SetScaledView(map.get(), {3000, 2000});
  std::vector<std::string> pressed;
  auto tapped = [&](const std::string& name) {
    const engine::Vec2 at = map->getPosition();
    pressed.push_back(name + " at " + std::to_string(static_cast<int>(at.x)) + "," +
                      std::to_string(static_cast<int>(at.y)));
  };
  // btnA on the drag's centred start, btnB out of its way.
  const std::pair<const char*, engine::Vec2> buttons[] = {{"btnA", {418, 420}}, {"btnB", {100, 100}}};
  for (const auto& [name, at] : buttons) {
    auto b = engine::ui::Button::create();
    b->setName(name);
    b->setContentSize({200, 200});
    b->setPosition(at);
    b->addClickEventListener([&tapped, n = std::string(name)](engine::ui::Widget*) { tapped(n); });
    scene->addChild(b);
  }
  client::PressSequence steps({"btnA", client::dragStep("300,-200"), "btnB"});
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      steps.frame(scene.get());
      engine::Director::instance().step(1.0f / 60);
    }
  };
  run(4 * client::kPressAfterFrames);
  EXPECT_EQ(pressed, (std::vector<std::string>{"btnA at -1000,-600"})) << "the drag went on with no map shown";
  EXPECT_EQ(map->getPosition(), engine::Vec2(-1000, -600));
  map->setVisible(true);
  run(2 * client::kPressAfterFrames + client::kDragMoveFrames + client::kDragHoldFrames + 30);
  EXPECT_EQ(pressed, (std::vector<std::string>{"btnA at -1000,-600", "btnB at -700,-800"}));
  EXPECT_EQ(map->getPosition(), engine::Vec2(-700, -800));
  scene->removeAllChildren();
  engine::Director::instance().reset();
}

TEST(UnattendedOptions, TheScrollsNames) {
  using To = client::ListScrollStep::To;
  const struct {
    const char* text;
    bool ok;
    const char* name;
    int index;
    To to;
    const char* written;  // as text() gives it back
  } cases[] = {
      {"lvList", true, "lvList", 1, To::End, "lvList"},
      {"lvList:2", true, "lvList", 2, To::End, "lvList:2"},
      {"lvList:1", true, "lvList", 1, To::End, "lvList"},
      {"#lvList,start", true, "#lvList", 1, To::Start, "#lvList,start"},
      {"lvList:3,back", true, "lvList", 3, To::Back, "lvList:3,back"},
      {"a:b", true, "a:b", 1, To::End, "a:b"},
      {"lv:0", false, "", 0, To::End, ""},
      {"lv:1001", false, "", 0, To::End, ""},
      {"lv,up", false, "", 0, To::End, ""},
      {"lv,", false, "", 0, To::End, ""},
      {",back", false, "", 0, To::End, ""},
      {":2", false, "", 0, To::End, ""},
      {"", false, "", 0, To::End, ""},
  };
  for (const auto& c : cases) {
    const std::optional<client::ListScrollStep> step = client::parseScroll(c.text);
    ASSERT_EQ(step.has_value(), c.ok) << c.text;
    if (!step) continue;
    EXPECT_EQ(step->name, c.name) << c.text;
    EXPECT_EQ(step->index, c.index) << c.text;
    EXPECT_EQ(step->to, c.to) << c.text;
    EXPECT_EQ(step->text(), c.written) << c.text;
  }
}

// A --scroll waits as a press does, then jumps the list of that name (a
// list without one by its holder's; hidden ones not counted) to its end:
// a vertical one to its bottom, one across to its right end; ",start" to
// its top, ",back" to where its last scroll began.
TEST(UnattendedOptions, AScrollJumpsTheNamedListInItsTurn) {
  auto scene = engine::Node::create();
  engine::Director::instance().runWithScene(scene);
  auto list = [&](engine::Node& parent, const char* name, engine::ui::ScrollView::Direction d, engine::Size inner,
                  bool shown) {
    auto l = engine::ui::ScrollView::create();
    l->setName(name);
    l->setDirection(d);
    l->setContentSize({200, 200});
    l->setInnerContainerSize(inner);
    l->setVisible(shown);
    parent.addChild(l);
    l->jumpToTop();
    l->jumpToLeft();
    return l;
  };
  using D = engine::ui::ScrollView::Direction;
  list(*scene, "lvA", D::Vertical, {200, 600}, false);
  auto down = list(*scene, "lvA", D::Vertical, {200, 600}, true);
  auto panel = engine::ui::Layout::create();
  panel->setName("panelB");
  scene->addChild(panel);
  auto across = list(*panel, "", D::Horizontal, {500, 200}, true);
  const std::vector<client::ShownList> shown = client::shownLists(*scene);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].press, "lvA");
  EXPECT_EQ(shown[0].list, down.get());
  EXPECT_EQ(shown[1].press, "panelB");
  EXPECT_EQ(shown[1].list, across.get());
  ASSERT_EQ(down->getInnerContainerPosition(), engine::Vec2(0, -400)) << "the list starts at its top";
  ASSERT_EQ(across->getInnerContainerPosition(), engine::Vec2(0, 0)) << "the list starts at its left end";

  client::PressSequence steps({client::scrollStep("lvA"), client::scrollStep("panelB"), client::scrollStep("lvA,start"),
                               client::scrollStep("panelB,back"), client::scrollStep("panelB,back")});
  std::vector<std::pair<engine::Vec2, engine::Vec2>> seen;
  for (int i = 0; i < 6 * client::kPressAfterFrames; ++i) {
    steps.frame(scene.get());
    const std::pair<engine::Vec2, engine::Vec2> now{down->getInnerContainerPosition(),
                                                    across->getInnerContainerPosition()};
    if (seen.empty() || seen.back() != now) seen.push_back(now);
    if (i == client::kPressAfterFrames - 2) {
      EXPECT_EQ(seen.size(), 1u) << "the scroll did not wait";
    }
  }
  const std::vector<std::pair<engine::Vec2, engine::Vec2>> want{
      {{0, -400}, {0, 0}}, {{0, 0}, {0, 0}}, {{0, 0}, {-300, 0}}, {{0, -400}, {-300, 0}}, {{0, -400}, {0, 0}}};
  EXPECT_EQ(seen, want) << "a second ,back has nothing to go back to";
  scene->removeAllChildren();
  engine::Director::instance().reset();
}

// A --fingers touch waits as a press does, then puts its fingers down at
// once on a row through the screen's middle, holds them and lifts them all:
// the overlay's switch, fed what the dispatcher reports, turns on the third
// touch of exactly four fingers in a row, and on no other.
TEST(UnattendedOptions, FingersTouchTheScreenAtOnceInTheirTurn) {
  const struct {
    std::vector<int> touches;
    int toggles;
  } cases[] = {
      {{4, 4, 4}, 1}, {{4, 4}, 0}, {{3, 3, 3}, 0}, {{4, 5, 4, 4}, 0}, {{4, 4, 4, 4, 4, 4}, 2}, {{1}, 0},
  };
  for (const auto& c : cases) {
    auto scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    appdebug::FourFingerSwitch gesture;
    int toggles = 0, frame = 0;
    std::vector<int> peaks;           // fingers down at once, each touch
    std::vector<int> heldFor;         // frames from the first down to the last lift
    std::vector<engine::Vec2> first;  // where the first touch's fingers went down
    int down = 0, downAt = 0;
    auto listener = engine::TouchListener::create();
    listener->onBegan = [&](const engine::Touch& t) {
      if (down++ == 0) downAt = frame, peaks.push_back(0);
      peaks.back() = std::max(peaks.back(), down);
      if (peaks.size() == 1) first.push_back(t.location);
      toggles += gesture.down(t.id);
      return true;
    };
    listener->onEnded = [&](const engine::Touch& t) {
      if (--down == 0) heldFor.push_back(frame - downAt);
      toggles += gesture.ended(t.id);
    };
    engine::Director::instance().eventDispatcher().addListener(listener, -1);
    std::vector<std::string> steps;
    for (int n : c.touches) steps.push_back(client::fingersStep(std::to_string(n)));
    client::PressSequence presses(steps);
    for (; frame < client::kPressAfterFrames - 1; ++frame) presses.frame(scene.get());
    EXPECT_TRUE(peaks.empty()) << "down before the scene had settled";
    for (; frame < static_cast<int>(c.touches.size()) * (client::kPressAfterFrames + client::kFingersHoldFrames);
         ++frame)
      presses.frame(scene.get());
    EXPECT_EQ(peaks, c.touches);
    EXPECT_EQ(heldFor, std::vector<int>(c.touches.size(), client::kFingersHoldFrames));
    EXPECT_EQ(down, 0) << "a finger stayed down";
    EXPECT_EQ(toggles, c.toggles) << c.touches.size() << " touches";
    std::vector<engine::Vec2> row;
    for (int i = 0; i < c.touches[0]; ++i)
      row.push_back({screen.width / 2 + (i - (c.touches[0] - 1) / 2.0f) * client::kFingerSpacing, screen.height / 2});
    EXPECT_EQ(first, row);
    engine::Director::instance().eventDispatcher().removeListener(listener.get());
    engine::Director::instance().reset();
  }
}

}  // namespace
