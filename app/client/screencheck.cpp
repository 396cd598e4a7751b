#include "app/client/screencheck.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

#include "core/format.hpp"
#include "engine/assets/placeholder.hpp"
#include "engine/director.hpp"
#include "engine/node_marks.hpp"
#include "engine/particles/particle_system_node.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/text/label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image_renderer.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/page_view.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"

namespace client {
namespace {

using engine::AffineTransform;
using engine::Node;
using engine::Rect;

// Layouts place by whole design units and transforms round: a unit of
// give before anything counts as outside.
constexpr float kSlack = 1;
// Drawn fainter than this, a node hides nothing.
constexpr int kMinOpacity = 8;

struct Clip {
  const Node* owner;
  Rect rect;  // world
  bool scrollX = false, scrollY = false;
};

// A visible node, in draw order.
struct Seen {
  Node* node;
  AffineTransform world;
  std::vector<Clip> clips;  // the clipping nodes above it, outermost first
  bool marked;              // it or an ancestor is meant to overlap
};

Rect intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.minX(), b.minX()), x1 = std::min(a.maxX(), b.maxX());
  const float y0 = std::max(a.minY(), b.minY()), y1 = std::min(a.maxY(), b.maxY());
  return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
         inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

Rect contentRect(const Node& n, const AffineTransform& world) {
  const engine::Size s = n.getContentSize();
  return world.apply(Rect(0, 0, s.width, s.height));
}

// The clip a node puts on what it holds. A map panned by dragging shows
// what it holds through the screen, along both axes.
std::optional<Clip> clipOf(const Node& n, const AffineTransform& world, const Rect& screen) {
  if (engine::isPannedByDrag(n)) return Clip{&n, screen, true, true};
  if (auto* layout = dynamic_cast<const engine::ui::Layout*>(&n)) {
    if (!layout->isClippingEnabled()) return std::nullopt;
    Clip c{&n, contentRect(n, world)};
    const engine::Size view = n.getContentSize();
    if (auto* scroll = dynamic_cast<const engine::ui::ScrollView*>(&n)) {
      using D = engine::ui::ScrollView::Direction;
      const D d = scroll->getDirection();
      const engine::Size inner = scroll->getInnerContainerSize();
      // A view whose content fits it along an axis does not move along it.
      c.scrollX = (d == D::Horizontal || d == D::Both) && inner.width > view.width + kSlack;
      c.scrollY = (d == D::Vertical || d == D::Both) && inner.height > view.height + kSlack;
    } else if (dynamic_cast<const engine::ui::PageView*>(&n)) {
      c.scrollX = true;
    }
    return c;
  }
  if (auto* rect = dynamic_cast<const engine::render::ClippingRectNode*>(&n))
    return Clip{&n, world.apply(rect->getClippingRegion())};
  if (auto* clip = dynamic_cast<const engine::render::ClippingNode*>(&n))
    if (const Node* stencil = clip->getStencil()) return Clip{&n, world.apply(stencil->getCascadeBoundingBox())};
  return std::nullopt;
}

// Visible nodes in draw order: the children below zero first, then the
// node, then the rest, as the renderer draws them.
void walk(Node& n, const AffineTransform& parentWorld, const Rect& screen, std::vector<Clip>& clips, bool marked,
          std::vector<Seen>& out) {
  if (!n.isVisible()) return;
  const AffineTransform world = parentWorld * n.getNodeToParentTransform();
  marked = marked || engine::isMeantToOverlap(n);
  const std::vector<Clip> above = clips;
  const std::optional<Clip> own = clipOf(n, world, screen);
  if (own) clips.push_back(*own);
  const auto& children = n.getChildren();
  std::size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    walk(*children[i], world, screen, clips, marked, out);
  out.push_back({&n, world, above, marked});
  for (; i < children.size(); ++i) walk(*children[i], world, screen, clips, marked, out);
  if (own) clips.pop_back();
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

float alignFactor(engine::text::HAlign h) {
  return h == engine::text::HAlign::Center ? 0.5f : h == engine::text::HAlign::Right ? 1.0f : 0.0f;
}

// Where a label's text is drawn. A text widget's label is placed by the
// widget's alignment; a bare label with a text area of its own is taken
// as its whole area.
std::optional<Rect> textRectOf(const engine::text::Label& label, const AffineTransform& world) {
  if (blank(label.getString())) return std::nullopt;
  const engine::Size area = label.getContentSize();
  const engine::Size text = label.getTextSize();
  Rect local(0, 0, area.width, area.height);
  if (auto* widget = dynamic_cast<const engine::ui::Text*>(label.getParent());
      widget && widget->getVirtualRenderer() == &label) {
    const float x = (area.width - text.width) * alignFactor(widget->getTextHorizontalAlignment());
    const engine::text::VAlign v = widget->getTextVerticalAlignment();
    const float y = v == engine::text::VAlign::Top      ? area.height - text.height
                    : v == engine::text::VAlign::Center ? (area.height - text.height) / 2
                                                        : 0.0f;
    local = Rect(x, y, text.width, text.height);
  }
  if (local.empty()) return std::nullopt;
  return world.apply(local);
}

// The rectangle a node draws in, when it draws something that hides what
// lies below. Particles are effects that move: they hide nothing here.
std::optional<Rect> drawnRectOf(const Node& n, const AffineTransform& world) {
  if (n.getDisplayedOpacity() < kMinOpacity) return std::nullopt;
  auto* render = dynamic_cast<const engine::render::RenderNode*>(&n);
  if (!render) return std::nullopt;
  std::optional<Rect> r;
  if (auto* sprite = dynamic_cast<const engine::render::SpriteNode*>(&n)) {
    if (sprite->getTexture()) r = contentRect(n, world);
  } else if (render->renderKind() != engine::render::RenderNode::Kind::Custom) {
    return std::nullopt;
  } else if (auto* label = dynamic_cast<const engine::text::Label*>(&n)) {
    r = textRectOf(*label, world);
  } else if (auto* image = dynamic_cast<const engine::ui::ImageRenderer*>(&n)) {
    if (!image->hasImage()) return std::nullopt;
    const engine::Size s = n.getContentSize();
    const float w = s.width * std::clamp(image->getFillFraction(), 0.f, 1.f);
    const float x = image->getFillFrom() == engine::ui::ImageRenderer::Fill::FromRight ? s.width - w : 0;
    r = world.apply(Rect(x, 0, w, s.height));
  } else if (auto* skeleton = dynamic_cast<const engine::skeleton::SkeletonNode*>(&n)) {
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    skeleton->forEachQuad(world, [&](const engine::render::Quad& q, const auto&, auto) {
      for (const auto& v : q.v) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
      }
    });
    if (x1 > x0 && y1 > y0) r = Rect(x0, y0, x1 - x0, y1 - y0);
  } else if (dynamic_cast<const engine::particles::ParticleSystemNode*>(&n)) {
    return std::nullopt;
  } else {
    // A panel's colour fill is drawn at the panel's background opacity.
    if (auto* panel = dynamic_cast<const engine::ui::Layout*>(n.getParent());
        panel && n.typeName() == "ColourFill" && panel->getBackGroundColorOpacity() < kMinOpacity)
      return std::nullopt;
    r = contentRect(n, world);
  }
  if (!r || r->empty()) return std::nullopt;
  return r;
}

// The missing file a node draws the box of, or "".
std::string missingFileDrawn(const Node& n) {
  using engine::assets::missingFileOf;
  if (auto* sprite = dynamic_cast<const engine::render::SpriteNode*>(&n))
    return missingFileOf(sprite->getTexture().get());
  if (auto* image = dynamic_cast<const engine::ui::ImageRenderer*>(&n)) return missingFileOf(image->getTexture().get());
  if (auto* radial = dynamic_cast<const engine::ui::RadialProgress*>(&n))
    return missingFileOf(radial->getTexture().get());
  if (auto* particles = dynamic_cast<const engine::particles::ParticleSystemNode*>(&n))
    return missingFileOf(particles->getTexture().get());
  if (auto* skeleton = dynamic_cast<const engine::skeleton::SkeletonNode*>(&n))
    for (const auto& page : skeleton->data().atlas.pages)
      if (std::string name = missingFileOf(page.texture.get()); !name.empty()) return name;
  return {};
}

// What of r is in sight: inside every clip above and the screen.
Rect inSight(Rect r, const Seen& s, const Rect& screen) {
  for (const Clip& c : s.clips) r = intersect(r, c.rect);
  return intersect(r, screen);
}

// A widget's own drawing is named by the widget: its pictures, its label.
const Node* shownAs(const Node* n) {
  const Node* parent = n->getParent();
  if (parent && n->getName().empty() && !dynamic_cast<const engine::ui::Widget*>(n) &&
      dynamic_cast<const engine::ui::Widget*>(parent))
    return parent;
  return n;
}

std::string pathOf(const Node* n) {
  std::vector<std::string> names;
  for (; n; n = n->getParent()) {
    // A scroll view's inner container is part of the view.
    if (auto* scroll = dynamic_cast<const engine::ui::ScrollView*>(n->getParent());
        scroll && scroll->getInnerContainer() == n && n->getName().empty())
      continue;
    std::string name = n->getName();
    if (name.empty()) {
      if (const Node* parent = n->getParent()) {
        const auto& siblings = parent->getChildren();
        for (std::size_t i = 0; i < siblings.size(); ++i)
          if (siblings[i].get() == n) name = "[" + std::to_string(i) + "]";
      } else {
        name = "scene";
      }
    }
    names.push_back(std::move(name));
  }
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

std::string rectText(const Rect& r) {
  return core::strprintf("%ld,%ld %ldx%ld", std::lround(r.minX()), std::lround(r.minY()), std::lround(r.size.width),
                         std::lround(r.size.height));
}

// The text as one short line: at most 24 characters.
std::string quoted(const std::string& s) {
  std::string out;
  int chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80 && ++chars > 24) {
      out += "...";
      break;
    }
    out += c == '\n' || c == '\r' || c == '\t' ? ' ' : static_cast<char>(c);
  }
  return "\"" + out + "\"";
}

