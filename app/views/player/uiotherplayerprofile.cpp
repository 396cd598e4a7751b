/*
 * Draws the window once from the record passed at opening. onCreate binds the layout, keeps the
 * parent and the record, fills the labels and then hands the view to SecondaryView. sendMail reads
 * the kept record again when its button is pressed, and close needs the kept parent to take the
 * popup down.
 */
#include "app/views/player/uiotherplayerprofile.hpp"

#include <array>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/player/profilebits.hpp"
#include "engine/director.hpp"
#include "packages/mvc/myapp.hpp"

namespace player {

using namespace app::nodebits;

void UIOtherPlayerProfile::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value& p = core::arg(args, 0);
  // Only a host value that is a node counts as the parent. The pointer form of dynamic_cast gives
  // null for another kind of object, and the running scene then stands in.
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  if (!parent_) parent_ = engine::Director::instance().getRunningScene();
  record_ = core::arg(args, 1);
  auto& app = getApp();
  drawLevel(app, *this, record_);
  wireHints(*this, record_);

  // An id of 0 stands for no alliance: the flag is drawn from zeros and lbNoGuild takes the place
  // of the title and name.
  const bool guild = app::numberField(record_, "guildId") != 0;
  if (guild)
    drawFlag(app, *this, app::recordField(record_, "guildFlag"), app::recordField(record_, "guildFColor"),
             app::recordField(record_, "guildFEmblem"));
  else
    drawFlag(app, *this, core::Value(0), core::Value(0), core::Value(0));
  show(bound(*this, "lbGuildTitle"), guild);
  show(bound(*this, "lbGuildName"), guild);
  show(bound(*this, "lbNoGuild"), !guild);
  if (guild) {
    setText(bound(*this, "lbGuildTitle"), app::textField(record_, "guildTitle"));
    // The order matters to the label's format: the short name comes first, the full name second.
    const core::Value names[] = {core::Value(app::textField(record_, "guildTinyName")),
                                 core::Value(app::textField(record_, "guildName"))};
    setFormat(bound(*this, "lbGuildName"), core::Args(names, 2));
  }
  drawAttrs(*this, {app::numberField(record_, "attack"), app::numberField(record_, "defence"),
                    app::numberField(record_, "magic"), app::numberField(record_, "soldiers")});
  const core::Value power(app::numberField(record_, "fightPower"));
  setFormat(bound(*this, "lbPlayerFightPower"), core::Args(&power, 1));

  onClick(bound(*this, "btnClose"), [this] { close(); });
  show(bound(*this, "btBlackList"), false);
  onClick(bound(*this, "btSendMail"), [this] { sendMail(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UIOtherPlayerProfile::sendMail() {
  const core::Value& own = getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID;
  // The refusal needs an own id that is a number; with any other value the comparison is skipped
  // and the letter view opens.
  if (own.isNumber() && app::numberField(record_, "playerId") == own.asNumber()) {
    app::toasts().show(kNotToSelf, false);
    return;
  }
  const core::Value args[] = {core::Value(1), core::Value(app::textField(record_, "name"))};
  app::sceneViews().open(kWriteView, core::Args(args, 2));
}

void UIOtherPlayerProfile::close() { app::SecondaryView::CloseSecondaryView(parent_, this); }

}  // namespace player
