#pragma once
// Lowering a team's fatigue with the fatigue item: the item-use dialog over
// the running scene ("使用后减少{1}点疲劳", the largest amount the items
// that clear the team's fatigue at the moment the dialog asks), then
// "疲劳值已经清空" when the fatigue ran out meanwhile, else
// War_TeamTiredClear (player, team, amount) waited on, "使用成功" or the
// error text. The team page and the war dispatch cards share it.

#include "packages/mvc/viewbase.hpp"

namespace team {

// The fatigue points one fatigue item removes; 0 without its template.
double fatiguePerItem(app::MyApp& app);
// Opens the dialog for the team record's id, owned by owner (a reply after
// owner is gone is dropped). Without the item's template, or with one that
// removes no points, nothing opens: false.
bool clearFatigueWithItems(app::ViewBase& owner, double teamId);

}  // namespace team
