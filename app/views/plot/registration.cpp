/*
 * Passes the registration on to the plot view's own function.
 */
#include "app/views/plot/registration.hpp"

#include "app/views/plot/uiplot.hpp"

namespace plot {

void registerPlotViews() { registerUIPlot(); }

}  // namespace plot
