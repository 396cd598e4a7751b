/*
 * Builds the hint's text from a building's effect lines and lays it out in a rich text whose wrap
 * width is taken from the text itself.
 */
#include "app/views/campaignmap/hintcityfarm.hpp"

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/fiefrules.hpp"
#include "app/views/campaignmap/upgradeinfo.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace campaignmap {

std::string fiefHintText(const core::Value& tmpl, double level) {
  std::string out;
  // Effect lines count from 1, and the first empty one is the sole way out of the loop, so a gap
  // hides whatever follows it.
  for (int i = 1;; ++i) {
    const std::string line = GetUpgradeInfo(tmpl, level, i);
    if (line.empty()) break;
    if (i > 1) out += "\n";
    out += cutBeforeNextLevel(line);
  }
  return out;
}

void HintCityFarm::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  text = fiefHintText(core::arg(args, 0), core::arg(args, 1).numberOr(1));
  app::RichText* desc = app::nodebits::richOn(app::nodebits::bound(*this, "lbDesc"), 18);
  // The text member is already filled, whether or not the label exists.
  if (!desc) return;
  desc->setString(text);
  desc->formatText();
  // Its own width becomes the wrap width, so the panel keeps that size.
  desc->setMaxWidth(desc->getContentSize().width);
  desc->formatText();
}

void registerHintCityFarm() { app::registerView<HintCityFarm>(HintCityFarm::kViewName); }

}  // namespace campaignmap
