#pragma once
// Shows, texts, colours and grey for bound nodes that may be missing: each
// takes null and leaves it be, and a node of another kind than a text
// keeps its look.

#include <string>

#include "engine/node.hpp"

namespace app::nodebits {

void show(engine::Node* n, bool on);
void setText(engine::Node* n, const std::string& text);
void setColour(engine::Node* n, unsigned char r, unsigned char g, unsigned char b);
void grey(engine::Node* n, bool on);

}  // namespace app::nodebits