bool isAncestor(const Node* a, const Node* n) {
  for (const Node* p = n->getParent(); p; p = p->getParent())
    if (p == a) return true;
  return false;
}

// An ancestor's own drawing: what a widget above the text draws of itself
// (its background picture or fill), not a node put in it.
bool isAncestorsOwnDrawing(const Node& drawer, const Node& text) {
  const Node* parent = drawer.getParent();
  if (!parent || !dynamic_cast<const engine::ui::Widget*>(parent) || !isAncestor(parent, &text)) return false;
  return !dynamic_cast<const engine::ui::Widget*>(&drawer) &&
         !dynamic_cast<const engine::render::SpriteNode*>(&drawer) &&
         !dynamic_cast<const engine::skeleton::SkeletonNode*>(&drawer) && drawer.getName().empty();
}

// The widget whose own label this is (a button's caption, a text
// widget's text), or null.
const Node* ownerOfLabel(const engine::text::Label& label) {
  const Node* parent = label.getParent();
  if (auto* button = dynamic_cast<const engine::ui::Button*>(parent); button && button->getTitleRenderer() == &label)
    return parent;
  if (auto* text = dynamic_cast<const engine::ui::Text*>(parent); text && text->getVirtualRenderer() == &label)
    return parent;
  return nullptr;
}

