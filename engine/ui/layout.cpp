/*
 * Draws a panel and places its child widgets. The fill, the picture and the clip pair are children
 * with extreme z orders: clip start at INT_MIN, fill and picture just above it, clip end at
 * INT_MAX, so the background is clipped along with the content. Changes of colour or size refresh
 * the background at once through updateBackground, while placing waits for doLayout. That method
 * sizes the child widgets against the panel, then lets layoutLinear or layoutRelative position
 * them.
 */
#include "engine/ui/layout.hpp"

#include <algorithm>
#include <climits>

#include "engine/render/renderer.hpp"

namespace engine::ui {

namespace {

// Clipping without a clip node above the children: one of these, drawn
// before them, narrows the scissor to the panel's box; its twin, drawn after
// them, restores it.
class ClipScissor : public render::CustomDrawNode {
 public:
  static core::Ref<ClipScissor> create(bool begin) { return core::Ref<ClipScissor>(new ClipScissor(begin)); }
  std::string_view typeName() const override { return "ClipScissor"; }
  // The first node of the pair pushes and its twin pops. pushed_ is mirrored to the twin so that
  // pops match pushes: if the first node returned early for want of a parent, the second leaves
  // the scissor alone.
  void draw(render::Renderer& renderer, const AffineTransform& world) override {
    if (!begin_) {
      if (pushed_) renderer.popScissor();
      pushed_ = false;
      if (twin_) twin_->pushed_ = false;
      return;
    }
    const Node* owner = getParent();
    if (!owner) return;
    const Size s = owner->getContentSize();
    // Uses the clip node's own world transform, which matches the panel's as long as this node is
    // not moved, scaled or rotated.
    const Rect box = world.apply(Rect(0, 0, s.width, s.height));
    renderer.pushScissor({box.minX(), box.minY(), box.size.width, box.size.height});
    pushed_ = true;
    if (twin_) twin_->pushed_ = true;
  }
  void pair(ClipScissor* twin) { twin_ = twin; }

 private:
  explicit ClipScissor(bool begin) : begin_(begin) {}
  bool begin_;
  bool pushed_ = false;
  // Not owning: Layout holds both nodes and makes and drops them as a pair, while owning
  // references here would form a cycle.
  ClipScissor* twin_ = nullptr;
};

// A solid or top-to-bottom gradient fill of the parent's box.
class ColourFill : public render::CustomDrawNode {
 public:
  static core::Ref<ColourFill> create() { return core::Ref<ColourFill>(new ColourFill()); }
  std::string_view typeName() const override { return "ColourFill"; }
  void setColours(Color3B top, Color3B bottom) {
    top_ = top;
    bottom_ = bottom;
  }
  // Only grey reaches a fill: overlaid onto its white texture, the pressed
  // buttons' overlay would wash it out to white.
  void setLook(render::Look look) { grey_ = look == render::Look::Grey || look == render::Look::GreyOverlay; }
  void draw(render::Renderer& renderer, const AffineTransform& world) override {
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    const Color3B tint = getDisplayedColor();
    const std::uint8_t alpha = getDisplayedOpacity();
    // Multiplies a fill colour by the displayed tint, rounding down: 200 under a tint of 128 gives
    // 200 * 128 / 255 = 100, and a tint of 255 changes nothing. Alpha comes from the displayed
    // opacity alone.
    auto mix = [&](Color3B c) {
      return render::Rgba{static_cast<std::uint8_t>(c.r * tint.r / 255), static_cast<std::uint8_t>(c.g * tint.g / 255),
                          static_cast<std::uint8_t>(c.b * tint.b / 255), alpha};
    };
    render::Quad q = render::rectQuad({0, 0, s.width, s.height}, mix(bottom_));
    // Corners: bottom-left, bottom-right, top-left, top-right.
    const render::Rgba top = mix(top_);
    for (int i = 2; i < 4; ++i) {
      q.v[i].r = top.r;
      q.v[i].g = top.g;
      q.v[i].b = top.b;
      q.v[i].a = top.a;
    }
    for (render::Vertex& v : q.v) {
      const Vec2 p = world.apply(Vec2(v.x, v.y));
      v.x = p.x;
      v.y = p.y;
    }
    renderer.submit(q, *renderer.textures().white(),
                    renderer.program(render::programName(grey_ ? render::Look::Grey : render::Look::Normal)),
                    render::BlendMode::Normal);
  }

