#include "app/views/war/country/uiwarcountryupgrade.hpp"

#include <algorithm>
#include <utility>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/host.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::country {

using namespace app::nodebits;

namespace {

const core::MemberTable<UIWarCountryUpgrade>& members() {
  static const auto table = [] {
    core::MemberTable<UIWarCountryUpgrade> t;
    t.field("ForceClose", [](UIWarCountryUpgrade&) { return core::Value(UIWarCountryUpgrade::ForceClose); });
    return t;
  }();
  return table;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

}  // namespace

core::Value UIWarCountryUpgrade::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

std::vector<std::string> UIWarCountryUpgrade::openedTitles(app::MyApp& app, double before, double after) {
  const core::Value titles = app.manager<campaignmap::CampaignMapMgr>()->GetWarTitleTmpl();
  std::vector<std::pair<double, std::string>> opened;
  if (titles.isTable()) {
    titles.asTable().forEach([&](const core::Value& key, const core::Value& title) {
      const std::optional<double> at = app::numberFieldIf(title, "countrylevel");
      if (key.isNumber() && at && *at > before && *at <= after)
        opened.emplace_back(key.asNumber(), app::textField(title, "name"));
    });
  }
  std::sort(opened.begin(), opened.end());
  std::vector<std::string> out;
  for (auto& [level, name] : opened) out.push_back(std::move(name));
  return out;
}

void UIWarCountryUpgrade::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = parentArg(args);
  const double before = core::arg(args, 1).numberOr(0);
  const double after = core::arg(args, 2).numberOr(0);
  // However it goes, the tutorial drops it and looks for what comes next.
  addHandler(engine::Node::Event::Cleanup, [this] {
    if (app::Tutorial* tutorial = app::tutorial()) tutorial->onGuideViewClose(this);
  });
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });

  const bool fall = before > after;
  show(bound(*this, "lyBg", 1), fall);
  show(bound(*this, "lyBg", 2), before < after);
  if (engine::Node* page = bound(*this, "lyBg", fall ? 1 : 2)) {
    const core::Value level(after);
    setFormat(bound(*page, "lbCountryLv"), core::Args(&level, 1));
    if (!fall) {
      engine::Node* line = bound(*page, "lbOpenWorkName");
      const std::vector<std::string> names = openedTitles(getApp(), before, after);
      if (names.empty()) {
        show(line, false);
        if (engine::Node* other = bound(*page, "ndOther"))
          other->setPosition({other->getPosition().x, line ? line->getContentSize().height / 2 : 0});
      } else {
        const core::Value text(joined(names));
        setFormat(line, core::Args(&text, 1));
      }
    }
  }
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void registerUIWarCountryUpgrade() { app::registerView<UIWarCountryUpgrade>(UIWarCountryUpgrade::kViewName); }

}  // namespace war::country
