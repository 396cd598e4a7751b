/*
 * Passes the plot models' registration on to the plot manager's.
 */
#include "app/models/plot/registration.hpp"

#include "app/models/plot/plotmgr.hpp"

namespace plot {

void registerPlotModels() { registerPlotMgr(); }

}  // namespace plot
