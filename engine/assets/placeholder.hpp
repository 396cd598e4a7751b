#pragma once
// Placeholder art: the setting, the pictures and the one warning per name.

#include <memory>
#include <string>

#include "engine/render/texture.hpp"

namespace engine::assets {

// Frames and images of unknown size get this size.
constexpr int kPlaceholderSize = 64;

// Logs "placeholder art for <name>: <why>" once per name (an info line).
void warnPlaceholder(const std::string& name, const std::string& why);
// Forgets which names were warned about (tests).
void resetPlaceholderWarnings();
// Forgets setPlaceholderArt, so GAME_PLACEHOLDER_ART is read again (tests).
void resetPlaceholderSetting();
std::shared_ptr<render::Texture> placeholderTexture(const std::string& name, int width, int height);

}  // namespace engine::assets
