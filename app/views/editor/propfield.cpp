/*
 * Ties one field of a record table to an on-screen row. A create function lays out label and
 * control once; Update then binds a table and shows its field, and may be called again for another
 * table. A finished edit or choice writes straight into the bound table, which the row shares by
 * reference, and then dispatches the tag, so the write is done before listeners run.
 */
#include "app/views/editor/propfield.hpp"

#include "app/controls/common/notifydispatch.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/popupselect.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "core/log.hpp"

namespace editor {
namespace {

constexpr const char* kEditBackground = "editor/orange_edit.png";

// A null table reads as nil, so the multiple choice row can pass an unbound obj through without a
// check of its own.
core::Value field(const core::Ref<core::Table>& obj, const std::string& name) {
  return obj ? obj->get(std::string_view(name)) : core::Value();
}

}  // namespace

// The width returned is where the caller's control starts: in a row 300 wide with a label of 80,
// the control stands at x = 80 and takes the other 220.
float rowLabel(engine::Node& row, const std::string& text) {
  auto l = label(text, ViewConfig::FontSize);
  l->setAnchorPoint({0, 0.5f});
  l->setPosition(0, ViewConfig::PropHeight / 2);
  row.addChild(l);
  return l->getContentSize().width;
}

// ---- shared ----

void PropertyRow::init(std::string name, std::string type, float textfiledw, core::Value changeNotify) {
  propname = std::move(name);
  proptype = std::move(type);
  changeNotify_ = std::move(changeNotify);
  setContentSize({textfiledw, ViewConfig::PropHeight});
}

// Listeners run before this returns and may call Update on this very row, so callers finish their
// own changes first.
void PropertyRow::notify() const { app::NotifyDispatch::DispatchNotification(changeNotify_); }

void ChoiceRow::initChoice(std::string name, std::string type, float textfiledw, core::Value changeNotify,
                           const std::string& separator) {
  init(std::move(name), std::move(type), textfiledw, std::move(changeNotify));
  const float labelWidth = rowLabel(*this, propname + separator);
  // A label wider than the row leaves the button 1 wide, not negative: 100 - 120 gives 1.
  auto b = textButton(
      "nil", [this] { open(); }, ViewConfig::FontSize,
      {std::max(textfiledw - labelWidth, 1.0f), ViewConfig::PropHeight}, true);
  b->setAnchorPoint({0, 0.5f});
  b->setPosition(labelWidth, ViewConfig::PropHeight / 2);
  menuLabel = b.get();
  addChild(b);
}

void ChoiceRow::show(const std::string& text) { setButtonText(*menuLabel, text); }

// ---- Property ----

core::Ref<Property> Property::create(std::string propname, std::string proptype, float textfiledw,
                                     core::Value changeNotify) {
  core::Ref<Property> p(new Property());
  p->init(std::move(propname), std::move(proptype), textfiledw, std::move(changeNotify));
  // init has moved the arguments away, so from here on only the members hold the name and type.
  const float labelWidth = rowLabel(*p, p->propname + " : ");
  auto box =
      engine::ui::EditBox::create({std::max(textfiledw - labelWidth, 1.0f), ViewConfig::FontSize + 4}, kEditBackground);
  box->setAnchorPoint({0, 0.5f});
  box->setPosition(labelWidth, ViewConfig::PropHeight / 2);
  box->setFont(ViewConfig::Font, ViewConfig::FontSize);
  box->setFontColor({0, 255, 0, 255});
  box->setPlaceHolder("输入值");
  box->setPlaceholderFontColor({255, 255, 255, 255});
  box->setReturnType(engine::ui::EditBox::KeyboardReturnType::Done);
  box->setInputMode(p->proptype == "number" ? engine::ui::EditBox::InputMode::Numeric
                                            : engine::ui::EditBox::InputMode::SingleLine);
  // The box is a child of the row, so a counted reference captured here would form a cycle and
  // keep both alive; hence the plain pointer. If one edit reports both events, the second finds
  // the text equal to shown_ and writes nothing.
  box->addEventListener([self = p.get()](const std::string& event, engine::ui::EditBox*) {
    if (event == "ended" || event == "return") self->onEditEnded();
  });
  p->editID = box.get();
  p->addChild(box);
  // Needs editID, set just above, since Update writes into the box.
  p->Update(nullptr);
  return p;
}

void Property::Update(core::Ref<core::Table> o) {
  obj = std::move(o);
  if (!obj) {
    shown_ = "nil";
  } else if (proptype == "array") {
    shown_ = joinedList(obj->get(std::string_view(propname))).value_or("nil");
  } else {
    shown_ = valueText(obj->get(std::string_view(propname)));
  }
  editID->setText(shown_);
}

void Property::onEditEnded() {
  const std::string text = editID->getText();
  if (!obj) {
    editID->setText("nil");
    shown_ = "nil";
    return;
  }
  // An edit that leaves the shown text as it was changes nothing: ending
  // the edit of an absent field must not store "nil" or false.
  if (text == shown_) return;
  core::Value v = typedValue(proptype, text);  // a bad list raises: nothing stored
  obj->set(propname, std::move(v));
  // Set before notify: a listener's Update may put the stored value's own text in the box and in
  // shown_, and assigning the typed text afterwards would part the two.
  shown_ = text;
  notify();
}

// ---- PropertySelect ----

core::Ref<PropertySelect> PropertySelect::create(std::string propname, std::string proptype, float textfiledw,
                                                 core::Value changeNotify) {
  core::Ref<PropertySelect> p(new PropertySelect());
  p->initChoice(std::move(propname), std::move(proptype), textfiledw, std::move(changeNotify), ":");
  return p;
}

void PropertySelect::Update(core::Ref<core::Table> o, std::vector<core::Value> l, std::vector<core::Value> s) {
  obj = std::move(o);
  list = std::move(l);
  // Without separate captions the values serve as their own. The member is copied because l is
  // already moved from.
  showList = s.empty() ? list : std::move(s);
  show(obj ? valueText(obj->get(std::string_view(propname))) : "nil");
}

void PropertySelect::open() {
  core::printInfo("change button clicked");
  // The callback holds a counted reference, so the row outlives its removal from the panel while
  // the popup is open.
  core::Ref<SelectPopup> popup(new SelectPopup(
      list, showList, [self = core::Ref<PropertySelect>(this)](const core::Value& v) { self->onChosen(v); }));
  popup->show();
}

void PropertySelect::onChosen(const core::Value& value) {
  if (!obj) {
    show("nil");
    return;
  }
  core::Value v = chosenValue(proptype, value);
  // Shown first, because the set below moves v away.
  show(valueText(v));
  obj->set(propname, std::move(v));
  notify();
}

// ---- PropertyMultySelect ----

core::Ref<PropertyMultySelect> PropertyMultySelect::create(std::string propname, std::string proptype, float textfiledw,
                                                           core::Value changeNotify) {
  core::Ref<PropertyMultySelect> p(new PropertyMultySelect());
  p->initChoice(std::move(propname), std::move(proptype), textfiledw, std::move(changeNotify), " : ");
  return p;
}

void PropertyMultySelect::Update(core::Ref<core::Table> o, std::vector<core::Value> l) {
  obj = std::move(o);
  list = std::move(l);
  const std::optional<std::string> joined = joinedList(field(obj, propname));
  show(joined ? buttonText(*joined) : "nil");
}

void PropertyMultySelect::open() {
  core::printInfo("change button clicked");
  // The popup edits its own copy: only "confirm" reaches the record.
  core::Ref<MultiSelectPopup> popup(
      new MultiSelectPopup(list, listElements(field(obj, propname)),
                           [self = core::Ref<PropertyMultySelect>(this)](const std::vector<core::Value>& chosen) {
                             self->onConfirmed(chosen);
                           }));
  popup->show();
}

void PropertyMultySelect::onConfirmed(const std::vector<core::Value>& chosen) {
  if (!obj) {
    show("nil");
    return;
  }
  // A new table replaces the old list, so other holders of the old one see no change. Confirming
  // with nothing chosen stores an empty table, not nil. The button's text is left to the next
  // Update.
  auto stored = core::Table::make();
  for (const core::Value& v : chosen) stored->push(v);
  obj->set(propname, core::Value(stored));
  notify();
}

}  // namespace editor
