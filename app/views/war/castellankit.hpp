#pragma once
// What the castellan challenge window and the own big city's detail share:
// the garrison's teams built and scaled to the world level, a battle
// team's hero as display data, the hero head kept in a holder, and the
// castellan block (holder, term, protection, income per hour) drawn from
// the mirror.

#include <functional>
#include <optional>
#include <string>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
class ViewBase;
}  // namespace app
namespace heroview {
class UIHeroHead;
}

namespace war {

// The battle team of an enemy team template scaled to the "wartime"
// oreLevel; nothing when the template gives none.
core::Value garrisonTeam(app::MyApp& app, double teamTmplId);
// The hero of the city's first garrison team, scaled; nothing for none.
core::Value garrisonHero(app::MyApp& app, double cityId);
// The hero head made once in the holder; null without a holder.
heroview::UIHeroHead* heroHeadIn(app::MyApp& app, engine::Node* holder);
// Draws the hero (a display record, or nothing: the empty look) with no
// tap and no marks.
void showHero(app::MyApp& app, engine::Node* holder, const core::Value& hero);
// A refusal: the text looked up, as a bad-news toast.
void badNews(const std::string& text);
// Whether the war's stage bars casting phantoms.
bool phantomsBarred(app::MyApp& app);
// The city's phantom window, or the refusal while phantoms are barred.
void openShadow(app::MyApp& app, double cityId);

// The castellan block of a view: ndCastellanHead, lbCastellanName,
// lbCastellanTime, lbCastellanTimeEmpty, lyCastellanProtect with
// lbCastellanProtectTime, btCastellan, ndRwdVal and ndRwdType.
class CastellanBlock {
 public:
  // income: the template's income per period; currencyCode its currency.
  CastellanBlock(app::ViewBase& owner, double cityId, double income, int currencyCode)
      : owner_(owner), cityId_(cityId), income_(income), currency_(currencyCode) {}
  // Draws the post's holder; a protection that ends while shown draws the
  // block again.
  void draw();

 private:
  app::ViewBase& owner_;
  double cityId_;
  double income_;
  int currency_;
};

}  // namespace war
