#pragma once
// The player's record of a kind by its data id, as the hero, skill and
// smithy windows look their rows up.

#include <string_view>

#include "core/value.hpp"

namespace app {

class MyApp;

// The record of tag with that dataId, or nothing.
core::Value recordById(MyApp& app, std::string_view tag, double dataId);

}  // namespace app
