/*
 * Divides goods entries by template id at kSpecialGoods and sorts each half by its own key. An id
 * of 9999 goes to the list, 10000 to the special goods.
 */
#include "app/models/shop/specialgoods.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"

namespace shop {

SplitGoods splitGoods(std::vector<core::Value> entries) {
  using app::numberField;
  SplitGoods out;
  for (core::Value& e : entries) (numberField(e, "id") >= kSpecialGoods ? out.special : out.list).push_back(e);
  // Stable, so entries sharing a template id keep their incoming order.
  std::stable_sort(out.list.begin(), out.list.end(), [](const core::Value& a, const core::Value& b) {
    return numberField(a, "id") < numberField(b, "id");
  });
  std::stable_sort(out.special.begin(), out.special.end(), [](const core::Value& a, const core::Value& b) {
    return numberField(a, "dataId") < numberField(b, "dataId");
  });
  return out;
}

}  // namespace shop
