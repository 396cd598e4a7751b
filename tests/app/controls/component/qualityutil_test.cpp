// Quality colours, fatigue bands, grey and overlay: one table of cases, each
// building its own small tree.

#include "app/controls/component/qualityutil.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"

namespace {

namespace Q = app::QualityUtil;
namespace C = app::ColorUtil;
using engine::Color3B;
using engine::Node;
using engine::render::Look;
using engine::render::SpriteNode;
using engine::ui::Color4B;

// The expected shades are spelled out here instead of being asked from the module, so a changed
// shade in the module shows up as a failing case.
constexpr Color3B kWhite{0xFF, 0xFF, 0xFF};
constexpr Color3B kGreen{0x00, 0xFF, 0x3C};
constexpr Color3B kBlue{0x05, 0xA9, 0xFC};
constexpr Color3B kPurple{0xF4, 0x0B, 0xF4};
constexpr Color3B kOrange{0xFF, 0x72, 0x00};
constexpr Color3B kGold{0xFF, 0xFF, 0x00};
constexpr Color4B kRed{0xFF, 0x00, 0x00, 0xFF};
// The three channels hold what grayLevel gives for pure red, 54; the alpha stays 0xFF because
// greying a text leaves its opacity alone.
constexpr Color4B kRedGrey{54, 54, 54, 0xFF};

core::Ref<engine::ui::Text> textOf(Color4B c) {
  auto t = engine::ui::Text::create("x");
  t->setTextColor(c);
  return t;
}

// A node with an icon that lands later: a sprite added, then the icon
// code's call.
core::Ref<SpriteNode> landIcon(Node& node) {
  // The order matters: the sprite has to be in the tree before reapplyNodeLook runs, since that
  // call gives the looks set earlier to what hangs below the node now. Each call adds one more
  // icon and returns that one; icons from earlier calls stay in place.
  auto icon = SpriteNode::create();
  node.addChild(icon);
  app::reapplyNodeLook(node);
  return icon;
}

// An image widget draws through an inner renderer, so its look is read there and not on the
// widget. The cases use this for ImageView and LoadingBar alike.
Look rendererLook(const engine::ui::ImageWidget& w) { return w.getVirtualRenderer()->getLook(); }

// The name goes into the failure trace, and the check makes its own expectations. The functions
// return nothing, so a failed EXPECT does not keep the later cases from running.
struct Case {
  const char* name;
  std::function<void()> check;
};

// The table is built on the first call and then reused. The lambdas capture nothing and create
// their nodes inside, so no tree passes from one case to the next; what is shared by the process,
// such as log levels and the program check, is put back by the case that changes it.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"quality colours: 0, 1, 7 and none are white, 2 to 6 their shades",
       [] {
         // The 2.5 lies between two valid qualities and still gives white, so a fraction is
         // neither rounded nor cut down to 2.
         for (std::optional<double> q : {std::optional<double>(0), std::optional<double>(1), std::optional<double>(7),
                                         std::optional<double>(), std::optional<double>(2.5)})
           EXPECT_EQ(Q::GetQualityColor(q), kWhite);
         // Indexed by quality minus two: quality 2 reads shades[0], green, and quality 6 reads
         // shades[4], gold.
         const Color3B shades[] = {kGreen, kBlue, kPurple, kOrange, kGold};
         for (int q = 2; q <= 6; ++q) EXPECT_EQ(Q::GetQualityColor(q), shades[q - 2]) << q;
         EXPECT_EQ(Q::GetQualityColor(3), (Color3B{0x05, 0xA9, 0xFC}));
       }},
      {"soldier grades: 3 orange, 2 purple, anything else green",
       [] {
         EXPECT_EQ(Q::GetSoldierQualityColor(3), kOrange);
         EXPECT_EQ(Q::GetSoldierQualityColor(2), kPurple);
         // Grade 4 is green, not orange: the match is on the exact grade, and a grade above 3 is
         // not held at 3.
         for (std::optional<double> g : {std::optional<double>(1), std::optional<double>(4), std::optional<double>()})
           EXPECT_EQ(Q::GetSoldierQualityColor(g), kGreen);
       }},
      {"quality by colour: exact match from 1 up, white and strangers give 1",
       [] {
         EXPECT_EQ(Q::GetQualityByColor(kBlue), 3);
         EXPECT_EQ(Q::GetQualityByColor(kGold), 6);
         // White belongs to 0, 1 and 7 in the forward direction, so the way back cannot tell them
         // apart and settles on 1.
         EXPECT_EQ(Q::GetQualityByColor(kWhite), 1);
         // One step away from blue in the last channel, 0xFD against 0xFC, is already a stranger;
         // the nearest shade is not looked for.
         EXPECT_EQ(Q::GetQualityByColor({0x05, 0xA9, 0xFD}), 1);
       }},
      {"fatigue 40, 40.5, 99.9, 100: bar and text colours, effect text and icon",
       [] {
         struct Row {
           double fatigue;
           Color3B bar, text;
           const char* effect;
           std::optional<int> icon;
         };
         // The rows sit near the band edges, and colour, effect and icon do not change together.
         // 40 still has the green bar and white text, 40.5 is gold; 65 and 90 share colour and
         // icon but differ in effect; 90 and 99.9 share the colour but not the icon; red is there
         // at 100. Bar and text colours differ in the lowest band, where the text is white.
         const Row rows[] = {{30, {0x28, 0xEE, 0x28}, kWhite, "0", std::nullopt},
                             {31, {0x28, 0xEE, 0x28}, kWhite, "0", -1},
                             {40, {0x28, 0xEE, 0x28}, kWhite, "0", -1},
                             {40.5, kGold, kGold, "-30", -1},
                             {65, {0xFB, 0x7F, 0x18}, {0xFB, 0x7F, 0x18}, "-60", -2},
                             {90, {0xFB, 0x7F, 0x18}, {0xFB, 0x7F, 0x18}, "-80", -2},
                             {99.9, {0xFB, 0x7F, 0x18}, {0xFB, 0x7F, 0x18}, "-90", -3},
                             {100, {0xFF, 0, 0}, {0xFF, 0, 0}, "-99", -3}};
         for (const Row& r : rows) {
           SCOPED_TRACE(r.fatigue);
           auto bar = engine::ui::LoadingBar::create();
           // The start colour matches no band, and its alpha of 200 must survive: the call
           // replaces red, green and blue and leaves the opacity.
           auto text = textOf({1, 2, 3, 200});
           auto sprite = SpriteNode::create();
           Q::SetTiredColor(*bar, r.fatigue);
           Q::SetTiredColor(*text, r.fatigue);
           Q::SetTiredColor(*sprite, r.fatigue);
           EXPECT_EQ(bar->getColor(), r.bar);
           EXPECT_EQ(text->getTextColor(), (Color4B{r.text.r, r.text.g, r.text.b, 200}));
           // A sprite may be passed, but fatigue colours do not apply to it, so it keeps its
           // white.
           EXPECT_EQ(sprite->getColor(), kWhite);
           EXPECT_EQ(Q::GetTiredEffect(r.fatigue), r.effect);
           EXPECT_EQ(Q::GetTiredIcon(r.fatigue), r.icon);
         }
       }},
      {"quality on a button tints nothing of the button, everything tintable below",
       [] {
         auto bt = engine::ui::Button::create();
         auto img = engine::ui::ImageView::create();
         auto text = textOf(kRed);
         auto sprite = SpriteNode::create();
         auto deeper = Node::create();
         bt->addChild(img);
         bt->addChild(deeper);
         // The text and the sprite hang one level further down, below a plain node, so the walk
         // has to pass through a node that it does not tint itself.
         deeper->addChild(text);
         deeper->addChild(sprite);
         Q::SetQuality(*bt, 4);
         EXPECT_EQ(bt->getColor(), kWhite);
         EXPECT_EQ(img->getColor(), kPurple);
         EXPECT_EQ(sprite->getColor(), kPurple);
         // The tint replaces the text's red outright and does not mix with it.
         EXPECT_EQ(text->getTextColor(), (Color4B{0xF4, 0x0B, 0xF4, 0xFF}));
         EXPECT_EQ(deeper->getColor(), kWhite);
         // Not recursive: the node alone, and nothing left for later icons.
         auto lone = SpriteNode::create();
         Q::SetQuality(*lone, 5, false);
         EXPECT_EQ(lone->getColor(), kOrange);
         // With false as third argument no callback is stored under the quality key, so an icon
         // added to this node later would not be tinted by this call.
         EXPECT_FALSE(app::hasLookCallBack(*lone, Q::kQualityKey));
       }},
      {"quality and soldier grade reach an icon that lands later; the later call wins",
       [] {
         auto holder = Node::create();
         auto slot = Node::create();
         holder->addChild(slot);
         Q::SetQuality(*holder, 2);
         // The callback sits on the holder while the icon lands in the slot below it, so
         // reapplying the slot's look has to take in what its ancestors carry.
         EXPECT_EQ(landIcon(*slot)->getColor(), kGreen);
         Q::SetSoliderQuality(*holder, 3);
         EXPECT_EQ(landIcon(*slot)->getColor(), kOrange);
       }},
      {"quality then overlay: both stay, an icon landing later is tinted and overlaid",
       [] {
         auto holder = Node::create();
         Q::SetQuality(*holder, 6);
         C::SetNodeOverlay(*holder, true);
         // Tint and overlay are kept under separate keys; were they to share one, the later call
         // would push out the earlier and the icon would miss its gold.
         EXPECT_TRUE(app::hasLookCallBack(*holder, Q::kQualityKey));
         EXPECT_TRUE(app::hasLookCallBack(*holder, C::kOverlayKey));
         auto icon = landIcon(*holder);
         EXPECT_EQ(icon->getColor(), kGold);
         EXPECT_EQ(icon->getLook(), Look::Overlay);
         C::SetNodeOverlay(*holder, false);
         // The icon was not there when the overlay was switched on, yet switching it off reaches
         // it, because by now it is part of the tree below the holder.
         EXPECT_EQ(icon->getLook(), Look::Normal);
       }},
      {"red text greys to (54, 54, 54) and back; grey twice, restore once",
       [] {
         EXPECT_EQ(C::grayLevel({0xFF, 0x00, 0x00}), 54);
         auto text = textOf(kRed);
         C::GrayNode(*text, true);
         EXPECT_EQ(text->getTextColor(), kRedGrey);
         // The colour from before is kept beside the node, since the grey written into the text
         // can no longer tell what it came from.
         EXPECT_EQ(C::savedTextColor(*text), kRed);
         C::GrayNode(*text, true);
         // The second greying must not save the grey as the original. If it did, savedTextColor
         // would become (54, 54, 54) and the restore below would bring back grey instead of red.
         EXPECT_EQ(text->getTextColor(), kRedGrey);
         C::GrayNode(*text, false);
         EXPECT_EQ(text->getTextColor(), kRed);
         // The saved colour is dropped with the restore, so it cannot be mistaken for the original
         // at a later greying.
         EXPECT_FALSE(C::savedTextColor(*text));
         EXPECT_FALSE(C::isGray(*text));
       }},
      {"a colour set while grey shows at once; the restore brings the one from before",
       [] {
         auto text = textOf(kRed);
         C::GrayNode(*text, true);
         text->setTextColor({0, 0, 0xFF, 0xFF});
         // Setting a colour is not held back by the grey state and does not update the saved
         // colour either, so the blue is lost at the restore and red returns.
         EXPECT_EQ(text->getTextColor(), (Color4B{0, 0, 0xFF, 0xFF}));
         C::GrayNode(*text, false);
         EXPECT_EQ(text->getTextColor(), kRed);
       }},
      {"each kind greys its own way and back",
       [] {
         auto root = Node::create();
         auto sprite = SpriteNode::create();
         auto img = engine::ui::ImageView::create();
         auto bar = engine::ui::LoadingBar::create();
         auto bt = engine::ui::Button::create();
         auto rich = app::RichText::create("hi");
         // The children have different types, and the vector of Ref<Node> gives them a common one
         // so that a single loop can add them.
         for (const core::Ref<Node>& n : std::vector<core::Ref<Node>>{sprite, img, bar, bt, rich}) root->addChild(n);
         C::GrayNode(*root, true);
         EXPECT_TRUE(C::isGray(*root));
         EXPECT_EQ(sprite->getLook(), Look::Grey);
         EXPECT_EQ(rendererLook(*img), Look::Grey);
         EXPECT_EQ(rendererLook(*bar), Look::Grey);
         // A button takes its grey from the bright flag and a rich text from its own isGray field;
         // neither is read through a look, unlike the three above.
         EXPECT_FALSE(bt->isBright());
         EXPECT_TRUE(rich->isGray);
         C::GrayNode(*root, false);
         EXPECT_EQ(sprite->getLook(), Look::Normal);
         EXPECT_EQ(rendererLook(*img), Look::Normal);
         EXPECT_EQ(rendererLook(*bar), Look::Normal);
         EXPECT_TRUE(bt->isBright());
         EXPECT_FALSE(rich->isGray);
       }},
      {"a button of a bare plate: the plate greys with it and comes back, its colour kept",
       [] {
         auto bt = engine::ui::Button::create();
         auto plate = engine::ui::Layout::create();
         plate->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
         plate->setBackGroundColor(Color3B{0xFF, 0x00, 0x00});
         bt->addChild(plate);
         C::GrayNode(*bt, true);
         EXPECT_FALSE(bt->isBright());
         EXPECT_EQ(plate->getLook(), Look::Grey);
         EXPECT_TRUE(C::isGray(*plate));
         // The stored fill colour is left alone and the look does the greying, so nothing has to
         // be saved for the way back, in contrast to a text.
         EXPECT_EQ(plate->getBackGroundColor(), (Color3B{0xFF, 0x00, 0x00})) << "the fill draws grey";
         C::GrayNode(*bt, false);
         EXPECT_EQ(plate->getLook(), Look::Normal);
         EXPECT_TRUE(bt->isBright());
       }},
      {"a child with its own grey flag stays grey when its parent is restored",
       [] {
         auto parent = Node::create();
         auto own = SpriteNode::create();
         auto other = SpriteNode::create();
         parent->addChild(own);
         parent->addChild(other);
         // The fourth argument gives the node a grey flag of its own. The restore of the parent
         // further down then passes this child by, while its sibling without such a flag returns
         // to normal.
         C::GrayNode(*own, true, true, true);
         C::GrayNode(*parent, true);
         C::GrayNode(*parent, false);
         EXPECT_EQ(own->getLook(), Look::Grey);
         EXPECT_TRUE(C::isGray(*own));
         EXPECT_EQ(other->getLook(), Look::Normal);
         // Its own flag taken away restores it at once.
         C::GrayNode(*own, false, true, false);
         EXPECT_EQ(own->getLook(), Look::Normal);
         EXPECT_EQ(C::nodeGray(*own), false);
       }},
      {"grey set before the icon lands shows on it",
       [] {
         auto slot = Node::create();
         C::GrayNode(*slot, true);
         EXPECT_EQ(landIcon(*slot)->getLook(), Look::Grey);
         // Grey and then overlay: the overlay of the grey picture.
         C::SetNodeOverlay(*slot, true);
         // The slot still carries its grey, so a new icon gets both at once: GreyOverlay and not
         // plain Overlay.
         EXPECT_EQ(landIcon(*slot)->getLook(), Look::GreyOverlay);
       }},
      {"an unknown kind writes the debug line and the walk goes on below it",
       [] {
         // The message is written at debug level in the ui channel, so the level has to be raised
         // before the walk starts.
         core::setLogLevels(core::Value(core::Table::map({{"ui", "debug"}})));
         auto widget = engine::ui::Widget::create();
         auto progress = engine::ui::RadialProgress::create();
         auto sprite = SpriteNode::create();
         widget->addChild(progress);
         progress->addChild(sprite);
         C::GrayNode(*widget, true);
         // An empty value takes the level setting back, so the cases that follow do not run with
         // debug output on.
         core::setLogLevels(core::Value());
         EXPECT_EQ(sprite->getLook(), Look::Grey);
         std::vector<std::string> lines;
         for (const auto& l : testsupport::loggedLines())
           if (l.text.find("unknow node") != std::string::npos) lines.push_back(l.text);
         // The walk reports the parent before the child. The sprite is a known kind and leaves no
         // line.
         EXPECT_EQ(lines, (std::vector<std::string>{"[ui] unknow node Widget at ColorUtil.GrayNode",
                                                    "[ui] unknow node RadialProgress at ColorUtil.GrayNode"}));
       }},
      {"overlay: the grey variant over a grey node; off goes back to grey or normal",
       [] {
         auto root = Node::create();
         auto img = engine::ui::ImageView::create();
         auto bt = engine::ui::Button::create();
         auto sprite = SpriteNode::create();
         for (const core::Ref<Node>& n : std::vector<core::Ref<Node>>{img, bt, sprite}) root->addChild(n);
         // This sprite is grey before the overlay reaches it, while its siblings are not, so one
         // walk has to pick the look for each node by its present state.
         C::GrayNode(*sprite, true);
         C::SetNodeOverlay(*root, true, true);
         EXPECT_EQ(rendererLook(*img), Look::Overlay);
         EXPECT_EQ(bt->getRendererNormal()->getLook(), Look::Overlay);
         EXPECT_EQ(sprite->getLook(), Look::GreyOverlay);
         C::SetNodeOverlay(*root, false, true);
         EXPECT_EQ(rendererLook(*img), Look::Normal);
         EXPECT_EQ(sprite->getLook(), Look::Grey);
       }},
      {"overlay unavailable: the tree is left as it was",
       [] {
         auto root = Node::create();
         auto sprite = SpriteNode::create();
         root->addChild(sprite);
         // The check answers no for the program named overlay and yes for the rest. It is shared
         // state, so it is cleared right after the call, before the expectations.
         C::setProgramCheck([](std::string_view name) { return name != "overlay"; });
         C::SetNodeOverlay(*root, true);
         C::setProgramCheck(nullptr);
         EXPECT_EQ(sprite->getLook(), Look::Normal);
         // No callback may stay behind either, or an icon landing later would be overlaid although
         // the call had done nothing.
         EXPECT_FALSE(app::hasLookCallBack(*root, C::kOverlayKey));
         EXPECT_FALSE(app::hasLookCallBack(*sprite, C::kOverlayKey));
       }},
      {"hero frame: a plain node is reported with its kind",
       [] {
         auto n = Node::create();
         Q::SetHeroImageQuality(*n, 3);
         EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"can't SetHeroImageQuality of Node"});
       }},
  };
  return table;
}

