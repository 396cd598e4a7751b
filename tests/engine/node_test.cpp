#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.hpp"

using engine::Node;

TEST(Node, CleanupRunsEveryHandlerBeforeTheChildren) {
  std::vector<std::string> order;
  auto parent = Node::create();
  auto child = Node::create();
  parent->addChild(child);
  parent->addHandler(Node::Event::Cleanup, [&] { order.push_back("parent 1"); });
  parent->addHandler(Node::Event::Cleanup, [&] { order.push_back("parent 2"); });
  child->addHandler(Node::Event::Cleanup, [&] { order.push_back("child"); });
  auto root = Node::create();
  root->addChild(parent);
  parent->removeFromParent(true);
  EXPECT_EQ(order, (std::vector<std::string>{"parent 1", "parent 2", "child"}));
}

TEST(Node, AChildDetachedByItsParentsCleanupSurvivesUncleaned) {
  auto scene = Node::create();
  auto view = Node::create();
  scene->addChild(view);
  bool viewCleaned = false;
  view->addHandler(Node::Event::Cleanup, [&] { viewCleaned = true; });
  Node* v = view.get();
  scene->addHandler(Node::Event::Cleanup, [v] { v->removeFromParent(false); });
  scene->cleanup();
  EXPECT_FALSE(viewCleaned);
  EXPECT_EQ(view->getParent(), nullptr);
  EXPECT_TRUE(scene->getChildren().empty());
}

TEST(Node, FindChildSearchesDepthFirst) {
  auto root = Node::create();
  auto a = Node::create();
  auto b = Node::create();
  auto deep = Node::create();
  a->setName("a");
  b->setName("target");
  deep->setName("target");
  root->addChild(a);
  a->addChild(deep);
  root->addChild(b);
  EXPECT_EQ(root->findChild("target"), deep.get());
  EXPECT_EQ(root->findChild("none"), nullptr);
}
