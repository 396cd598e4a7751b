/*
 * Exercises app::PortraitUtil, which puts icons, masks and skeleton animations on a host node and
 * holds resource references for what it shows. A typical test makes a request, lets the loads land
 * with pump, then checks the child nodes and the reference counts. A request with sync set is
 * finished when the call returns; others may land later, and a newer request must win over an
 * older one. The fixture starts from empty caches and notes the counts of five files, which must
 * be back at those values once the node is cleaned up or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/callable.hpp"
#include "engine/assets/placeholder.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/widget.hpp"
#include "packages/resource/res.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/errors.hpp"

namespace {

namespace PU = app::PortraitUtil;
using core::Value;
using engine::Director;
using engine::Node;
using engine::assets::SpriteFrameCache;
using engine::assets::TextureCache;
using engine::render::ClippingNode;
using engine::render::Look;
using engine::render::SpriteNode;
using engine::skeleton::SkeletonDataCache;

// These are full paths, as PortraitUtil builds them from short names: item/a becomes
// icon/item/a.png. They serve both as expected names and as cache keys.
constexpr const char* kA = "icon/item/a.png";
constexpr const char* kB = "icon/item/b.png";
constexpr const char* kHead = "icon/head/b12.png";
constexpr const char* kMask = "icon/exploremap/mask2.png";
constexpr const char* kWalker = "skeleton/walker";
constexpr const char* kWalkerJson = "skeleton/walker/skeleton.json";

// Counts references held through the app's resource loader. An image put straight into the texture
// cache does not show up here.
int refs(const std::string& url) { return app::RES().ResLoader.refCount(url); }

PU::IconOptions sync() {
  PU::IconOptions o;
  o.sync = true;
  return o;
}

class PortraitUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    saved_ = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().setSearchPaths({GAME_FIXTURES_DIR "/portrait/", GAME_SOURCE_DIR "/res/"});
    // The caches are emptied after the paths change, so nothing loaded through the earlier paths
    // is reused.
    emptyCaches();
    scene_ = Node::create();
    Director::instance().runWithScene(scene_);
    host_ = Node::create();
    scene_->addChild(host_);
    // start_ is read by position: 0 is kA, 1 kB, 2 kHead, 3 kMask and 4 kWalkerJson.
    // expectCountsAtStart walks the same list, so the two must keep the same order.
    for (const char* url : {kA, kB, kHead, kMask, kWalkerJson}) start_.push_back(refs(url));
  }
  void TearDown() override {
    host_ = nullptr;
    scene_ = nullptr;
    Director::instance().reset();
    // The nodes are let go first. Loads still in flight then land with nobody waiting and give
    // their references back before the caches are emptied and the search paths restored.
    pump();
    emptyCaches();
    engine::FileUtils::instance().setSearchPaths(saved_);
  }
  static void emptyCaches() {
    SpriteFrameCache::instance().removeAll();
    TextureCache::instance().removeAll();
    SkeletonDataCache::instance().removeAll();
    engine::assets::resetPlaceholderWarnings();
    // Placeholder art is switched on because one test shows an icon whose file does not exist.
    engine::assets::setPlaceholderArt(true);
  }
  // Lets every load in flight land.
  static void pump() {
    // Each pass waits for both caches and then steps the director by zero seconds, which delivers
    // results without moving any animation on. The limit of 10000 passes ends the loop even if a
    // load never finishes.
    for (int i = 0; i < 10000; ++i) {
      TextureCache::instance().waitForLoads();
      SkeletonDataCache::instance().waitForLoads();
      Director::instance().step(0);
      if (!anyLoading()) break;
      std::this_thread::yield();
    }
    // One more step gives work put off to the next frame its turn.
    Director::instance().step(0);
  }
  // The files listed here keep pump looping. Others, such as icon/exploremap/3.jpg, are covered by
  // the waitForLoads calls alone, so a test that depends on a new file may need to add it.
  static bool anyLoading() {
    for (const char* url : {kA, kB, kHead, kMask, "spritesheets/campaign.png"})
      if (TextureCache::instance().isLoading(url)) return true;
    for (const char* folder : {kWalker, "skeleton/placeholder", "skeleton/soldier/101"}) {
      const std::string f(folder);
      if (TextureCache::instance().isLoading(f + "/skeleton.png") ||
          SkeletonDataCache::instance().isLoading(f + "/skeleton.json"))
        return true;
    }
    return false;
  }
  // Each watched count is where it was when the test began.
  void expectCountsAtStart() {
    std::size_t i = 0;
    for (const char* url : {kA, kB, kHead, kMask, kWalkerJson}) EXPECT_EQ(refs(url), start_[i++]) << url;
  }
  static bool shows(const Node* node, const char* url) {
    const SpriteNode* s = PU::PortraitSprite(node);
    // The texture must be non-null before the comparison; otherwise a sprite without a texture
    // would match a url that is not in the cache.
    return s && s->getTexture() && s->getTexture() == TextureCache::instance().getTextureForKey(url);
  }
  // Moves time on in frames of a sixtieth of a second, so per-frame work runs as it would in play;
  // 0.1 seconds gives about six frames.
  static void stepSeconds(float seconds) {
    for (float t = 0; t < seconds; t += 1.f / 60) Director::instance().step(1.f / 60);
  }

  core::Ref<Node> scene_, host_;
  std::vector<int> start_;
  std::vector<std::string> saved_;
};

// ---- icon names ----

TEST_F(PortraitUtilTest, PlainNameShowsTheIconCentredAndTheSameRequestDoesNothing) {
  // The short name gains the icon/ prefix and, by default, the .png ending: head/b12 becomes
  // icon/head/b12.png.
  PU::SetIcon(host_.get(), Value("head/b12"));
  EXPECT_EQ(PU::PortraitName(host_.get()), kHead);
  EXPECT_EQ(PU::PortraitSprite(host_.get()), nullptr);  // still loading
  pump();
  SpriteNode* sprite = PU::PortraitSprite(host_.get());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getParent(), host_.get());
  EXPECT_TRUE(shows(host_.get(), kHead));
  EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(sprite->getPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(refs(kHead), start_[2] + 1);

  // The registration and the number of file reads are noted before the request is repeated, so the
  // repeat can be shown to change neither.
  const app::ResItem item = app::RES().ResConfig.getResItemInfo(kHead);
  const int reads = TextureCache::instance().fileReads();
  EXPECT_EQ(PU::SetIcon(host_.get(), Value("head/b12")), host_.get());
  pump();
  EXPECT_EQ(refs(kHead), start_[2] + 1);                        // no load
  EXPECT_EQ(app::RES().ResConfig.getResItemInfo(kHead), item);  // no registration
  EXPECT_EQ(PU::PortraitSprite(host_.get()), sprite);           // no node work
  EXPECT_EQ(TextureCache::instance().fileReads(), reads);
}

TEST_F(PortraitUtilTest, SheetFrameNameLoadsTheSheetAndIgnoresThePostFix) {
  PU::IconOptions o;
  o.postFix = ".jpg";
  const int before = refs("spritesheets/campaign.plist");
  // A leading # names a frame in a sprite sheet. Such a name is kept as given, with neither icon/
  // nor this ending added, and the part before the slash picks the sheet: campaign leads to
  // spritesheets/campaign.plist.
  PU::SetIcon(host_.get(), Value("#campaign/nationtips.png"), o);
  EXPECT_EQ(PU::PortraitName(host_.get()), "#campaign/nationtips.png");
  const app::ResItem item = app::RES().ResConfig.getResItemInfo("#campaign/nationtips.png");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->type, app::RES_TYPE::SHEET);
  EXPECT_EQ(item->url, "spritesheets/campaign.plist");
  EXPECT_EQ(item->textures, "spritesheets/campaign.pvr.ccz");
  pump();
  EXPECT_EQ(refs("spritesheets/campaign.plist"), before + 1);
  // The frame cache knows the frame by its name without the #.
  auto frame = SpriteFrameCache::instance().findSpriteFrame("campaign/nationtips.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->placeholder);
  SpriteNode* sprite = PU::PortraitSprite(host_.get());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getTexture(), frame->texture);
  EXPECT_EQ(sprite->getContentSize(), engine::Size(16, 16));
  // Leaving the running scene cleans the node up, and that alone releases the sheet: host_ still
  // keeps the node alive here.
  host_->removeFromParent();
  EXPECT_EQ(refs("spritesheets/campaign.plist"), before);
}

TEST_F(PortraitUtilTest, MaskedNameIsClippedByThePngMask) {
  // The ending applies to the icon but not to the mask: exploremap/3 becomes
  // icon/exploremap/3.jpg, while the mask still ends in .png.
  const PU::IconOptions o{.stencil = "exploremap/mask2", .postFix = ".jpg"};
  PU::SetIcon(host_.get(), Value("exploremap/3"), o);
  EXPECT_EQ(PU::PortraitName(host_.get()), "icon/exploremap/3.jpg");
  EXPECT_EQ(PU::PortraitStencil(host_.get()), kMask);
  // The group name joins a fixed prefix, the icon path, an underscore and the mask path, so the
  // same icon under another mask gets another group.
  EXPECT_NE(app::RES().getGroupByName("PortraitUpdateIconicon/exploremap/3.jpg_icon/exploremap/mask2.png"), nullptr);
  pump();
  ClippingNode* clip = PU::PortraitClip(host_.get());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getParent(), host_.get());
  EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.5f);
  EXPECT_TRUE(clip->isCascadeOpacityEnabled());
  auto* mask = dynamic_cast<SpriteNode*>(clip->getStencil());
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getTexture(), TextureCache::instance().getTextureForKey(kMask));
  ASSERT_NE(PU::PortraitSprite(host_.get()), nullptr);
  // With a mask the sprite hangs below the clipping node, which in turn hangs below the host.
  EXPECT_EQ(PU::PortraitSprite(host_.get())->getParent(), clip);
  EXPECT_TRUE(shows(host_.get(), "icon/exploremap/3.jpg"));  // a placeholder: the file is not there
  // An icon shown as a placeholder holds a reference like any other.
  EXPECT_EQ(refs("icon/exploremap/3.jpg"), 1);
  EXPECT_EQ(refs(kMask), start_[3] + 1);
}

TEST_F(PortraitUtilTest, FunctionNameGivesThePathUnchanged) {
  // A function's result is taken as the full path, without the prefix and ending that a short name
  // gets.
  PU::SetIcon(host_.get(), Value(core::function([](core::Args) { return Value("icon/item/a.png"); })), sync());
  EXPECT_EQ(PU::PortraitName(host_.get()), kA);
  EXPECT_TRUE(shows(host_.get(), kA));
  // A function that returns nil counts as no name, so the icon shown before is taken away.
  PU::SetIcon(host_.get(), Value(core::function([](core::Args) { return Value(); })), sync());
  EXPECT_EQ(PU::PortraitName(host_.get()), std::nullopt);
  EXPECT_EQ(PU::PortraitSprite(host_.get()), nullptr);
}

TEST_F(PortraitUtilTest, NoNameRemovesSpriteAndClippingAtOnceAndRunsTheMap) {
  int ran = 0;
  // The callbacks run when an icon lands and also when one is removed: the count goes to 1, then
  // 2. A callback must therefore expect to find no sprite.
  PU::SetIconCompleteCallBack(host_.get(), "count", [&ran] { ++ran; });
  const PU::IconOptions masked{.stencil = "exploremap/mask2", .sync = true};
  PU::SetIcon(host_.get(), Value("head/b12"), masked);
  ASSERT_NE(PU::PortraitClip(host_.get()), nullptr);
  EXPECT_EQ(ran, 1);
  PU::SetIcon(host_.get(), Value());  // asynchronous, yet nothing to wait for
  EXPECT_EQ(PU::PortraitSprite(host_.get()), nullptr);
  EXPECT_EQ(PU::PortraitClip(host_.get()), nullptr);
  EXPECT_EQ(host_->getChildrenCount(), 0u);
  EXPECT_EQ(ran, 2);
  expectCountsAtStart();  // the shown request gave its references back
}

TEST_F(PortraitUtilTest, MaskThenNoMaskMakesAPlainSprite) {
  const PU::IconOptions masked{.stencil = "exploremap/mask2", .sync = true};
  PU::SetIcon(host_.get(), Value("head/b12"), masked);
  // The reference keeps the clipping node alive after its removal, so its parent can still be
  // checked.
  const core::Ref<ClippingNode> clip(PU::PortraitClip(host_.get()));
  ASSERT_NE(clip, nullptr);
  // The icon is the same but the mask is not, so this must not be taken for a repeated request.
  // The sprite has to end up directly below the host.
  PU::SetIcon(host_.get(), Value("head/b12"), sync());
  EXPECT_EQ(PU::PortraitClip(host_.get()), nullptr);
  EXPECT_EQ(clip->getParent(), nullptr);
  ASSERT_NE(PU::PortraitSprite(host_.get()), nullptr);
  EXPECT_EQ(PU::PortraitSprite(host_.get())->getParent(), host_.get());
  EXPECT_EQ(host_->getChildrenCount(), 1u);
  EXPECT_EQ(refs(kMask), start_[3]);
}

// ---- requests that overtake each other ----

TEST_F(PortraitUtilTest, ANewerRequestWinsWhicheverLoadLandsFirst) {
  struct Case {
    const char* name;
    bool bCachedBeforehand;  // B lands inside its own call, before A
  };
  for (const Case c : {Case{"A lands first", false}, Case{"B lands first", true}}) {
    SCOPED_TRACE(c.name);
    core::Ref<Node> cell = Node::create();
    scene_->addChild(cell);
    // With B already cached, its request finishes inside the call while A is still loading. A then
    // lands last and must not replace B.
    if (c.bCachedBeforehand) TextureCache::instance().addImage(kB);  // held by nobody through RES
    PU::SetIcon(cell.get(), Value("item/a"));
    PU::SetIcon(cell.get(), Value("item/b"));
    EXPECT_EQ(PU::PortraitName(cell.get()), kB);
    // Before pump, B is on screen just in the cached case.
    EXPECT_EQ(shows(cell.get(), kB), c.bCachedBeforehand);
    pump();
    EXPECT_TRUE(shows(cell.get(), kB));
    EXPECT_EQ(cell->getChildrenCount(), 1u);
    EXPECT_EQ(refs(kA), start_[0]);  // A's references went back
    EXPECT_EQ(refs(kB), start_[1] + 1);
    cell->removeFromParent();
    expectCountsAtStart();
    // Without this the second pass would find A still cached, and A would no longer land after B.
    emptyCaches();
  }
}

TEST_F(PortraitUtilTest, AShownIconKeepsItsReferencesOnlyUntilTheNextOneLands) {
  PU::SetIcon(host_.get(), Value("item/a"));
  pump();
  ASSERT_TRUE(shows(host_.get(), kA));
  PU::SetIcon(host_.get(), Value("item/b"));
  // The old picture stays on screen, with its references, until B is in.
  EXPECT_TRUE(shows(host_.get(), kA));
  EXPECT_EQ(refs(kA), start_[0] + 1);
  pump();
  EXPECT_TRUE(shows(host_.get(), kB));
  EXPECT_EQ(refs(kA), start_[0]);
  EXPECT_EQ(refs(kB), start_[1] + 1);
}

TEST_F(PortraitUtilTest, CleanupMidLoadAddsNothingAndGivesBackOnLanding) {
  PU::SetIcon(host_.get(), Value("item/a"));
  PU::SetSkeletonAnima(host_.get(), std::string(kWalker), "idle");
  // Both loads are pending here. The host lives on through host_, so a late result would still
  // have a node to attach to; the cleanup must have made both requests void.
  host_->removeFromParent();
  pump();
  EXPECT_EQ(host_->getChildrenCount(), 0u);
  EXPECT_EQ(PU::PortraitSprite(host_.get()), nullptr);
  EXPECT_EQ(PU::SkeletonAnima(host_.get()), nullptr);
  expectCountsAtStart();
}

TEST_F(PortraitUtilTest, HundredIconChangesThenCleanupLeaveTheCountsAtStart) {
  PU::SetSkeletonAnima(host_.get(), std::string(kWalker), "idle");
  for (int i = 0; i < 100; ++i) {
    // The periods differ so that masks, sync calls and pumps fall together in many ways. The last
    // pass, i = 99, decides the end state: odd asks for B, 99 % 4 is 3 so there is no mask, and 99
    // % 3 is 0 so it is synchronous. Masked passes have an odd i, so they ask for B as well.
    const PU::IconOptions o{.stencil = i % 4 == 1 ? std::optional<std::string>("exploremap/mask2") : std::nullopt,
                            .postFix = ".png",
                            .anchor = {0.5f, 0.5f},
                            .sync = i % 3 == 0};
    PU::SetIcon(host_.get(), Value(i % 2 ? "item/b" : "item/a"), o);
    if (i % 5 == 0) pump();
  }
  pump();
  // What the node shows, and nothing else, is held: the last request was B unmasked.
  EXPECT_EQ(refs(kA), start_[0]);
  EXPECT_EQ(refs(kB), start_[1] + 1);
  EXPECT_EQ(refs(kMask), start_[3]);
  EXPECT_EQ(refs(kWalkerJson), start_[4] + 1);
  EXPECT_NE(PU::SkeletonAnima(host_.get()), nullptr);  // icons leave the skeleton alone
  host_->removeFromParent();
  expectCountsAtStart();
}

TEST_F(PortraitUtilTest, ANodeDestroyedWithoutCleanupGivesBackToo) {
  core::Ref<Node> loose = Node::create();
  PU::SetIcon(loose.get(), Value("item/a"), sync());
  PU::SetIcon(loose.get(), Value("item/b"));
  // This node was never in a scene, so no cleanup comes before its destruction. A is shown and B
  // still loading at this point, and the references of both must go back.
  loose = nullptr;
  pump();
  expectCountsAtStart();
}

// ---- the callback map and the sub node ----

TEST_F(PortraitUtilTest, GreyAndTintSetBeforeTheIconLandsShowOnIt) {
  // The node's look, as the grey and quality effects keep it and re-apply it.
  struct NodeLook {
    bool gray = true;
    engine::Color3B colour{40, 200, 90};
  } look;
  Node* node = host_.get();
  PU::SetIconCompleteCallBack(node, "gray", [node, &look] {
    if (SpriteNode* s = PU::PortraitSprite(node)) s->setLook(look.gray ? Look::Grey : Look::Normal);
  });
  PU::SetIconCompleteCallBack(node, "quality", [node, &look] {
    if (SpriteNode* s = PU::PortraitSprite(node)) s->setColor(look.colour);
  });
  PU::SetIcon(node, Value("item/a"));
  ASSERT_EQ(PU::PortraitSprite(node), nullptr);
  pump();
  ASSERT_NE(PU::PortraitSprite(node), nullptr);
  EXPECT_EQ(PU::PortraitSprite(node)->getLook(), Look::Grey);
  EXPECT_EQ(PU::PortraitSprite(node)->getColor(), look.colour);
  // A changed look reaches the next icon; a tag given again replaces its callback.
  look.gray = false;
  int replaced = 0;
  // Giving the tag quality again drops the tint callback but leaves the one under gray in place,
  // so the next icon gets its look from gray and raises this counter once.
  PU::SetIconCompleteCallBack(node, "quality", [&replaced] { ++replaced; });
  PU::SetIcon(node, Value("item/b"), sync());
  EXPECT_EQ(PU::PortraitSprite(node)->getLook(), Look::Normal);
  EXPECT_EQ(replaced, 1);
}

// The real effects: grey on one holder, a quality tint and grey on the
// other, each set before its icon was even asked for.
TEST_F(PortraitUtilTest, GrayNodeAndSetQualityReachIconsThatLandLater) {
  Node* grey = host_.get();
  core::Ref<Node> tinted = Node::create();
  scene_->addChild(tinted);
  // No icon has been asked for yet, so both effects must be remembered on the holder and applied
  // when its sprite appears.
  app::ColorUtil::GrayNode(*grey, true);
  app::QualityUtil::SetQuality(*tinted, 3.0);
  PU::SetIcon(grey, Value("item/a"));
  PU::SetIcon(tinted.get(), Value("item/b"));
  pump();
  ASSERT_NE(PU::PortraitSprite(grey), nullptr);
  ASSERT_NE(PU::PortraitSprite(tinted.get()), nullptr);
  EXPECT_EQ(PU::PortraitSprite(grey)->getLook(), Look::Grey);
  EXPECT_EQ(PU::PortraitSprite(tinted.get())->getColor(), (engine::Color3B{0x05, 0xA9, 0xFC}));
  // The tint alone must not change the look to grey.
  EXPECT_EQ(PU::PortraitSprite(tinted.get())->getLook(), Look::Normal);
  // Restored, the next icon lands in colour.
  app::ColorUtil::GrayNode(*grey, false);
  PU::SetIcon(grey, Value("item/b"), sync());
  EXPECT_EQ(PU::PortraitSprite(grey)->getLook(), Look::Normal);
  tinted->removeFromParent();
}

TEST_F(PortraitUtilTest, IconSubNodeGoesWhenTheNextIconLands) {
  PU::SetIcon(host_.get(), Value("item/a"), sync());
  core::Ref<Node> badge = Node::create(), ribbon = Node::create();
  host_->addChild(badge);
  host_->addChild(ribbon);
  // Ties both nodes to the icon now shown. They stay while the next one loads and go when it
  // lands; the local references keep them alive so their parents can be checked.
  PU::SetIconSubNode(host_.get(), {badge, ribbon});
  PU::SetIcon(host_.get(), Value("item/b"));
  EXPECT_EQ(badge->getParent(), host_.get());  // asked for, not landed
  pump();
  EXPECT_EQ(badge->getParent(), nullptr);
  EXPECT_EQ(ribbon->getParent(), nullptr);
}

// ---- clipping and free icon nodes ----

TEST_F(PortraitUtilTest, CreateClippingMakesOneClippingNodeAndSwapsItsMask) {
  PU::IconOptions o = sync();
  ClippingNode* clip = PU::CreateClipping(host_.get(), Value("clipping/herohead"), o);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getParent(), host_.get());
  EXPECT_EQ(PU::ClippingName(host_.get()), "icon/clipping/herohead.png");
  // A second mask goes into the clipping node that is already there: the same pointer comes back,
  // with a new stencil.
  EXPECT_EQ(PU::CreateClipping(host_.get(), Value("exploremap/mask2"), o), clip);
  auto* mask = dynamic_cast<SpriteNode*>(clip->getStencil());
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getTexture(), TextureCache::instance().getTextureForKey(kMask));
  EXPECT_EQ(refs("icon/clipping/herohead.png"), 0);  // replaced, given back
  // Cleanup gives back the mask's reference but leaves the clipping node attached to the host.
  host_->removeFromParent();
  EXPECT_EQ(clip->getParent(), host_.get());  // kept for the next request
  expectCountsAtStart();
}

TEST_F(PortraitUtilTest, GetIconNodeShowsTheIconOnceLoadedAndReleasesAtCleanup) {
  // Here the icon is a short name while the mask is a full path. The node comes back at once,
  // already scaled by 2 on both axes, and stays empty until the load lands.
  core::Ref<Node> icon = PU::GetIconNode("item/a", 2, std::string(kMask));
  scene_->addChild(icon);
  EXPECT_FLOAT_EQ(icon->getScaleX(), 2);
  EXPECT_FLOAT_EQ(icon->getScaleY(), 2);
  EXPECT_EQ(icon->getChildrenCount(), 0u);
  pump();
  ASSERT_EQ(icon->getChildrenCount(), 1u);
  auto* clip = dynamic_cast<ClippingNode*>(icon->getChildren()[0].get());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->getChildrenCount(), 1u);
  EXPECT_EQ(refs(kA), start_[0] + 1);
  icon->removeFromParent();
  expectCountsAtStart();
}

// ---- skeletons ----

TEST_F(PortraitUtilTest, AHeroHeadIsItsAnimationWhenOneExistsElseItsPictureAndNeverBoth) {
  // b13 has an animated head, b12 only a picture.
  PU::SetHeroHead(host_.get(), std::string("13"));
  pump();
  EXPECT_EQ(PU::SkeletonPath(host_.get()), "skeleton/herohead/b13");
  EXPECT_EQ(PU::SkeletonName(host_.get()), "idle");
  EXPECT_EQ(PU::PortraitName(host_.get()), std::nullopt);
  PU::SetHeroHead(host_.get(), std::string("12"));
  pump();
  EXPECT_EQ(PU::SkeletonPath(host_.get()), std::nullopt) << "the last hero's animation goes";
  EXPECT_EQ(PU::SkeletonAnima(host_.get()), nullptr);
  EXPECT_TRUE(shows(host_.get(), kHead));
  // Without an id the host is left with neither a picture nor an animation.
  PU::SetHeroHead(host_.get(), std::nullopt);
  pump();
  EXPECT_EQ(PU::PortraitName(host_.get()), std::nullopt);
  EXPECT_EQ(PU::SkeletonPath(host_.get()), std::nullopt);
  expectCountsAtStart();
}

TEST_F(PortraitUtilTest, SkeletonLoopsThenPlaysOnceWithItsEndFunctionOnTheNextFrame) {
  PU::SetSkeletonAnima(host_.get(), std::string(kWalker), "idle");
  pump();
  engine::skeleton::SkeletonNode* anima = PU::SkeletonAnima(host_.get());
  ASSERT_NE(anima, nullptr);
  EXPECT_EQ(PU::CurAnimaName(anima), "idle");
  EXPECT_TRUE(anima->state().getCurrent(0)->loop);

  int ended = 0, started = 0;
  const core::Ref<core::Callable> f = core::function([&ended](core::Args) { ++ended; });
  const core::Ref<core::Callable> s = core::function([&started](core::Args) { ++started; });
  // The second round repeats the path, animation and functions of the first. It must still play
  // again and run both functions once more, unlike an icon request, where a repeat does nothing.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    PU::SetSkeletonAnima(host_.get(), std::string(kWalker), "attack", f, s);
    pump();
    EXPECT_EQ(PU::SkeletonAnima(host_.get()), anima);  // same path, same node
    EXPECT_EQ(PU::CurAnimaName(anima), "attack");
    EXPECT_FALSE(anima->state().getCurrent(0)->loop);
    // Frame by frame up to the completion: f waits one frame after it.
    while (PU::SkeletonEndFunc(host_.get())) Director::instance().step(1.f / 60);
    // The stored end function is cleared on completion, one frame before it runs. In round 1 ended
    // is still 0 here and becomes 1 after the next step.
    EXPECT_EQ(ended, round - 1);
    Director::instance().step(1.f / 60);
    EXPECT_EQ(ended, round);
    EXPECT_EQ(started, round);
  }
}

TEST_F(PortraitUtilTest, EndFunctionIsDroppedWhenTheNodeIsCleanedUpFirst) {
  int ended = 0;
  PU::SetSkeletonAnima(host_.get(), std::string(kWalker), "attack", core::function([&ended](core::Args) { ++ended; }));
  pump();
  while (PU::SkeletonEndFunc(host_.get())) Director::instance().step(1.f / 60);
  // The animation has completed and its end function is waiting for the next frame. Leaving the
  // scene now must cancel that pending call; the steps below give it time to show up if it does
  // not.
  host_->removeFromParent();
  stepSeconds(0.1f);
  EXPECT_EQ(ended, 0);
}

TEST_F(PortraitUtilTest, SkeletonWithoutNameLoopsAnimationAndWithoutPathGoes) {
  // Without an animation name, the one called animation is played in a loop.
  PU::SetSkeletonAnima(host_.get(), std::string("skeleton/placeholder"));
  pump();
  // Holding the old node keeps its address from being used again, so comparing it with the new
  // node's address means something.
  const core::Ref<engine::skeleton::SkeletonNode> anima(PU::SkeletonAnima(host_.get()));
  ASSERT_NE(anima, nullptr);
  EXPECT_EQ(PU::CurAnimaName(anima.get()), "animation");
  EXPECT_TRUE(anima->state().getCurrent(0)->loop);
  // Another path: a new node in its place.
  PU::SetSkeletonAnima(host_.get(), std::string(kWalker), "idle");
  pump();
  ASSERT_NE(PU::SkeletonAnima(host_.get()), nullptr);
  EXPECT_NE(PU::SkeletonAnima(host_.get()), anima.get());
  EXPECT_EQ(anima->getParent(), nullptr);
  EXPECT_EQ(refs("skeleton/placeholder/skeleton.json"), 0);
  // With no path the removal happens inside the call, so no pump is needed before the checks.
  PU::SetSkeletonAnima(host_.get(), std::nullopt);
  EXPECT_EQ(PU::SkeletonAnima(host_.get()), nullptr);
  EXPECT_EQ(host_->getChildrenCount(), 0u);
  expectCountsAtStart();
}

TEST_F(PortraitUtilTest, SoldierModelAttacksOnATapAndIgnoresTapsMeanwhile) {
  core::Ref<engine::ui::Widget> touch = engine::ui::Widget::create();
  touch->setContentSize({100, 100});
  touch->setPosition(200, 200);
  touch->setTouchEnabled(true);
  scene_->addChild(touch);
  EXPECT_TRUE(PU::IsSkeletonExist("skeleton/soldier/101"));
  EXPECT_FALSE(PU::IsSkeletonExist("skeleton/soldier/999"));
  // The id gives the path skeleton/soldier/101. The model goes on the host, while taps are taken
  // by the separate touch widget.
  PU::SetSoldierModel(host_.get(), "101", touch.get());
  pump();
  engine::skeleton::SkeletonNode* model = PU::ModelAnima(host_.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(PU::ModelName(host_.get()), "skeleton/soldier/101");
  EXPECT_EQ(PU::CurAnimaName(model), "idle");
  EXPECT_TRUE(model->state().getCurrent(0)->loop);

  // Taps the middle of the 100 by 100 widget, turned into world coordinates.
  auto tap = [&] { Director::instance().eventDispatcher().tap(touch->convertToWorldSpace({50, 50})); };
  tap();
  EXPECT_EQ(PU::CurAnimaName(model), "attack");
  EXPECT_FALSE(model->state().getCurrent(0)->loop);
  // Lets the attack run a little, so a restart on the second tap would show as a track time back
  // at zero.
  stepSeconds(0.2f);
  const float played = model->state().getCurrent(0)->trackTime;
  tap();  // during the attack: nothing restarts
  EXPECT_FLOAT_EQ(model->state().getCurrent(0)->trackTime, played);
  // One more second takes the model past the end of its attack, after which it must return to
  // looping idle without another request.
  stepSeconds(1);
  EXPECT_EQ(PU::CurAnimaName(model), "idle");
  EXPECT_TRUE(model->state().getCurrent(0)->loop);
  EXPECT_EQ(model->state().getCurrent(0)->animation->name, "idle");
  host_->removeFromParent();
  EXPECT_EQ(refs("skeleton/soldier/101/skeleton.json"), 0);
}

// ---- as data calls it ----

TEST_F(PortraitUtilTest, BoundViewsGetSetIconAndDataArgumentsAreChecked) {
  // Registration has to come first, as it is what makes SetIcon available to views by name.
  app::registerPortraitUtil();
  const Value op = app::ViewUtil::CommonViewOperation("SetIcon");
  ASSERT_TRUE(op.isCallable());
  const Value node{core::Ref<core::HostObject>(host_)};
  // loadStyle false: in place before the call returns.
  const Value argv[] = {node, Value("head/b12"), Value(), Value(), Value(), Value(false)};
  EXPECT_EQ(op.asCallable().call(argv).isHost(), true);
  EXPECT_TRUE(shows(host_.get(), kHead));
  // Any other load style loads in the background.
  const Value later[] = {node, Value("item/a"), Value(), Value(), Value(), Value(0.0)};
  op.asCallable().call(later);
  EXPECT_TRUE(shows(host_.get(), kHead));
  pump();
  EXPECT_TRUE(shows(host_.get(), kA));
  // The registry's member answers as the module.
  const auto* loader = app::ServiceCatalog::instance().find("component", "portraitUtil");
  ASSERT_NE(loader, nullptr);
  const Value module = (*loader)();
  EXPECT_EQ(module.asHost().invoke("IsSkeletonExist", "skeleton/soldier/101"), Value(true));
  // A number is refused as an icon name, and the error text gives the argument's position and the
  // kinds accepted.
  const Value bad[] = {node, Value(3.0)};
  EXPECT_EQ(testsupport::errorOf([&] { op.asCallable().call(bad); }),
            "bad argument #2 to 'SetIcon' (string, function or nil expected, got number)");
}

}  // namespace