void checkTaps(const std::vector<Seen>& seen, const Rect& screen, std::vector<std::string>& out) {
  for (const Seen& s : seen) {
    auto* w = dynamic_cast<const engine::ui::Widget*>(s.node);
    if (!w || !w->isEnabled() || !w->isTouchEnabled()) continue;
    const Rect r = contentRect(*s.node, s.world);
    if (r.empty()) continue;
    // Along a scrolling axis only the part in sight counts.
    Rect shown = r;
    for (const Clip& c : s.clips) {
      const Rect cut = intersect(shown, c.rect);
      if (c.scrollX) shown = Rect(cut.minX(), shown.minY(), cut.size.width, shown.size.height);
      if (c.scrollY) shown = Rect(shown.minX(), cut.minY(), shown.size.width, cut.size.height);
    }
    if (shown.empty()) continue;
    bool cut = false;
    for (auto c = s.clips.rbegin(); c != s.clips.rend() && !cut; ++c) {
      if (inside(shown, c->rect) || inside(c->rect, r)) continue;
      const std::string clipName = c->owner->getName().empty() ? pathOf(c->owner) : c->owner->getName();
      out.push_back("clipped tap: " + pathOf(s.node) + " (" + rectText(r) + ") outside " + clipName + " (" +
                    rectText(c->rect) + ")");
      cut = true;
    }
    if (!cut && !inside(shown, screen) && !inside(screen, r))
      out.push_back("off-screen tap: " + pathOf(s.node) + " (" + rectText(r) + ") outside the screen (" +
                    rectText(screen) + ")");
  }
}

