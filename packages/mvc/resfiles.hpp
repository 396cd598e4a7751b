#pragma once
// Which files of a resource item are not there. The loaders drop a request
// for a missing file without ever calling back, so whoever waits for a load
// checks first and leaves such items out instead of waiting forever.

#include <string>

#include "packages/resource/resitem.hpp"

namespace app {

// The first file of the item that the search paths do not find, or "".
// Kinds without files of their own ("particle", unknown ones) give "".
std::string missingResourceFile(const ResItemInfo& item);

// Reports a missing file of an item left out of a load: an error line when
// placeholder art is off, an info line when it is on (the platform then
// draws a placeholder for whatever names the file).
void reportMissingResourceFile(const std::string& what, const std::string& file);

}  // namespace app
