#pragma once

namespace war::lostcity {

void registerLostCityViews();

}  // namespace war::lostcity
