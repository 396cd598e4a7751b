// The screen check on small hand-made trees: for each rule the faults the
// shipped game showed, each beside a clean tree of the same shape.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/client/screencheck.hpp"
#include "app/controls/component/richtext.hpp"
#include "engine/assets/placeholder.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "engine/node_marks.hpp"
#include "engine/render/image.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/render/texture.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/list_view.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::ListView;
using engine::ui::Text;
using engine::ui::Widget;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// Gives each test an empty root, a search path of its own with three generated pictures, and
// helpers that build small trees. The helpers anchor a node at its lower left corner, so its place
// on the screen is the sum of its own position and those of its parents; the rectangles in the
// expected findings are worked out that way.
class ScreenCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    dir_ = testsupport::tempDir();
    // The png helper joins folder and name by plain concatenation, so the folder has to end in a
    // slash.
    if (dir_.back() != '/') dir_ += '/';
    // The search paths belong to a singleton and outlive the test, so they are kept here and put
    // back in TearDown.
    saved_ = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({dir_});
    // Emptied after the search path changes, so that a picture cached from another folder does not
    // answer for the same name in this one.
    resetCaches();
    // Generated art is a file like any other: shipped art.
    png("ui/btn.png", 100, 40);
    png("ui/slot.png", 100, 100);
    png("ui/dot.png", 16, 16);
    root = Node::create();
    // Findings name a node by the names from the root down, which is why the expected paths start
    // with "city/".
    root->setName("city");
  }
  void TearDown() override {
    // The tree is let go before the caches its pictures came from are emptied.
    root = nullptr;
    resetCaches();
    engine::FileUtils::instance().setSearchPaths(saved_);
    engine::Director::instance().reset();
  }
  static void resetCaches() {
    engine::assets::TextureCache::instance().removeAll();
    engine::assets::SpriteFrameCache::instance().removeAll();
    engine::skeleton::SkeletonDataCache::instance().removeAll();
    engine::assets::resetPlaceholderWarnings();
    // The placeholder tests need a missing file to be drawn as a box, so this is switched on
    // rather than left as an earlier test set it.
    engine::assets::setPlaceholderArt(true);
  }
  // Writes an opaque one-colour picture into the test's folder. The name must have a folder part,
  // because it is cut at its last slash to make the directory.
  void png(const std::string& name, int w, int h) {
    const std::string folder = dir_ + name.substr(0, name.rfind('/'));
    std::filesystem::create_directories(folder);
    // ASSERT returns from the function it stands in, so a failed save ends this helper and not its
    // caller.
    ASSERT_EQ(engine::render::savePng(dir_ + name, engine::render::Image::filled(w, h, {200, 120, 40, 255})), "");
  }

  // Returns a borrowed pointer: the parent holds the node, so the pointer is good while the child
  // stays in the tree. Tests that clear the root in a loop have to build and fetch their nodes
  // again in each pass.
  template <class T>
  static T* put(Node& parent, core::Ref<T> n, const std::string& name, Vec2 at) {
    n->setName(name);
    n->setAnchorPoint({0, 0});
    n->setPosition(at);
    parent.addChild(core::Ref<Node>(n.get()));
    return n.get();
  }
  static Node* group(Node& parent, const std::string& name, Vec2 at = {}) {
    return put(parent, Node::create(), name, at);
  }
  static Button* button(Node& parent, const std::string& name, Vec2 at, Size size, const std::string& title = "") {
    auto b = Button::create("ui/btn.png");
    // Turns off sizing by the picture, so the button keeps the size the test asks for and not the
    // 100 x 40 of btn.png.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(size);
    if (!title.empty()) b->setTitleText(title);
    return put(parent, b, name, at);
  }
  static engine::ui::Layout* panel(Node& parent, const std::string& name, Vec2 at, Size size) {
    auto p = engine::ui::Layout::create();
    p->setContentSize(size);
    return put(parent, p, name, at);
  }
  static ImageView* image(Node& parent, const std::string& name, const std::string& file, Vec2 at, Size size) {
    auto i = ImageView::create(file);
    i->ignoreContentAdaptWithSize(false);
    i->setContentSize(size);
    return put(parent, i, name, at);
  }
  // The size of a text comes from its font, so tests match the start of a text's finding and leave
  // its width and height out.
  static Text* text(Node& parent, const std::string& name, const std::string& s, Vec2 at) {
    return put(parent, Text::create(s, "", 20), name, at);
  }
  // The screen starts at (0,0) and the root is not moved, so positions under the root are screen
  // positions.
  std::vector<std::string> check() { return client::checkScreen(*root, engine::Rect(0, 0, 1136, 640)); }

  core::Ref<Node> root;

 private:
  std::string dir_;
  std::vector<std::string> saved_;
};

