#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/models/currency/currencymanager.hpp"
#include "engine/render/image.hpp"

namespace {

// What an eye takes in at a glance of a small icon: its colour and its outline.
struct Look {
  std::string name;
  double r = 0, g = 0, b = 0;
  std::vector<bool> mask;  // which pixels are drawn
};

Look lookOf(const std::string& field) {
  const std::string path = std::string(GAME_SOURCE_DIR) + "/res/icon/currency/" + field + ".png";
  const engine::render::ImageRead read = engine::render::loadPng(path);
  EXPECT_EQ(read.error, "") << path;
  Look look{field, 0, 0, 0, {}};
  double drawn = 0;
  for (int y = 0; y < read.image.height; ++y)
    for (int x = 0; x < read.image.width; ++x) {
      const engine::render::Rgba p = read.image.at(x, y);
      look.mask.push_back(p.a > 127);
      if (p.a <= 127) continue;
      look.r += p.r;
      look.g += p.g;
      look.b += p.b;
      ++drawn;
    }
  EXPECT_GT(drawn, 0) << path;
  if (drawn > 0) {
    look.r /= drawn;
    look.g /= drawn;
    look.b /= drawn;
  }
  return look;
}

double colourDistance(const Look& a, const Look& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// The share of the drawn pixels of either that the other does not draw.
double outlineDifference(const Look& a, const Look& b) {
  if (a.mask.size() != b.mask.size()) return 1;
  double differ = 0, either = 0;
  for (std::size_t i = 0; i < a.mask.size(); ++i) {
    differ += a.mask[i] != b.mask[i];
    either += a.mask[i] || b.mask[i];
  }
  return either > 0 ? differ / either : 0;
}

// Every currency a price or reward draws has a stand-in icon that no other
// currency's could be taken for: its mean colour stands well apart, or its
// outline does. The premium currency beside the common coin was once two
// yellow discs.
TEST(CurrencyIcons, EveryCurrencyIsToldApartAtAGlance) {
  constexpr double kColourApart = 55;  // of 441 between black and white
  constexpr double kOutlineApart = 0.15;
  std::vector<Look> looks;
  for (int code = 1; code <= 13; ++code) looks.push_back(lookOf(std::string(currency::CURRENCY_NAME(code))));
  for (std::size_t i = 0; i < looks.size(); ++i)
    for (std::size_t j = i + 1; j < looks.size(); ++j) {
      const double colour = colourDistance(looks[i], looks[j]);
      const double outline = outlineDifference(looks[i], looks[j]);
      EXPECT_TRUE(colour >= kColourApart || outline >= kOutlineApart)
          << looks[i].name << " and " << looks[j].name << ": colours " << colour << " apart, outlines " << outline;
    }
}

}  // namespace
