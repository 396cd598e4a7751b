/*
 * The panel fills its texts from a building template and the first ore record the mine manager has
 * for it. The second line starts as one plain piece; each value replaces its mark in turn and
 * splits the line further, and the final pieces become the coloured elements of a rich text put in
 * the label's place. All of this happens once, at creation.
 */
#include "app/views/worldmap/respoint/uimine.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/worldmap/minemanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

std::vector<TextPiece> replaceMark(const std::vector<TextPiece>& pieces, std::string_view mark,
                                   const std::string& value) {
  std::vector<TextPiece> out;
  for (const TextPiece& p : pieces) {
    // Values already put in are not searched again, so a value that happens to contain a later
    // mark stays as it is.
    if (p.highlighted) {
      out.push_back(p);
      continue;
    }
    std::size_t from = 0;
    // The search moves on by the mark's length, so the mark must not be empty. Replacing {1} by
    // 120 in "Gives {1} {2}" leaves the plain "Gives ", the highlighted "120" and the plain "
    // {2}", ready for the next mark.
    for (std::size_t at = p.text.find(mark); at != std::string::npos; at = p.text.find(mark, from)) {
      out.push_back({p.text.substr(from, at - from), false});
      out.push_back({value, true});
      from = at + mark.size();
    }
    if (from < p.text.size()) out.push_back({p.text.substr(from), false});
  }
  return out;
}

// The period is in seconds: 50 every 600 seconds is 300 an hour. The test below is worded so that
// a period that is not a number gives 0 too.
double hourlyRecovery(double amount, double period) {
  // A period of 0 or less recovers nothing rather than dividing by it.
  if (!(period > 0)) return 0;
  return 3600 * amount / period;
}

void UIMine::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  tmpl_ = core::arg(args, 0);
  const core::Value p = core::arg(args, 1);
  engine::Node* parent = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  // Closing uses the node's actual parent, since a creator that passed none has placed the panel
  // itself.
  app::nodebits::onClick(boundNode("m_btnClose"),
                         [this] { app::SecondaryView::CloseSecondaryView(getParent(), this); });
  const core::Value name = app::recordField(tmpl_, "name");
  auto* title = dynamic_cast<engine::ui::Text*>(boundNode("txt_Name"));
  if (title) title->setString(core::toDisplayText(name));
  // The text set in the layout serves as the key of the line to look up, so it is read before it
  // is overwritten.
  if (auto* one = dynamic_cast<engine::ui::Text*>(boundNode("txt_DescOne")))
    one->setString(app::Localization::GetDescText(one->getString(), name));

  const double id = app::numberField(tmpl_, "id");
  const core::Value ores = getApp().manager<MineManager>()->GetMineTmpl(id);
  // The ore list counts from 1, and only its first record is described.
  const core::Value first = ores.isTable() ? ores.asTable().get(1.0) : core::Value();
  // Raised before the popup opens, so a mine without data is never shown over its parent.
  if (!first.isTable()) core::raise("can't find mine tmpl on building " + core::formatNumber(id));

  auto* two = dynamic_cast<engine::ui::Text*>(boundNode("txt_DescTwo"));
  if (!two) return;
  pieces_ = {{app::Localization::GetDescText(two->getString()), false}};
  const double perHour =
      hourlyRecovery(app::numberField(first, "recoverAmount"), app::numberField(first, "recoverTime"));
  pieces_ = replaceMark(pieces_, "{1}", core::formatNumber(perHour));
  const int kind = currency::currencyCode(app::numberField(first, "type"));
  pieces_ = replaceMark(pieces_, "{2}", app::Localization::GetDescText(currency::CURRENCY_NAME(kind)));

  auto rich = engine::ui::RichTextWidget::create();
  const engine::ui::Color4B c = two->getTextColor();
  const engine::Color3B plain{c.r, c.g, c.b};
  const engine::Color3B green{kHighlight[0], kHighlight[1], kHighlight[2]};
  int tag = 0;
  for (const TextPiece& piece : pieces_)
    rich->pushBackElement(engine::ui::RichElementText::create(++tag, piece.highlighted ? green : plain, 255, piece.text,
                                                              two->getFontName(), two->getFontSize()));
  // The text keeps the label's box instead of sizing itself to its content, which is what lets a
  // long line wrap; it must come before the size is set.
  rich->ignoreContentAdaptWithSize(false);
  rich->setAnchorPoint({0.5f, 0.5f});
  rich->setContentSize(two->getContentSize());
  rich->setPosition(two->getPosition());
  if (engine::Node* holder = two->getParent()) holder->addChild(rich);
  // The label is only hidden, its font, size, colour and place having been copied to the rich
  // text.
  two->setVisible(false);
  rich_ = rich;
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void registerUIMine() { app::registerView<UIMine>(UIMine::kViewName); }

}  // namespace worldmap