// --- taps -------------------------------------------------------------------

// The mail list: 765 wide, its rows laid out 1000 wide.
ListView* mailList(Node& parent) {
  auto list = ListView::create();
  list->setContentSize({765, 400});
  // Starts a row at the list's left edge, so a button has the same x on the screen as in its row,
  // however wide the row is.
  list->setGravity(ListView::Gravity::Left);
  list->setName("lvMail");
  list->setAnchorPoint({0, 0});
  parent.addChild(core::Ref<Node>(list.get()));
  return list.get();
}

TEST_F(ScreenCheckTest, AButtonOfARowWiderThanItsListIsClippedByTheList) {
  struct Case {
    float rowWidth, buttonX;
    std::vector<std::string> findings;
  };
  // One row of 100 in a list 400 high sits at y 300, which puts the button at 340. At x 820 it
  // begins beyond the list's right edge at 765 and is reported; at 600 it ends at 700, inside.
  const Case cases[] = {
      {1000, 820, {"clipped tap: city/uimail/lvMail/cell/btDetail (820,340 100x40) outside lvMail (0,0 765x400)"}},
      {765, 600, {}},
  };
  for (const Case& c : cases) {
    root->removeAllChildren();
    ListView* list = mailList(*group(*root, "uimail"));
    auto row = engine::ui::Layout::create();
    row->setName("cell");
    row->setContentSize({c.rowWidth, 100});
    button(*row, "btDetail", {c.buttonX, 40}, {100, 40});
    list->pushBackCustomItem(row);
    // Places the rows now, since no frame is run here that could do it before the check.
    list->doLayout();
    EXPECT_EQ(check(), c.findings) << "rows " << c.rowWidth << " wide";
  }
}

// The list scrolls along its height, so a button past its lower edge can still be brought into
// view. A cut across the scroll direction, as in the test above, cannot be scrolled away and stays
// a finding.
TEST_F(ScreenCheckTest, RowsBeyondAListsEdgeAlongItsScrollAreScrolledAwayNotCut) {
  ListView* list = mailList(*group(*root, "uimail"));
  // Six rows of 100 in a view 400 high: the fifth is half in sight, the
  // sixth out of it.
  for (int i = 0; i < 6; ++i) {
    auto row = engine::ui::Layout::create();
    row->setName("cell");
    row->setContentSize({765, i == 4 ? 150.f : 100.f});
    button(*row, "btDetail", {600, 5}, {100, 90});
    list->pushBackCustomItem(row);
  }
  list->doLayout();
  EXPECT_THAT(check(), IsEmpty());
}

// The builders make the same opening in three ways: a panel's clipping switch, a clipping
// rectangle and a stencil picture. One expected finding serves for them, so the check has to treat
// them alike.
TEST_F(ScreenCheckTest, APanelOrClippingNodeCutsAButtonPartlyOutsideIt) {
  // Each clip 300 x 200 at (100, 100).
  const std::vector<std::function<Node*(Node&)>> clips = {
      [](Node& parent) {
        engine::ui::Layout* box = panel(parent, "clipBox", {100, 100}, {300, 200});
        box->setClippingEnabled(true);
        return box;
      },
      [](Node& parent) {
        return put(parent, engine::render::ClippingRectNode::create({0, 0, 300, 200}), "clipBox", {100, 100});
      },
      [](Node& parent) {
        auto stencil = engine::render::SpriteNode::create(
            engine::render::Texture::deferred(engine::render::Image::filled(300, 200, {255, 255, 255, 255})).texture);
        // Moves the stencil's corner to the clip's origin, so its opening runs from (0,0) to
        // (300,200) like the other two.
        stencil->setAnchorPoint({0, 0});
        return put(parent, engine::render::ClippingNode::create(stencil), "clipBox", {100, 100});
      },
  };
  for (std::size_t i = 0; i < clips.size(); ++i) {
    // The clip spans x 100 to 400. At 250 inside it the button runs from 350 to 450 and is cut; at
    // 150 it runs from 250 to 350 and fits.
    for (const float x : {250.f, 150.f}) {
      root->removeAllChildren();
      button(*clips[i](*root), "btUse", {x, 10}, {100, 40});
      if (x == 250)
        EXPECT_THAT(check(),
                    ElementsAre("clipped tap: city/clipBox/btUse (350,110 100x40) outside clipBox (100,100 300x200)"))
            << "clip " << i;
      else
        EXPECT_THAT(check(), IsEmpty()) << "clip " << i;
    }
  }
}

