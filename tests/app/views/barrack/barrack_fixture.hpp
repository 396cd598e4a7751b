#pragma once
// The academy's popups over the shop windows' app: the academy model on the
// game's tables, the academy views, and the icons their items and prices
// draw.

#include "app/models/barrack/registration.hpp"
#include "app/views/barrack/registration.hpp"
#include "tests/app/views/shop/shopview_fixture.hpp"

namespace barracktest {

class AcademyViews : public shoptest::ShopViews {
 protected:
  void SetUp() override {
    ShopViews::SetUp();
    barrack::registerBarrackModels();
    barrack::registerBarrackViews();
    for (const char* icon : {"icon/item/5301.png", "icon/item/5302.png", "icon/item/5303.png", "icon/item/5304.png",
                             "icon/item/5305.png", "icon/item/5320.png", "icon/item/151.png", "icon/item/101.png",
                             "icon/currency/soldierium.png", "icon/currency/skillExp.png"})
      writePng(icon);
  }
};

}  // namespace barracktest
