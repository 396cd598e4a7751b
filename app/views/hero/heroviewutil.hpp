#pragma once
// Small helpers the hero screens share.

#include <functional>

#include "engine/node.hpp"
#include "packages/mvc/myapp.hpp"

namespace hero {
class HeroManager;
}

namespace heroview {

// The hero model ("hero.heromanager").
hero::HeroManager& heroModel(app::MyApp& app);

// Whether the tutorial ("guide.guidemgr") has opened the function; closed
// without a tutorial.
bool funcOpen(app::MyApp& app, int func);

// The node, when a widget, takes touches and runs fn on a click.
void onTap(engine::Node* node, std::function<void()> fn);

}  // namespace heroview