TEST_F(ScreenCheckTest, AButtonOverTheScreensEdgeIsOffScreen) {
  // Runs from x 1100 to 1200, across the screen's right edge at 1136.
  button(*root, "btFar", {1100, 600}, {100, 40});
  // Out of the rule: a catcher of taps over the whole screen, a hidden
  // button, a disabled one and one that takes no taps.
  auto catcher = panel(*root, "pnlMask", {-100, -100}, {1400, 900});
  // The mask reaches from -100 to 1300 across and from -100 to 800 up, more than the whole screen.
  // It has to take taps here, or it would be left out for that reason and not for its size.
  catcher->setTouchEnabled(true);
  // This button and the next two hang over the same edge as btFar, so it is their state alone that
  // keeps them out of the findings.
  button(*root, "btHidden", {1100, 0}, {100, 40})->setVisible(false);
  button(*root, "btOff", {1100, 100}, {100, 40})->setEnabled(false);
  button(*root, "btDead", {1100, 200}, {100, 40})->setTouchEnabled(false);
  // Ends at x 1100, wholly on the screen: the plain button that must not be reported.
  button(*root, "btNear", {1000, 500}, {100, 40});
  EXPECT_THAT(check(), ElementsAre("off-screen tap: city/btFar (1100,600 100x40) outside the screen (0,0 1136x640)"));
}

// The town pans under the player's drag: its buildings' plates beyond the
// screen's edge are panned away, not cut, and a plate half in sight is
// tapped by its part in sight. Unmarked, the same town's plates are off
// screen.
TEST_F(ScreenCheckTest, ATownPannedByDragHoldsTapsBeyondTheScreen) {
  for (bool panned : {false, true}) {
    SCOPED_TRACE(panned);
    root->removeAllChildren();
    // The town is shifted by -200, so iconBg lands at 1100 to 1184, over the right edge, iconHalf
    // at -50 to 34, over the left one, and iconIn at 400 to 484, in sight in both passes.
    Node* town = group(*root, "nodeUi", {-200, 0});
    engine::setPannedByDrag(*town, panned);
    button(*town, "iconBg", {1300, 300}, {84, 74});
    button(*town, "iconHalf", {150, 300}, {84, 74});
    button(*town, "iconIn", {600, 300}, {84, 74});
    if (panned)
      EXPECT_THAT(check(), IsEmpty());
    else
      EXPECT_THAT(
          check(),
          ElementsAre("off-screen tap: city/nodeUi/iconBg (1100,300 84x74) outside the screen (0,0 1136x640)",
                      "off-screen tap: city/nodeUi/iconHalf (-50,300 84x74) outside the screen (0,0 1136x640)"));
  }
}

// --- texts ------------------------------------------------------------------

TEST_F(ScreenCheckTest, AButtonDrawnOverARewardSlotsTextCoversIt) {
  // The slots start at x 100, 250, 400 and 550, so the last count is at (610,205). A button at 540
  // reaches to 660 and lies on it; one at 720 begins after the last slot has ended at 650.
  for (const float buttonX : {540.f, 720.f}) {
    root->removeAllChildren();
    Node* view = group(*root, "uireward");
    for (int i = 0; i < 4; ++i) {
      ImageView* slot = image(*view, "slot" + std::to_string(i + 1), "ui/slot.png", {100.f + 150 * i, 200}, {100, 100});
      text(*slot, "lbCount", "x10", {60, 5});
    }
    // Added after the slots and so drawn over them; added before them it would be no cover.
    button(*view, "btGet", {buttonX, 190}, {120, 40}, "领 奖");
    const std::vector<std::string> found = check();
    if (buttonX == 540) {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_THAT(found[0], StartsWith("covered text: city/uireward/slot4/lbCount (610,205 "));
      EXPECT_THAT(found[0], HasSubstr(" \"x10\" under city/uireward/btGet (540,190 120x40)"));
    } else {
      EXPECT_THAT(found, IsEmpty());
    }
  }
}

