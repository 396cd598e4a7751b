#pragma once
// What the tavern's draws cost as the player holds things now, drawn with
// the cost display: crystal for the normal and daily draws; coupons for a
// gold draw while enough are held (with the number held), else gold.

#include "app/models/cost/costmgr.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}

namespace tavern {

struct DrawPrice {
  cost::Cost cost;
  bool coupons = false;
};

double heldCoupons(app::MyApp& app);
DrawPrice drawPrice(app::MyApp& app, int style, double amount);
// The price centred on the node's origin (red when unaffordable).
void setPrice(app::MyApp& app, engine::Node& place, const DrawPrice& price);
// The tavern record's amount field (0 without a record).
double dailyRecordAmount(app::MyApp& app);
// The tavern record, or nothing.
core::Value tavernRecord(app::MyApp& app);
// Whether the next single gold draw is free as the tavern's screens show
// it: without a record (the server has not set a time yet) or once the
// server time is past goldFreeTime. The red dots outside ask
// TavernMgr::HaveFreeTimes, which is false without a record.
bool freeDrawReady(app::MyApp& app);

}  // namespace tavern
