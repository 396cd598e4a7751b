/*
 * Walks the quest rows once to pick the one to show, and tracks which tags want a highlight lit.
 */
#include "app/models/city/quicktask.hpp"

namespace city::quicktask {

Choice Choose(const std::vector<Row>& rows, const SortOf& sortOf) {
  Choice c;
  std::optional<double> bestSort;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    if (r.tmplId >= kSevenDayFirst && r.tmplId <= kSevenDayLast) continue;
    const std::optional<double> sort = sortOf(r.tmplId);
    if (!sort) continue;
    // Set before the ranking test, so a row that loses on sort still counts.
    if (r.completeTmplId > 0) c.anyReward = true;
    if (bestSort && !(*sort < *bestSort)) continue;
    double show = r.tmplId;
    if (r.value < 0) {
      // Leaves bestSort alone, so a finished row with nothing to show cannot block later rows.
      if (!(r.completeTmplId > 0) || !sortOf(r.completeTmplId)) continue;
      show = r.completeTmplId;
    }
    bestSort = sort;
    c.row = i;
    c.showTmplId = show;
    c.rewardWaits = r.value < 0 && r.completeTmplId > 0;
  }
  return c;
}

}  // namespace city::quicktask

namespace city::quicktask {

void LightTags::set(const std::string& tag, bool enabled) {
  if (enabled) {
    if (!tags_) tags_.emplace();
    tags_->insert(tag);
    return;
  }
  // No set exists while no tag is on.
  if (!tags_) return;
  tags_->erase(tag);
  if (tags_->empty()) tags_.reset();
}

}  // namespace city::quicktask
