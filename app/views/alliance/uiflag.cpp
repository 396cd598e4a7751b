/*
 * Draws a flag out of three stacked nodes and reloads only what has changed. onCreate makes the
 * layers; onUpdate, which does nothing before that, compares each value with the one last shown,
 * turns it into an image name and lets setImage load it. Leaving the scene or being cleaned up
 * clears the remembered values, so the next onUpdate goes through every step again.
 */
#include "app/views/alliance/uiflag.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/component/portraitutil.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/scene_nodes.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace alliance {
namespace {

// A number is put behind the prefix, text is taken as the whole path, and other values give no
// image. Number 3 with kBackPrefix becomes "allnflag/flag_bg_3".
std::optional<std::string> imageOf(const core::Value& v, const char* prefix) {
  if (v.isNumber()) return prefix + core::toDisplayText(v);
  if (v.isText()) return std::string(v.asText());
  return std::nullopt;
}

}  // namespace

engine::Color3B UIFlag::tintOf(const core::Value& colour) {
  // Colours count from 1 and the array from 0: 4 reads index 3, {52, 138, 255}, while 9 is clamped
  // to 7 and reads index 6.
  const int n = core::clampWhole<int>(colour, 1, {.lo = 1, .hi = static_cast<int>(FLAG_COLOR.size())});
  return FLAG_COLOR[static_cast<std::size_t>(n - 1)];
}

std::optional<std::string> UIFlag::skeletonOf(const std::string& emblemPath) {
  const std::string folder = "icon/" + emblemPath;
  if (engine::FileUtils::instance().isFileExist(folder + kSkeletonFile)) return folder;
  return std::nullopt;
}

void UIFlag::onCreate(core::Args) {
  colour_ = engine::Node::create();
  back_ = engine::Node::create();
  emblem_ = engine::Node::create();
  // The colour layer lies lowest, the emblem on top.
  addChild(colour_);
  addChild(back_);
  addChild(emblem_);
  addHandler(Event::Exit, [this] { forget(); });
  addHandler(Event::Cleanup, [this] { forget(); });
}

void UIFlag::forget() {
  flag_.reset();
  colourShown_.reset();
  emblemShown_.reset();
}

void UIFlag::setImage(engine::Node& layer, const std::optional<std::string>& name) {
  // The icon service names what it shows by its file: "icon/" + name + ".png".
  const std::optional<std::string> file = name ? std::optional<std::string>("icon/" + *name + ".png") : std::nullopt;
  if (app::PortraitUtil::PortraitName(&layer) == file) return;
  app::PortraitUtil::IconOptions now;
  // Loaded at once because onUpdate tints the layer's sprite right after this returns.
  now.sync = true;
  app::PortraitUtil::SetIcon(&layer, name ? core::Value(*name) : core::Value(), now);
  if (name) ++loads_;
}

void UIFlag::onUpdate(engine::Size cell, const core::Value& flag, const core::Value& colour,
                      const core::Value& emblem) {
  if (!colour_) return;
  const engine::Vec2 centre{cell.width / 2, cell.height / 2};
  for (engine::Node* layer : {colour_.get(), back_.get(), emblem_.get()}) layer->setPosition(centre);
  if (!flag_ || !(*flag_ == flag)) {
    flag_ = flag;
    // A new flag gives the colour layer a new picture, so the tint must be set again even when the
    // colour is the same.
    colourShown_.reset();
    setImage(*back_, imageOf(flag, kBackPrefix));
    // A flag by path is one picture: no colour layer.
    setImage(*colour_, flag.isNumber() && !colour.isNil() ? imageOf(flag, kColourPrefix) : std::nullopt);
  } else if (colour.isNil()) {
    setImage(*colour_, std::nullopt);
  } else if (flag.isNumber()) {
    setImage(*colour_, imageOf(flag, kColourPrefix));
  }
  if (!colourShown_ || !(*colourShown_ == colour)) {
    colourShown_ = colour;
    if (engine::render::SpriteNode* tinted = app::PortraitUtil::PortraitSprite(colour_.get()))
      tinted->setColor(tintOf(colour));
  }
  if (!emblemShown_ || !(*emblemShown_ == emblem)) {
    emblemShown_ = emblem;
    const std::optional<std::string> path = imageOf(emblem, kEmblemPrefix);
    const std::optional<std::string> skeleton = path ? skeletonOf(*path) : std::nullopt;
    // Picture and skeleton share the emblem node, so each branch clears the other kind first;
    // otherwise both could show.
    if (skeleton) {
      setImage(*emblem_, std::nullopt);
      app::PortraitUtil::SetSkeletonAnima(emblem_.get(), *skeleton, kAnimation);
    } else {
      app::PortraitUtil::SetSkeletonAnima(emblem_.get(), std::nullopt);
      setImage(*emblem_, path);
    }
  }
}

void registerUIFlag() { app::registerView<UIFlag>(UIFlag::kViewName); }

}  // namespace alliance