struct Drawn {
  std::size_t at;  // in seen
  Rect rect;       // whole
  Rect sight;      // the part in sight
};

// The innermost map panned by dragging that holds the node, or null.
const Node* pannedMapOf(const Seen& s) {
  for (auto c = s.clips.rbegin(); c != s.clips.rend(); ++c)
    if (engine::isPannedByDrag(*c->owner)) return c->owner;
  return nullptr;
}

// The tags a rich text reads ("font", "image"): on a plain label they show
// as written.
bool holdsMarkup(std::string_view s) {
  for (std::size_t at = s.find('<'); at != std::string_view::npos; at = s.find('<', at + 1)) {
    std::string_view rest = s.substr(at + 1);
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    for (std::string_view tag : {std::string_view("font"), std::string_view("image")})
      if (rest.substr(0, tag.size()) == tag && rest.size() > tag.size() &&
          (rest[tag.size()] == '>' || rest[tag.size()] == ' '))
        return true;
  }
  return false;
}

void checkTexts(const std::vector<Seen>& seen, const std::vector<Drawn>& drawn, const Rect& screen,
                std::vector<std::string>& out) {
  // Everything drawn before the last node that covers the whole screen
  // lies on a layer below it.
  std::size_t layer = 0;
  for (const Drawn& d : drawn)
    if (inside(screen, d.sight)) layer = d.at;
  std::map<const Node*, std::size_t> order;
  for (std::size_t i = 0; i < seen.size(); ++i) order[seen[i].node] = i;
  for (const Drawn& t : drawn) {
    const Seen& ts = seen[t.at];
    auto* label = dynamic_cast<const engine::text::Label*>(ts.node);
    if (!label) continue;
    // A widget's own label (a button's caption) is part of the widget's
    // look: it stands where the widget does, under what the widget holds,
    // though the kit draws it over its children.
    std::size_t at = t.at;
    const Node* owner = ownerOfLabel(*label);
    if (owner)
      if (auto it = order.find(owner); it != order.end()) at = it->second;
    if (at < layer || t.sight.empty()) continue;
    if (holdsMarkup(label->getString()))
      out.push_back("markup text: " + pathOf(shownAs(ts.node)) + " (" + rectText(t.rect) + ") " +
                    quoted(label->getString()));
    // Well into a character both ways (a small dot on a caption is); a
    // neighbour that reaches into a line's spacing is not.
    const float line = t.rect.size.height / static_cast<float>(std::max(1, label->getLineCount()));
    const float minW = std::max(4.f, 0.3f * std::min(line, t.rect.size.width));
    const float minH = std::max(4.f, 0.3f * line);
    const Node* map = pannedMapOf(ts);
    const std::optional<Rect> face =
        owner && order.count(owner) ? std::optional<Rect>(contentRect(*owner, seen[order[owner]].world)) : std::nullopt;
    for (const Drawn& c : drawn) {
      if (c.at <= at || c.at == t.at) continue;
      const Seen& cs = seen[c.at];
      if (ts.marked || cs.marked || isAncestor(cs.node, ts.node) || isAncestorsOwnDrawing(*cs.node, *ts.node)) continue;
      // A map's text under what stands over the map (the HUD) is panned out
      // from under it.
      if (map && !isAncestor(map, cs.node)) continue;
      // A plate the widget holds under its whole face is its background:
      // the caption is drawn over it.
      if (face && isAncestor(owner, cs.node) && inside(*face, c.rect)) continue;
      const Rect both = intersect(t.sight, c.sight);
      if (both.size.width < minW || both.size.height < minH) continue;
      out.push_back("covered text: " + pathOf(shownAs(ts.node)) + " (" + rectText(t.rect) + ") " +
                    quoted(label->getString()) + " under " + pathOf(shownAs(cs.node)) + " (" + rectText(c.rect) + ")");
      break;
    }
  }
}

// An icon drawn into a holder the layout sized for it, but far larger than
// that holder and than the text line it stands on: a picture put in at its
// own size where the line wanted it small (a price's currency).
constexpr float kOversize = 1.5f;
constexpr float kOverLine = 2.0f;

