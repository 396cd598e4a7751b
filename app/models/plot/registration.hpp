#pragma once

namespace plot {

void registerPlotModels();

}  // namespace plot