TEST_F(ScreenCheckTest, ATabsDotOverItsCaptionCoversItUnlessMarkedAsMeantToOverlap) {
  // The shipped tab's 12 x 12 dot: beside the tab and drawn after it, or
  // inside it, where the kit draws the caption over it but the dot is still
  // on it; in the tab's corner it is where a dot belongs.
  enum Where { After, OnCaption, InCorner };
  for (const Where where : {After, OnCaption, InCorner}) {
    for (const bool marked : {false, true}) {
      root->removeAllChildren();
      Node* tabs = group(*root, "tabs");
      Button* tab = button(*tabs, "btTab", {100, 500}, {100, 40}, "邮件");
      // Both covering places hit the middle of the tab, (150,520), where the caption is: the dot
      // beside the tab spans 142 to 154 across and 512 to 524 up, the one inside it 142 to 154 and
      // 514 to 526. The corner dot starts at x 186, clear of the caption.
      ImageView* dot = where == After ? image(*tabs, "imgDot", "ui/dot.png", {142, 512}, {12, 12})
                                      : image(*tab, "imgDot", "ui/dot.png",
                                              where == OnCaption ? Vec2(42, 14) : Vec2(86, 26), {12, 12});
      // The mark goes on the node that covers, not on the text under it.
      engine::setMeantToOverlap(*dot, marked);
      const std::vector<std::string> found = check();
      if (marked || where == InCorner) {
        EXPECT_THAT(found, IsEmpty()) << where;
        continue;
      }
      ASSERT_EQ(found.size(), 1u) << where;
      // A caption is reported under its button's path. The path of the dot then tells the two
      // trees apart: it runs through btTab when the dot is the button's child.
      EXPECT_THAT(found[0], StartsWith("covered text: city/tabs/btTab ("));
      EXPECT_THAT(found[0], HasSubstr(std::string(" \"邮件\" under city/tabs/") + (where == OnCaption ? "btTab/" : "") +
                                      "imgDot (142," + (where == OnCaption ? "514" : "512") + " 12x12)"));
    }
  }
}

TEST_F(ScreenCheckTest, ALayoutMarksADotAsMeantToOverlapWithItsOverlapKey) {
  // The mark is pasted in behind the dot's last property, so it has to bring its own leading
  // comma. An empty mark gives a layout without the key.
  const auto layoutWith = [](const std::string& mark) {
    return R"({"version": 1, "size": [1136, 640], "root": {"type": "Layer", "name": "uitab", "children": [
      {"type": "Button", "name": "btTab", "position": [150, 520], "normal": "ui/btn.png", "title": "邮件"},
      {"type": "ImageView", "name": "imgDot", "position": [150, 520], "image": "ui/dot.png")" +
           mark + R"(}]}})";
  };
  for (const std::string mark : {"", R"(, "overlap": true)", R"(, "overlap": false)"}) {
    root->removeAllChildren();
    auto loaded = engine::layout::Layout::loadFromText(layoutWith(mark), "tab.json");
    ASSERT_TRUE(loaded) << loaded.errorText();
    root->addChild(loaded->root);
    // A missing key and a false one have to act alike: the dot still counts as a cover and gives
    // one finding.
    EXPECT_EQ(check().size(), mark.find("true") != std::string::npos ? 0u : 1u) << mark;
  }
  // The key takes only true or false.
  EXPECT_FALSE(engine::layout::Layout::loadFromText(layoutWith(R"(, "overlap": 1)"), "tab.json"));
}