 private:
  ColourFill() { setColor({255, 255, 255}); }
  Color3B top_{255, 255, 255}, bottom_{255, 255, 255};
  bool grey_ = false;
};

}  // namespace

core::Ref<Layout> Layout::create() { return core::Ref<Layout>(new Layout()); }

Layout::Layout() { Widget::ignoreContentAdaptWithSize(false); }

bool Layout::isOwnRenderer(const Node* n) const {
  return n && (n == bgColour_.get() || n == bgImage_.get() || n == clipBegin_.get() || n == clipEnd_.get());
}

void Layout::layoutChildren(std::vector<Widget*>& out) const {
  out.clear();
  for (const auto& c : getChildren())
    if (auto* w = dynamic_cast<Widget*>(c.get())) out.push_back(w);
}

void Layout::setLayoutType(Type t) {
  type_ = t;
  requestDoLayout();
}

void Layout::setBackGroundColorType(BackGroundColorType t) {
  colorType_ = t;
  updateBackground();
}

void Layout::setBackGroundColor(Color3B c) {
  colour_ = endColour_ = c;
  updateBackground();
}

void Layout::setBackGroundColor(Color3B start, Color3B end) {
  colour_ = start;
  endColour_ = end;
  updateBackground();
}

void Layout::setBackGroundColorOpacity(std::uint8_t o) {
  colourOpacity_ = o;
  updateBackground();
}

// Sets the fill's properties anew from the stored settings, so it can be repeated after each
// change. The fill node is made when a colour type is first chosen and merely hidden for None, so
// it is reused afterwards.
void Layout::updateBackground() {
  if (colorType_ == BackGroundColorType::None) {
    if (bgColour_) bgColour_->setVisible(false);
  } else {
    if (!bgColour_) {
      bgColour_ = ColourFill::create();
      addChild(bgColour_, INT_MIN + 1);
    }
    auto* fill = static_cast<ColourFill*>(bgColour_.get());
    fill->setLook(getLook());
    fill->setVisible(true);
    // Solid passes the start colour twice and leaves endColour_ untouched for a later switch to
    // Gradient.
    fill->setColours(colour_, colorType_ == BackGroundColorType::Gradient ? endColour_ : colour_);
    fill->setOpacity(colourOpacity_);
    fill->setContentSize(getContentSize());
  }
  if (bgImage_) bgImage_->setContentSize(getContentSize());
}

ImageRenderer& Layout::backGroundImage() {
  if (!bgImage_) {
    bgImage_ = ImageRenderer::create();
    addChild(core::Ref<Node>(bgImage_.get()), INT_MIN + 2);
    bgImage_->setContentSize(getContentSize());
  }
  return *bgImage_;
}

std::string Layout::setBackGroundImage(const std::string& image) {
  // Clearing a picture that was never set must not create a renderer.
  if (!bgImage_ && image.empty()) return "";
  std::string error = backGroundImage().setImage(image);
  bgImage_->setLook(getLook());
  bgImage_->setContentSize(getContentSize());
  return error;
}

const std::string& Layout::getBackGroundImageName() const {
  static const std::string none;
  return bgImage_ ? bgImage_->getImageName() : none;
}

void Layout::setBackGroundImageScale9Enabled(bool on) { backGroundImage().setScale9Enabled(on); }

void Layout::setBackGroundImageCapInsets(const Rect& insets) { backGroundImage().setCapInsets(insets); }

// clipping_ is true exactly while both clip nodes are held, so the early return prevents a second
// pair and the off branch can use the nodes without null checks.
void Layout::setClippingEnabled(bool on) {
  if (clipping_ == on) return;
  clipping_ = on;
  if (on) {
    core::Ref<ClipScissor> begin = ClipScissor::create(true), end = ClipScissor::create(false);
    begin->pair(end.get());
    end->pair(begin.get());
    clipBegin_ = begin;
    clipEnd_ = end;
    addChild(core::Ref<Node>(clipBegin_.get()), INT_MIN);
    addChild(core::Ref<Node>(clipEnd_.get()), INT_MAX);
  } else {
    clipBegin_->removeFromParent();
    clipEnd_->removeFromParent();
    clipBegin_ = nullptr;
    clipEnd_ = nullptr;
  }
}

// Reaches only the background nodes that exist; one made later picks the look up in
// updateBackground or setBackGroundImage.
void Layout::setLook(render::Look look) {
  Widget::setLook(look);
  if (bgImage_) bgImage_->setLook(look);
  if (bgColour_) static_cast<ColourFill*>(bgColour_.get())->setLook(look);
}

void Layout::onSizeChanged() {
  updateBackground();
  requestDoLayout();
}

// In an absolute panel no child is placed by a sibling's size, so nothing needs placing again.
void Layout::onChildSizeChanged(Widget*) {
  if (type_ != Type::Absolute) requestDoLayout();
}

// Sizes all child widgets against the panel before the layout type places any, since a stacked or
// related position depends on the sizes of others. For Absolute, what updateSizeAndPosition did is
// the result.
void Layout::doLayout() {
  Widget::doLayout();
  const Size size = getContentSize();
  std::vector<Widget*> children = std::move(childrenScratch_);
  layoutChildren(children);
  for (Widget* w : children) w->updateSizeAndPosition(size);
  // Placing starts from the children as they are now: sizing them may have
  // changed the list.
  switch (type_) {
    case Type::Absolute: break;
    case Type::Vertical: layoutLinear(true, children); break;
    case Type::Horizontal: layoutLinear(false, children); break;
    case Type::Relative: layoutRelative(children); break;
  }
  children.clear();
  childrenScratch_ = std::move(children);
}

// Walks the children with boundary as the free edge, which starts at the top (vertical) or the
// left (horizontal) and moves past each child and its margins. In a panel 200 high, a child 50
// high with anchor 0.5, top margin 10 and bottom margin 5 gets y = 200 - 25 - 10 = 165, and
// boundary becomes 165 - 25 - 5 = 135.
void Layout::layoutLinear(bool vertical, std::vector<Widget*>& children) {
  layoutChildren(children);
  const Size size = getContentSize();
  float boundary = vertical ? size.height : 0;
  for (Widget* w : children) {
    const LayoutParameter& p = w->getLayoutParameter();
    // A child with other layout parameters still takes its place in the stack, but without margins
    // or gravity.
    const bool linear = p.type == LayoutParameter::Type::Linear;
    const Margin m = linear ? p.margin : Margin{};
    const LinearGravity g = linear ? p.gravity : LinearGravity::None;
    const Vec2 ap = w->getAnchorPoint();
    const Size cs = w->getContentSize();
    float x, y;
    if (vertical) {
      x = ap.x * cs.width;
      y = boundary - (1 - ap.y) * cs.height;
      // Right measures from the far edge: width 300, child 100, anchor 0.5 and right margin 10
      // give 300 - 50 - 10 = 240. Centring puts the child's middle, not its anchor, at the panel's
      // middle: with anchor 0 and no margin, x = 150 - 50 = 100.
      if (g == LinearGravity::Right) x = size.width - (1 - ap.x) * cs.width;
      if (g == LinearGravity::CenterHorizontal) x = size.width / 2 - cs.width * (0.5f - ap.x);
      if (g == LinearGravity::Right)
        x -= m.right;
      else
        x += m.left;
      y -= m.top;
      boundary = y - ap.y * cs.height - m.bottom;
    } else {
      x = boundary + ap.x * cs.width;
      y = size.height - (1 - ap.y) * cs.height;
      if (g == LinearGravity::Bottom) y = ap.y * cs.height;
      if (g == LinearGravity::CenterVertical) y = size.height / 2 - cs.height * (0.5f - ap.y);
      x += m.left;
      if (g == LinearGravity::Bottom)
        y += m.bottom;
      else
        y -= m.top;
      boundary = x + (1 - ap.x) * cs.width + m.right;
    }
    w->setPosition(x, y);
  }
}

// Places each child whose reference is settled and repeats, so a child may name a sibling that
// comes later in the list. In the order C, B, A, where C refers to B and B to A, round 0 places A,
// round 1 B and round 2 C. Children without relative parameters or an alignment keep their
// position and count as placed at once.
void Layout::layoutRelative(std::vector<Widget*>& children) {
  layoutChildren(children);
  const Size size = getContentSize();
  auto boxOf = [](const Widget* w) {
    const Vec2 ap = w->getAnchorPoint();
    const Size cs = w->getContentSize();
    const Vec2 p = w->getPosition();
    return Rect(p.x - ap.x * cs.width, p.y - ap.y * cs.height, cs.width, cs.height);
  };
  // An empty name never matches, and of several children with one name the first wins.
  auto find = [&](const std::string& name) -> Widget* {
    if (name.empty()) return nullptr;
    for (Widget* w : children)
      if (w->getLayoutParameter().relativeName == name) return w;
    return nullptr;
  };
  std::vector<bool> placed(children.size(), false);
  // Siblings first: a few rounds settle chains of references in any order.
  for (std::size_t round = 0; round <= children.size(); ++round) {
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (placed[i]) continue;
      Widget* w = children[i];
      const LayoutParameter& p = w->getLayoutParameter();
      if (p.type != LayoutParameter::Type::Relative || p.align == RelativeAlign::None) {
        placed[i] = true;
        continue;
      }
      Widget* to = find(p.relativeToName);
      if (to && to != w) {
        std::size_t k = 0;
        while (children[k] != to) ++k;
        // The last round, numbered children.size(), no longer waits, which settles cycles: two
        // children naming each other wait in rounds 0 and 1, and in round 2 the first is placed
        // against the other's present box.
        if (!placed[k] && round < children.size()) continue;  // wait for it
      }
      const Size cs = w->getContentSize();
      const Margin m = p.margin;
      // Without a sibling, or when a child names itself, the panel's box is the reference.
      const Rect r = to && to != w ? boxOf(to) : Rect(0, 0, size.width, size.height);
      // The cases below find the child's lower-left corner. For LocationRightOfCenter, a sibling
      // spanning x 20..80 and y 10..50, a child 30 by 20 and a left margin of 5 give left = 80 + 5
      // = 85 and bottom = 10 + (40 - 20) / 2 = 20.
      float left = 0, bottom = 0;
      using A = RelativeAlign;
      switch (p.align) {
        case A::None: break;
        case A::ParentTopLeft:
          left = m.left;
          bottom = size.height - cs.height - m.top;
          break;
        case A::ParentTopCenterHorizontal:
          left = (size.width - cs.width) / 2;
          bottom = size.height - cs.height - m.top;
          break;
        case A::ParentTopRight:
          left = size.width - cs.width - m.right;
          bottom = size.height - cs.height - m.top;
          break;
        case A::ParentLeftCenterVertical:
          left = m.left;
          bottom = (size.height - cs.height) / 2;
          break;
        case A::CenterInParent:
          left = (size.width - cs.width) / 2;
          bottom = (size.height - cs.height) / 2;
          break;
        case A::ParentRightCenterVertical:
          left = size.width - cs.width - m.right;
          bottom = (size.height - cs.height) / 2;
          break;
        case A::ParentLeftBottom:
          left = m.left;
          bottom = m.bottom;
          break;
        case A::ParentBottomCenterHorizontal:
          left = (size.width - cs.width) / 2;
          bottom = m.bottom;
          break;
        case A::ParentRightBottom:
          left = size.width - cs.width - m.right;
          bottom = m.bottom;
          break;
        case A::LocationAboveLeftAlign:
          left = r.minX() + m.left;
          bottom = r.maxY() + m.bottom;
          break;
        case A::LocationAboveCenter:
          left = r.minX() + (r.size.width - cs.width) / 2;
          bottom = r.maxY() + m.bottom;
          break;
        case A::LocationAboveRightAlign:
          left = r.maxX() - cs.width - m.right;
          bottom = r.maxY() + m.bottom;
          break;
        case A::LocationLeftOfTopAlign:
          left = r.minX() - cs.width - m.right;
          bottom = r.maxY() - cs.height - m.top;
          break;
        case A::LocationLeftOfCenter:
          left = r.minX() - cs.width - m.right;
          bottom = r.minY() + (r.size.height - cs.height) / 2;
          break;
        case A::LocationLeftOfBottomAlign:
          left = r.minX() - cs.width - m.right;
          bottom = r.minY() + m.bottom;
          break;
        case A::LocationRightOfTopAlign:
          left = r.maxX() + m.left;
          bottom = r.maxY() - cs.height - m.top;
          break;
        case A::LocationRightOfCenter:
          left = r.maxX() + m.left;
          bottom = r.minY() + (r.size.height - cs.height) / 2;
          break;
        case A::LocationRightOfBottomAlign:
          left = r.maxX() + m.left;
          bottom = r.minY() + m.bottom;
          break;
        case A::LocationBelowLeftAlign:
          left = r.minX() + m.left;
          bottom = r.minY() - cs.height - m.top;
          break;
        case A::LocationBelowCenter:
          left = r.minX() + (r.size.width - cs.width) / 2;
          bottom = r.minY() - cs.height - m.top;
          break;
        case A::LocationBelowRightAlign:
          left = r.maxX() - cs.width - m.right;
          bottom = r.minY() - cs.height - m.top;
          break;
      }
      const Vec2 ap = w->getAnchorPoint();
      // Turns the corner into an anchor position: corner (85, 20), size 30 by 20 and anchor 0.5
      // give (100, 30).
      w->setPosition(left + ap.x * cs.width, bottom + ap.y * cs.height);
      placed[i] = true;
    }
    if (std::find(placed.begin(), placed.end(), false) == placed.end()) break;
  }
}

}  // namespace engine::ui
