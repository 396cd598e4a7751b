#pragma once
// The services hub: one pointer per typed service, filled at start-up by
// the layers that implement them (the UI layer: alerts, toasts, the wait
// spinner, music; the app object: scene entry) and by tests with
// stand-ins. Models find their services here instead of calling a view by
// name: app::alerts().alert(text, onOk).
//
// The hub holds no service; each implementer keeps its own alive for as
// long as it is installed. Main thread only.

#include <string>
#include <tuple>

#include "app/controls/common/services/actionpoints.hpp"
#include "app/controls/common/services/alerts.hpp"
#include "app/controls/common/services/battles.hpp"
#include "app/controls/common/services/countryupgrades.hpp"
#include "app/controls/common/services/currencylooks.hpp"
#include "app/controls/common/services/debugoverlay.hpp"
#include "app/controls/common/services/herotemplates.hpp"
#include "app/controls/common/services/itemtemplates.hpp"
#include "app/controls/common/services/music.hpp"
#include "app/controls/common/services/payments.hpp"
#include "app/controls/common/services/questresume.hpp"
#include "app/controls/common/services/sceneentry.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/common/services/session.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/common/services/tutorial.hpp"
#include "app/controls/common/services/waitspinner.hpp"
#include "app/controls/common/services/warmapscreens.hpp"
#include "app/controls/common/services/wartutorial.hpp"

namespace app {

struct Services {
  Alerts* alerts = nullptr;
  Toasts* toasts = nullptr;
  WaitSpinner* waitSpinner = nullptr;
  SceneEntry* sceneEntry = nullptr;
  Music* music = nullptr;
  SceneViews* sceneViews = nullptr;
  Session* session = nullptr;
  Battles* battles = nullptr;
  ActionPoints* actionPoints = nullptr;
  HeroTemplates* heroTemplates = nullptr;
  WarTutorial* warTutorial = nullptr;
  WarMapScene* warMapScene = nullptr;
  WarGate* warGate = nullptr;
  CurrencyLooks* currencyLooks = nullptr;
  ItemTemplates* itemTemplates = nullptr;
  QuestResume* questResume = nullptr;
  Payments* payments = nullptr;
  DebugOverlay* debugOverlay = nullptr;
  CountryUpgrades* countryUpgrades = nullptr;
  Tutorial* tutorial = nullptr;

  // The slot of a service type: services().slot<Alerts>().
  template <class T>
  T*& slot() {
    return std::get<T*&>(std::tie(alerts, toasts, waitSpinner, sceneEntry, music, sceneViews, session, battles,
                                  actionPoints, heroTemplates, warTutorial, warMapScene, warGate, currencyLooks,
                                  itemTemplates, questResume, payments, debugOverlay, countryUpgrades, tutorial));
  }
};

// The one hub of the process.
Services& services();
// Empties every slot (tests, between two apps).
void resetServices();
// Raises a script error naming the missing service.
[[noreturn]] void raiseMissingService(const char* serviceName);

// The installed service; a missing one raises a script error that names it.
template <class T>
T& service() {
  T* s = services().slot<T>();
  if (!s) raiseMissingService(T::kServiceName);
  return *s;
}
// Whether a service is installed, for callers that go on without it.
template <class T>
bool hasService() {
  return services().slot<T>() != nullptr;
}
// Installs impl unless the slot is taken (a stand-in or an earlier
// implementation wins). True when impl is now the installed one.
template <class T>
bool installService(T& impl) {
  T*& s = services().slot<T>();
  if (!s) s = &impl;
  return s == &impl;
}
// Empties the slot if it still holds impl (an implementer going away).
template <class T>
void uninstallService(T& impl) {
  T*& s = services().slot<T>();
  if (s == &impl) s = nullptr;
}

inline Alerts& alerts() { return service<Alerts>(); }
inline Toasts& toasts() { return service<Toasts>(); }
inline WaitSpinner& waitSpinner() { return service<WaitSpinner>(); }
inline SceneEntry& sceneEntry() { return service<SceneEntry>(); }
inline Music& music() { return service<Music>(); }
inline SceneViews& sceneViews() { return service<SceneViews>(); }
// The signed-in session, or null in a build (a tool, a test) without one.
inline Session* session() { return services().slot<Session>(); }
// The battle starter, or null in a build without battles.
inline Battles* battles() { return services().slot<Battles>(); }
// The action-point pools, or null in a build without them.
inline ActionPoints* actionPoints() { return services().slot<ActionPoints>(); }
// The hero templates, or null in a build without heroes.
inline HeroTemplates* heroTemplates() { return services().slot<HeroTemplates>(); }
// The war tutorial, or null in a build without it.
inline WarTutorial* warTutorial() { return services().slot<WarTutorial>(); }
// The war-map scene's camera and build hook, or null while no view gives them.
inline WarMapScene* warMapScene() { return services().slot<WarMapScene>(); }
// The war gate, or null in a build without the main bar's views.
inline WarGate* warGate() { return services().slot<WarGate>(); }
// How currencies are drawn, or null in a build without them.
inline CurrencyLooks* currencyLooks() { return services().slot<CurrencyLooks>(); }
// The item and equipment templates, or null in a build without items.
inline ItemTemplates* itemTemplates() { return services().slot<ItemTemplates>(); }
// The quest's resumed go-to, or null in a build without quests.
inline QuestResume* questResume() { return services().slot<QuestResume>(); }
// The events feature's payments, or null in a build without events.
inline Payments* payments() { return services().slot<Payments>(); }
// Whether a month card runs now; none in a build without events.
inline bool haveMonthlyCard() { return payments() && payments()->haveMonthlyCard(); }
// The developer overlay, or null in a build (a tool, a test) without it.
inline DebugOverlay* debugOverlay() { return services().slot<DebugOverlay>(); }
// The country's level changes, or null in a build without the war map.
inline CountryUpgrades* countryUpgrades() { return services().slot<CountryUpgrades>(); }
// The tutorial, or null in a build (a tool, a test) without it.
inline Tutorial* tutorial() { return services().slot<Tutorial>(); }
// Whether the tutorial opened a function; none is open without it.
inline bool isFuncOpen(double funcId) { return tutorial() && tutorial()->isFuncOpen(funcId); }
// A tutorial pass on the next frame, when there is a tutorial.
inline void triggerTutorial() {
  if (Tutorial* t = tutorial()) t->trigger();
}
// Holds or releases the tutorial's pass, when there is a tutorial.
inline void pauseTutorial(bool hold, const std::string& tag, engine::Node* owner = nullptr) {
  if (Tutorial* t = tutorial()) t->pauseTrigger(hold, tag, owner);
}

}  // namespace app
