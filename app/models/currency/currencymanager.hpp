#pragma once
// The currency manager ("currency.currencymanager"): the thirteen currency
// codes, the field of the "player" record holding each balance (also the
// text key of its name and the last part of its icon), the qualities, the
// amounts that are drawn like a currency without being one, and the two
// amount forms. It keeps no state: balances are read from the mirrored
// "player" record as last pushed, never with a pool's refill.

#include <optional>
#include <string>
#include <string_view>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace engine {
class Node;
}
namespace engine::ui {
class Text;
}

namespace currency {

// Currency codes by name.
struct CURRENCY_TYPE {
  enum Value : int {
    RMB = 1,
    Coin = 2,
    Wood = 3,
    Stone = 4,
    Iron = 5,
    Crystal = 6,
    SkillExp = 7,
    ActionPt = 8,
    Token = 9,
    Soldierium = 10,
    Honor = 11,
    Achieve = 12,
    Silver = 13,
  };
};

struct CurrencyInfo {
  int code;
  const char* typeName;  // the CURRENCY_TYPE name
  const char* field;     // the CURRENCY_NAME entry
  int quality;
};

// The code a number names: a whole number from 1 to 13, else 0 (no currency).
int currencyCode(double n);
// The row of a code, or null for a code outside 1..13.
const CurrencyInfo* currencyInfo(int code);
// The balance field of a code ("gold" for 1); "" outside 1..13.
std::string_view CURRENCY_NAME(int code);
// Codes 1..6: a failed payment opens the lack-of-money popup.
inline bool hasLackOfMoneyPopup(int code) { return code >= 1 && code <= 6; }

// An amount drawn like a currency, keyed by its drop type code.
struct PseudoCurrency {
  const char* icon;  // under "icon/"
  const char* name;  // text key
};
PseudoCurrency pseudoCurrency(int dropType);

class CurrencyManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "currency.currencymanager";

  CurrencyManager(app::MyApp& app, std::string key);

  // The stored balance; 0 before the "player" record or for an unknown code.
  double GetCurrency(int code) const;
  // True when value is 0 or not above the stored balance.
  bool CheckCurrency(int code, double value) const;
  std::string GetCurrencyName(int code) const;
  std::string GetCurrencyGotoDesc(int code) const;
  // 0 when no code has that field.
  int GetCurrencyTypeByName(std::string_view field) const;
  // 0 for a code outside 1..13.
  int GetCurrencyQuality(int code) const;
  static std::string GetCurrencyString(double value);
  static std::string GetCurrencyTotleString(double value);

  // Draws an amount into widgets a screen already has; each may be absent
  // (and value with the amount label). With check, an amount the stored
  // balance does not cover turns its label red; nothing turns it back.
  void SetCurrency(int code, std::optional<double> value, engine::Node* icon, engine::ui::Text* amount,
                   engine::ui::Text* name, bool check = false) const;
  // The same for an amount drawn like a currency, by its drop type.
  void SetSpeCurrency(int dropType, std::optional<double> value, engine::Node* icon, engine::ui::Text* amount,
                      engine::ui::Text* name) const;

  std::string_view typeName() const override { return "CurrencyManager"; }
  // The members data may use: currencymanager_binding.cpp.
  CORE_BOUND_MEMBERS(CurrencyManager, ManagerBase)
};

// The one line that makes getManager("currency.currencymanager") find it.
void registerCurrencyManager();

}  // namespace currency
