#pragma once

namespace plot {

void registerPlotViews();

}  // namespace plot