TEST(QualityAndGrey, Cases) {
  testsupport::resetAppSingletons();
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // All cases run inside one test and some compare logged lines or errors as whole lists, so
    // entries left by an earlier case would break them.
    testsupport::clearLog();
    c.check();
  }
}

// Data reaches both modules through the registry and the bound views'
// operations, with the node first.
TEST(QualityAndGrey, DataCallsTheModulesAndTheViewOperations) {
  testsupport::resetAppSingletons();
  // The modules are registered after the reset and before the lookups by name further down.
  app::registerColorUtil();
  app::registerQualityUtil();
  auto sprite = SpriteNode::create();
  const core::Value node(core::Ref<core::HostObject>(sprite.get()));

  // The node comes first, then the quality. The calls below reuse the array from its second entry,
  // qArgs + 1 with a count of 1, to pass the 3 alone.
  const core::Value qArgs[] = {node, core::Value(3)};
  app::ViewUtil::CommonViewOperation("SetQuality").asCallable().call(core::Args(qArgs, 2));
  EXPECT_EQ(sprite->getColor(), kBlue);
  const core::Value gArgs[] = {node, core::Value(true)};
  app::ViewUtil::CommonViewOperation("GrayNode").asCallable().call(core::Args(gArgs, 2));
  EXPECT_EQ(sprite->getLook(), Look::Grey);

  core::Value q = (*app::ServiceCatalog::instance().find("component", "qualityUtil"))();
  const core::Value colour = q.asHost().call("GetQualityColor", core::Args(qArgs + 1, 1));
  EXPECT_EQ(colour.asTable().get("b").asNumber(), 0xFC);
  // The table returned for quality 3 goes back in unchanged and yields 3 again, so both directions
  // agree on the form of a colour.
  EXPECT_EQ(q.asHost().call("GetQualityByColor", core::Args(&colour, 1)).asNumber(), 3);
  // Here the 3 is read as a fatigue, far below the first value with an icon, and the empty
  // optional of the C++ function reaches data as nil.
  EXPECT_TRUE(q.asHost().call("GetTiredIcon", core::Args(qArgs + 1, 1)).isNil());
  EXPECT_THROW(q.asHost().call("SetTextQuality", core::Args(qArgs, 2)), core::ScriptError);
}

}  // namespace
