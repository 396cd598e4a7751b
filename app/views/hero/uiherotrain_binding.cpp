// What data may read on the hero training window.

#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/hero/uiherotrain.hpp"

namespace heroview {
namespace {

// Named arrays, because a string literal can't be a template argument and boundLayer takes its
// node name as one.
constexpr char kTrain[] = "lyTrain";
constexpr char kTraining[] = "lyTraining";
constexpr char kTrainComplete[] = "lyTrainComplete";

// The tutorial asks whether these layers are there.
template <const char* Name>
core::Value boundLayer(UIHeroTrain& v) {
  // Looked up at each read, so the answer follows the nodes the view has at that moment.
  return app::nodebits::nodeValue(app::nodebits::bound(v, Name));
}

const core::MemberTable<UIHeroTrain>& members() {
  // Built at the first call and shared by all training windows. heroAry needs a getter of its own,
  // since the vector has to be turned into one Value.
  static const auto table = [] {
    core::MemberTable<UIHeroTrain> t;
    t.field("hero", &UIHeroTrain::hero)
        .field("heroTrain", &UIHeroTrain::heroTrain)
        .field("heroAry", [](UIHeroTrain& v) { return core::Value(app::rowsValue(v.heroAry)); })
        .field("lyTrain", boundLayer<kTrain>)
        .field("lyTraining", boundLayer<kTraining>)
        .field("lyTrainComplete", boundLayer<kTrainComplete>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIHeroTrain>& UIHeroTrain::memberTable() { return members(); }

}  // namespace heroview