TEST_F(ScreenCheckTest, ASpeechBubbleDrawnOverAnothersTextCoversIt) {
  // At 130 the second bubble spans 130 to 210 and lies on the first one's text, which starts at
  // (120,130). At 300 it is clear of the first bubble, which ends at 180. The second bubble's own
  // text is drawn after it and adds no finding.
  for (const float secondY : {130.f, 300.f}) {
    root->removeAllChildren();
    ImageView* first = image(*root, "bubble1", "ui/slot.png", {100, 100}, {300, 80});
    text(*first, "lbSay", "敌军正在靠近城门！", {20, 30});
    ImageView* second = image(*root, "bubble2", "ui/slot.png", {150, secondY}, {300, 80});
    text(*second, "lbSay", "守住这里！", {20, 30});
    const std::vector<std::string> found = check();
    if (secondY == 130) {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_THAT(found[0], StartsWith("covered text: city/bubble1/lbSay (120,130 "));
      EXPECT_THAT(found[0], HasSubstr(" under city/bubble2 (150,130 300x80)"));
    } else {
      EXPECT_THAT(found, IsEmpty());
    }
  }
}

TEST_F(ScreenCheckTest, ABannerOverAPopupsTextsCoversThemButThePopupsDimLayerHidesTheSceneBelow) {
  // The title stands at 120 + 360 = 480. A banner at 470 spans 470 to 550 and crosses it; one at
  // 560 stays above the frame, which ends at 520.
  for (const float bannerY : {470.f, 560.f}) {
    root->removeAllChildren();
    text(*root, "lbCityName", "洛阳", {500, 300});
    Node* popup = group(*root, "uipopup");
    engine::ui::Layout* dim = panel(*popup, "pnlDim", {0, 0}, {1136, 640});
    // The half-clear black layer fills the screen over lbCityName. That text counts as put away
    // behind the popup and not as covered, so it appears in neither case's findings.
    dim->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    dim->setBackGroundColor({0, 0, 0});
    dim->setBackGroundColorOpacity(150);
    ImageView* frame = image(*popup, "imgFrame", "ui/slot.png", {268, 120}, {600, 400});
    text(*frame, "lbTitle", "城池信息", {250, 360});
    // A child of the root added after the popup, so it is drawn over the popup and its dim layer
    // alike.
    image(*root, "imgBanner", "ui/slot.png", {0, bannerY}, {1136, 80});
    const std::vector<std::string> found = check();
    if (bannerY == 470) {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_THAT(found[0], StartsWith("covered text: city/uipopup/imgFrame/lbTitle (518,480 "));
      EXPECT_THAT(found[0], HasSubstr(" \"城池信息\" under city/imgBanner (0,470 1136x80)"));
    } else {
      EXPECT_THAT(found, IsEmpty());
    }
  }
}

TEST_F(ScreenCheckTest, AnAlertsButtonAcrossALongMessageCoversItButNotTheEmptyPartOfItsArea) {
  std::string longMessage;
  for (int i = 0; i < 40; ++i) longMessage += "很长的提示消息。";
  for (const std::string& message : {longMessage, std::string("确定要退出吗？")}) {
    root->removeAllChildren();
    Node* alert = group(*root, "uialert");
    Text* lb = text(*alert, "lbMessage", message, {318, 200});
    // Both messages get the same area, and the button at (518,210) lies inside it each time. The
    // cases differ in where letters are drawn, so a check that went by the area would report the
    // short message too.
    lb->setTextAreaSize({500, 200});
    button(*alert, "btOk", {518, 210}, {100, 40}, "确定");
    const std::vector<std::string> found = check();
    if (message == longMessage) {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_THAT(found[0], StartsWith("covered text: city/uialert/lbMessage ("));
      EXPECT_THAT(found[0], HasSubstr(" under city/uialert/btOk (518,210 100x40)"));
    } else {
      EXPECT_THAT(found, IsEmpty());
    }
  }
}