void checkIcons(const std::vector<Seen>& seen, const std::vector<Drawn>& drawn, std::vector<std::string>& out) {
  std::map<const Node*, const Drawn*> drawnOf;
  for (const Drawn& d : drawn) drawnOf[seen[d.at].node] = &d;
  std::map<const Node*, const Seen*> seenOf;
  for (const Seen& s : seen) seenOf[s.node] = &s;
  for (const Drawn& d : drawn) {
    const Seen& is = seen[d.at];
    if (!dynamic_cast<const engine::render::SpriteNode*>(is.node) || d.sight.empty()) continue;
    const Node* holder = is.node->getParent();
    const Node* row = holder ? holder->getParent() : nullptr;
    const auto held = holder ? seenOf.find(holder) : seenOf.end();
    if (!row || held == seenOf.end() || !(holder->getContentSize().height > 0)) continue;
    const Rect box = contentRect(*holder, held->second->world);
    if (d.rect.size.height <= kOversize * box.size.height) continue;
    for (const auto& sibling : row->getChildren()) {
      auto* text = dynamic_cast<const engine::ui::Text*>(sibling.get());
      if (!text || sibling.get() == holder || !text->isVisible()) continue;
      auto it = drawnOf.find(text->getVirtualRenderer());
      if (it == drawnOf.end()) continue;
      const Rect& t = it->second->rect;
      // On the icon's line: the text's middle within the icon's height,
      // beside it within a line's height.
      const float line = t.size.height;
      const float mid = t.minY() + line / 2;
      const bool sameLine = mid >= d.rect.minY() && mid <= d.rect.maxY();
      const float gap = std::max(t.minX() - d.rect.maxX(), d.rect.minX() - t.maxX());
      if (!sameLine || gap > line || d.rect.size.height <= kOverLine * line) continue;
      out.push_back("oversized icon: " + pathOf(shownAs(is.node)) + " (" + rectText(d.rect) + ") beside " +
                    pathOf(text) + " (" + rectText(t) + ") " + quoted(text->getString()));
      break;
    }
  }
}

void checkPlaceholders(const std::vector<Seen>& seen, const Rect& screen, std::vector<std::string>& out) {
  for (const Seen& s : seen) {
    const std::string missing = missingFileDrawn(*s.node);
    if (missing.empty() || s.node->getDisplayedOpacity() < kMinOpacity) continue;
    std::optional<Rect> r = drawnRectOf(*s.node, s.world);
    // A node with no size of its own (an emitter) is where it stands.
    if (!r) {
      const engine::Vec2 at = s.world.apply(engine::Vec2(0, 0));
      r = Rect(at.x, at.y, 0, 0);
    }
    const Rect sight = inSight(*r, s, screen);
    const bool point = r->empty() && inside(*r, screen) &&
                       std::all_of(s.clips.begin(), s.clips.end(), [&](const Clip& c) { return inside(*r, c.rect); });
    if (sight.empty() && !point) continue;
    out.push_back("placeholder: " + pathOf(shownAs(s.node)) + " (" + rectText(*r) + ") for missing " + missing);
  }
}

}  // namespace

std::vector<std::string> checkScreen(Node& root, const Rect& screen) {
  std::vector<Seen> seen;
  std::vector<Clip> clips;
  const AffineTransform above = root.getParent() ? root.getParent()->getNodeToWorldTransform() : AffineTransform{};
  walk(root, above, screen, clips, false, seen);
  std::vector<Drawn> drawn;
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (std::optional<Rect> r = drawnRectOf(*seen[i].node, seen[i].world))
      drawn.push_back({i, *r, inSight(*r, seen[i], screen)});
  std::vector<std::string> out;
  checkTaps(seen, screen, out);
  checkTexts(seen, drawn, screen, out);
  checkIcons(seen, drawn, out);
  checkPlaceholders(seen, screen, out);
  return out;
}

void printScreenCheckIfAsked(Node* running) {
  const char* asked = std::getenv("GAME_SCREEN_CHECK");
  if (!asked || !*asked || std::strcmp(asked, "0") == 0) return;
  std::vector<std::string> findings;
  if (running) {
    const engine::Size size = engine::Director::instance().getVisibleSize();
    findings = checkScreen(*running, Rect(0, 0, size.width, size.height));
  }
  for (const std::string& f : findings) std::printf("screen check: %s\n", f.c_str());
  std::printf("screen check: %zu findings\n", findings.size());
  std::fflush(stdout);
}

}  // namespace client
