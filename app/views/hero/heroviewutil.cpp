/*
 * Hands the check unchanged to the app-level function of the same name.
 */
#include "app/views/hero/heroviewutil.hpp"

#include "app/controls/component/funcopen.hpp"
#include "app/models/hero/heromanager.hpp"

namespace heroview {

bool funcOpen(app::MyApp& app, int func) { return app::funcOpen(app, func); }

}  // namespace heroview