// The equipment choice's attribute lines were plain labels showing the
// attribute's rich text as written; a rich text draws the same string, and
// a "<" that starts no tag of its is text.
TEST_F(ScreenCheckTest, APlainTextShowingRichTextTagsAsWrittenIsMarkup) {
  const std::string amount = "攻击<font color='#28EE28'>+40</font>";
  // A lone closing tag and a picture tag count as markup as well. "<fontsize>" does not, though it
  // begins with the letters of a tag, so comparing the first letters is not enough.
  struct Case {
    std::string shown;
    bool markup;
  } cases[] = {{amount, true},    {"<font color='#FFFFFF'>，</font>", true},
               {"</font>", true}, {"<image src='ui/icon.png'/>", true},
               {"3 < 5", false},  {"<fontsize>", false},
               {"攻击+40", false}};
  for (const Case& c : cases) {
    root->removeAllChildren();
    text(*root, "lbBaseAttr", c.shown, {100, 300});
    const std::vector<std::string> found = check();
    if (c.markup) {
      ASSERT_EQ(found.size(), 1u) << c.shown;
      EXPECT_THAT(found[0], StartsWith("markup text: city/lbBaseAttr (100,"));
    } else {
      EXPECT_THAT(found, IsEmpty()) << c.shown;
    }
  }
  root->removeAllChildren();
  // The same string as the first case, now in the control that reads the tags, so the finding has
  // to depend on the kind of node and not on the string alone.
  auto rich = app::RichText::create(amount);
  rich->setPosition({100, 300});
  root->addChild(rich);
  EXPECT_THAT(check(), IsEmpty()) << "a rich text draws its tags";
}

TEST_F(ScreenCheckTest, AWidgetsOwnDrawingIsNoCoverOfTheTextsItHolds) {
  engine::ui::Layout* box = panel(*root, "pnlInfo", {100, 100}, {400, 300});
  // The panel gets both a background colour and a background picture, since either could be
  // mistaken for a cover of the text it holds.
  box->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  box->setBackGroundImage("ui/slot.png");
  text(*box, "lbInfo", "城防值", {20, 20});
  // Stands at x 200 in the panel, well to the right of lbInfo at 20, so that neither lies over the
  // other.
  button(*box, "btOk", {200, 20}, {100, 40}, "确定");
  ImageView* slot = image(*root, "imgSlot", "ui/slot.png", {600, 100}, {100, 100});
  text(*slot, "lbCount", "x3", {10, 10});
  // A plate the button holds under its whole face, its caption over it.
  Button* ok = button(*root, "btok", {100, 450}, {180, 50}, "确定");
  // The plate fills the button's 180 x 50 face exactly. The tab's dot is likewise a child under
  // the caption, but at 12 x 12 it is a mark on the text and not a background, and it is reported.
  panel(*ok, "okPlate", {0, 0}, {180, 50})->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  EXPECT_THAT(check(), IsEmpty());
}

// A war map's march time under the season banner of the HUD: the player
// pans the map out from under it. Two markers of the map over each other
// stay a finding, as does the same banner over a text of a popup.
TEST_F(ScreenCheckTest, AMapsTextUnderTheHudIsPannedOutFromUnderIt) {
  Node* map = group(*root, "nodeMap");
  engine::setPannedByDrag(*map, true);
  // Lies under the banner, which spans 450 to 950 across and 540 to 600 up; the drag mark on
  // nodeMap is what excuses it.
  text(*map, "labelMarchTime", "00:03:49", {500, 560});
  text(*map, "lbName", "我的城堡 Lv.12", {100, 300});
  // Spans 110 to 170 across and 295 to 335 up, over the name that starts at (100,300). Both move
  // with the map, so panning does not part them and the finding stays.
  image(*map, "army", "ui/slot.png", {110, 295}, {60, 40});
  Node* popup = group(*root, "hintcitywar");
  // Under the same banner at (800,560), but its popup carries no drag mark, so the player cannot
  // move it clear.
  text(*popup, "lbCity", "青龙城", {800, 560});
  image(*root, "seasonBg", "ui/slot.png", {450, 540}, {500, 60});
  const std::vector<std::string> found = check();
  // The findings are read by index, so this also relies on their order: the map's text comes
  // before the popup's, as in the tree.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_THAT(found[0], StartsWith("covered text: city/nodeMap/lbName ("));
  EXPECT_THAT(found[0], HasSubstr(" under city/nodeMap/army ("));
  EXPECT_THAT(found[1], StartsWith("covered text: city/hintcitywar/lbCity ("));
  EXPECT_THAT(found[1], HasSubstr(" under city/seasonBg ("));
}

// --- icons ------------------------------------------------------------------

