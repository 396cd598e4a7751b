/*
 * Wraps the look-up and changing of bound nodes so that views can chain the calls without testing
 * each result. A look-up that finds nothing, or a node of another kind, gives null, and the
 * setters do nothing on null. The rich text helpers make their node on first use and find it again
 * by a tag, and recordById reads a single player record by its id.
 */
#include "app/views/equip/equipviewutil.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/forge/forgemanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/myapp.hpp"

namespace equip {

engine::Node* bound(engine::Node& view, std::string_view name) { return app::ViewUtil::BoundNode(view, name); }
engine::Node* bound(engine::Node& view, std::string_view name, double index) {
  return app::ViewUtil::BoundNode(view, name, index);
}
engine::ui::Button* boundButton(engine::Node& view, std::string_view name) {
  // The cast gives null both for a missing node and for one that is not a button, so a caller
  // cannot tell the two apart.
  return dynamic_cast<engine::ui::Button*>(bound(view, name));
}
engine::ui::Text* boundText(engine::Node& view, std::string_view name) {
  return dynamic_cast<engine::ui::Text*>(bound(view, name));
}

void show(engine::Node* node, bool on) {
  if (node) node->setVisible(on);
}

void setText(engine::Node* node, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
}

void setFormat(engine::Node* node, core::Args args) {
  // The cast is only a test: SetLocalString gets the plain node, and a node that is not a text is
  // left alone.
  if (dynamic_cast<engine::ui::Text*>(node)) app::ViewUtil::SetLocalString(node, args);
}

app::RichText* richOn(engine::Node* place, float fontSize) {
  // The tag marks the child made here, so no other child of a placeholder may use it with a
  // RichText.
  constexpr int kRichTag = 0x7e01;
  if (!place) return nullptr;
  // An existing text is returned as it is, so fontSize counts only on the first call: asking for
  // 22 and later for 30 leaves it at 22.
  if (auto* r = dynamic_cast<app::RichText*>(place->getChildByTag(kRichTag))) return r;
  core::Ref<app::RichText> r = app::RichText::create("", 0, engine::Color3B{255, 255, 255}, {}, {}, fontSize);
  r->setAnchorPoint({0, 0.5f});
  r->setTag(kRichTag);
  place->addChild(r);
  // The placeholder owns the text, so the returned pointer is good only as long as it stays a
  // child there.
  return r.get();
}

void setRich(engine::Node* place, const std::string& markup) {
  if (app::RichText* r = richOn(place)) r->setString(markup);
}

void onClick(engine::ui::Button* bt, std::function<void()> fn) {
  // fn is called without a test, so it must not be empty: calling an empty std::function throws.
  if (bt) bt->addClickEventListener([fn = std::move(fn)](engine::ui::Widget*) { fn(); });
}

void setGrey(engine::ui::Button* bt, bool grey) {
  // Only the look changes here; a caller that wants a grey button to do nothing has to check that
  // in its click function.
  if (bt) bt->setBright(!grey);
}

core::Value recordById(app::MyApp& app, std::string_view tag, double dataId) {
  auto filter = core::Table::map({{core::Value("dataId"), core::Value(dataId)}});
  core::Ref<core::HostObject> r = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag, filter.get());
  // A missing record becomes an empty Value rather than a Value around a null reference, so
  // callers need to test for just one kind of nothing.
  return r ? core::Value(r) : core::Value();
}

}  // namespace equip
