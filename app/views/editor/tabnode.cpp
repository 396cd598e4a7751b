/*
 * Builds a tab from a background draw node and a text button laid over it, then repaints the
 * background when the owner says which tab is current. A tap just reports the name: the tab does
 * not light itself, the owner does that through Update.
 */
#include "app/views/editor/tabnode.hpp"

#include "app/views/editor/editorkit.hpp"
#include "core/log.hpp"

namespace editor {

core::Ref<TabNode> TabNode::create(std::string name, engine::Size size, float labelSize,
                                   std::function<void(const std::string&)> onSelect) {
  core::Ref<TabNode> t(new TabNode());
  t->name = name;
  t->size_ = size;
  t->setContentSize(size);
  auto draw = engine::render::DrawNode::create();
  t->drawNode = draw.get();
  t->addChild(draw);
  // The button holds the tab as a plain pointer: it is the tab's own child, and a Ref here would
  // make the two keep each other alive.
  auto b = textButton(
      name,
      [tab = t.get(), select = std::move(onSelect)] {
        core::printInfo("sel button clicked");
        if (select) select(tab->name);
      },
      labelSize, size);
  b->setAnchorPoint({0.5f, 0.5f});
  b->setPosition(size.width / 2, size.height / 2);
  t->button = b.get();
  t->addChild(b);
  // The first paint has to wait until size_ and drawNode are set, since Update uses both.
  t->Update(false);
  return t;
}

void TabNode::Update(bool current) {
  light_ = current;
  const float grey = current ? 0.8f : 0.2f;
  // A draw node adds up its shapes, so without clearing the half-transparent rectangles would pile
  // up.
  drawNode->clear();
  drawNode->drawSolidRect({0, 0}, {size_.width, size_.height}, {grey, grey, grey, 0.5f});
}

}  // namespace editor
