/*
 * Builds the popup in one pass: each entry of the groups table becomes a sub-view under ndGrp, and
 * the reward views made for it join the shared entries_ list. Positions and background size are
 * worked out after that loop, because they depend on the final number of groups. The close is
 * armed last, once the content is in place.
 */
#include "app/views/bag/uibagmultget.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/error.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace bag {

void UIBagMultGet::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = nodeArg(core::arg(args, 0));
  if (!parent_) core::raise("UIBagMultGet: the parent is not a node");
  const core::Value& groups = core::arg(args, 1);
  flyIn_ = core::arg(args, 2).truthy();
  EntryOptions options;
  // A missing flag counts as on, so nil is tested before truthiness; an explicit false turns
  // quality off.
  options.quality = core::arg(args, 3).isNil() || core::arg(args, 3).truthy();
  if (core::arg(args, 4).isCallable()) options.tap = core::arg(args, 4).callableRef();
  engine::Node* grp = app::ViewUtil::BoundNode(*this, "ndGrp");
  engine::Node* grpSpace = app::ViewUtil::BoundNode(*this, "ndGrpSpace");
  if (!grp) core::raise("UIBagMultGet: the layout has no ndGrp");
  // The spacing is the height of ndGrp above its marker node. Without the marker it is 0, and the
  // groups share one position.
  const float g = grpSpace ? grp->getPosition().y - grpSpace->getPosition().y : 0;
  if (groups.isTable())
    groups.asTable().forEach([&](const core::Value&, const core::Value& group) {
      const core::Value argv[] = {core::Value(kGroupLayout)};
      core::Ref<app::ViewBase> view = getApp().createView(app::UIEmptyView::kViewName, core::Args(argv, 1));
      grp->addChild(view);
      const core::Value title = app::recordField(group, "title");
      if (title.isNil()) {
        // Hidden so that the layout's own label text does not show for an untitled group.
        if (engine::Node* t = app::ViewUtil::BoundNode(*view, "lbTitle")) t->setVisible(false);
      } else {
        setTitle(*view, title);
      }
      if (engine::Node* item = app::ViewUtil::BoundNode(*view, "ndItem")) {
        auto made = buildEntries(*item, markerSpacing(item, app::ViewUtil::BoundNode(*view, "ndItemSpace")),
                                 app::recordField(group, "dropList"), options);
        entries_.insert(entries_.end(), made.begin(), made.end());
      }
      groups_.push_back(view);
    });
  const float m = static_cast<float>(groups_.size());
  // With 3 groups and a spacing of 100 the heights are 100, 0 and -100, first group on top; a
  // single group sits at 0.
  for (std::size_t j = 0; j < groups_.size(); ++j)
    groups_[j]->setPosition(0, (m - 1) * g / 2 - static_cast<float>(j) * g);
  // The background grows about its centre, so the groups stay inside it.
  if (engine::Node* bg = app::ViewUtil::BoundNode(*this, "lyBg"); bg && m > 1) {
    const engine::Size size = bg->getContentSize();
    // With 3 groups and a spacing of 100 the height grows by 200 and the position drops by 100.
    bg->setContentSize({size.width, size.height + (m - 1) * g});
    bg->setPosition(bg->getPosition().x, bg->getPosition().y - (m - 1) * g / 2);
  }
  armClose(app::ViewUtil::BoundNode(*this, "lyTouch"), nullptr, kCloseTime);
}

void registerUIBagMultGet() { app::registerView<UIBagMultGet>(UIBagMultGet::kViewName); }

}  // namespace bag
