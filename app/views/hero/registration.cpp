/*
 * Gathers the hero views' registration functions behind one call, so that start-up code need not
 * know the separate views. Nothing is created here.
 */
#include "app/views/hero/registration.hpp"

#include "app/views/hero/herolistpage.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/levelup.hpp"
#include "app/views/hero/uihero.hpp"
#include "app/views/hero/uiherocommon.hpp"
#include "app/views/hero/uiherocommonnode.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/hero/uiherolistpagesoul.hpp"
#include "app/views/hero/uiherosacrifice.hpp"
#include "app/views/hero/uiheroselectskill.hpp"
#include "app/views/hero/uiheroskilldel.hpp"
#include "app/views/hero/uiheroskilllearn.hpp"
#include "app/views/hero/uiheroskillupgrade.hpp"
#include "app/views/hero/uiherotalentrand.hpp"
#include "app/views/hero/uiherotrain.hpp"
#include "app/views/hero/uiheroupgradestar.hpp"

namespace heroview {

void registerHeroViews() {
  registerUIHeroHead();
  // The hero cells create their head by name in onCreate, not while registering. What counts is
  // that both names are registered before the first cell is made.
  registerHeroWidgets();
  registerSoulViews();
  // The hero announcement also creates a head by name when it opens.
  registerLevelUpViews();
  registerSacrificeView();
  registerHeroListViews();
  registerHeroDetailViews();
  registerHeroCommonView();
  registerHeroCommonNode();
  registerUpgradeStarView();
  registerSelectSkillView();
  registerSkillLearnView();
  registerSkillUpgradeViews();
  registerSkillDelView();
  registerTalentRandView();
  registerTrainViews();
}

}  // namespace heroview