// A price's line: the 36 x 36 holder of the currency icon and its amount.
// The picture put in at its own 64 x 64 is far larger than the holder and
// the line; fitted to the holder it is not, nor is a slot's picture that
// fills its own box beside a count.
TEST_F(ScreenCheckTest, AnIconFarLargerThanItsHolderAndItsLineIsOversized) {
  png("ui/coin.png", 64, 64);
  struct Case {
    // The scale 36/64 is 0.5625, which draws the 64 x 64 picture at 36 x 36, the size of its
    // holder.
    const char* what;
    float scale;
    bool found;
  } cases[] = {{"at its own size", 1, true}, {"fitted to its holder", 36.f / 64, false}};
  for (const Case& c : cases) {
    root->removeAllChildren();
    Node* line = group(*root, "ndPrice", {100, 100});
    ImageView* holder = image(*line, "priceIcon", "ui/dot.png", {0, 0}, {36, 36});
    // The picture has no name. The finding gives the holder's path with the drawn picture's
    // rectangle, 64 x 64 and not the holder's 36 x 36.
    put(*holder, engine::assets::makeSprite("ui/coin.png"), "", {0, 0})->setScale(c.scale);
    text(*line, "lbPrice", "20", {44, 6});
    // Present in both cases as the clean neighbour: its picture is much larger than the count
    // beside it, yet no larger than its own holder, so size against the text alone must not raise
    // a finding.
    ImageView* slot = image(*root, "slot", "ui/slot.png", {400, 100}, {100, 100});
    put(*slot, engine::assets::makeSprite("ui/slot.png"), "", {0, 0});
    text(*root, "lbCount", "x10", {505, 140});
    const std::vector<std::string> found = check();
    if (c.found) {
      ASSERT_EQ(found.size(), 1u) << c.what;
      EXPECT_THAT(found[0], StartsWith("oversized icon: city/ndPrice/priceIcon (100,100 64x64) beside "
                                       "city/ndPrice/lbPrice ("))
          << c.what;
      EXPECT_THAT(found[0], HasSubstr("\"20\"")) << c.what;
    } else {
      EXPECT_THAT(found, IsEmpty()) << c.what;
    }
  }
}

// --- placeholders -----------------------------------------------------------

TEST_F(ScreenCheckTest, TheBoxDrawnForAMissingSkeletonIsAPlaceholder) {
  engine::ui::Layout* light = panel(*root, "taskLight", {40, 300}, {200, 60});
  // Neither file is in the test's folder. Creation still has to give a node, the one that draws
  // the box, or there would be nothing in the tree to report.
  auto made = engine::skeleton::SkeletonNode::createFromFiles("skeleton/ui/maintask_rect/skeleton.json",
                                                              "skeleton/ui/maintask_rect/skeleton.atlas");
  ASSERT_TRUE(made.node) << made.error;
  light->addChild(core::Ref<Node>(made.node.get()));
  const std::vector<std::string> found = check();
  ASSERT_EQ(found.size(), 1u);
  // The finding is placed at the panel that holds the skeleton and names what is missing by its
  // folder, without a file name.
  EXPECT_THAT(found[0], StartsWith("placeholder: city/taskLight ("));
  EXPECT_THAT(found[0], testing::EndsWith(") for missing skeleton/ui/maintask_rect"));
}

TEST_F(ScreenCheckTest, TheBoxDrawnForAMissingPictureInSightIsAPlaceholderButGeneratedArtIsNot) {
  // The files missing.png and gone.png are not written anywhere. The second stands at x 2000,
  // beyond the screen's 1136, so its box is out of sight and goes unreported; btn.png was written
  // by SetUp and loads like any picture.
  put(*root, engine::assets::makeSprite("ui/missing.png"), "spMissing", {100, 100});
  put(*root, engine::assets::makeSprite("ui/gone.png"), "spAway", {2000, 100});
  put(*root, engine::assets::makeSprite("ui/btn.png"), "spShipped", {300, 100});
  // A missing file has no size to give, so the 64 x 64 here is that of the box drawn in its place.
  EXPECT_THAT(check(), ElementsAre("placeholder: city/spMissing (100,100 64x64) for missing ui/missing.png"));
}

}  // namespace
