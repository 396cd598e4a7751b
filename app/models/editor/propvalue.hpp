#pragma once
// How the editor's property rows read and show a record field's value:
// the text form of a value, the number, boolean and list texts typed into
// a row, the conversion of a chosen value, the multiple choice's chosen
// list and the widget a field descriptor gets. Pure rules; the widgets in
// app/views/editor draw them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table.hpp"
#include "core/value.hpp"

namespace editor {

// A number as %.14g, true and false, a text unchanged, no value as "nil"; a
// list as its elements in braces (such a text need not read back).
std::string valueText(const core::Value& v);

// A decimal number (sign, fraction, exponent) or a 0x hexadecimal integer,
// blanks around it ignored; nothing for any other text and for one beyond
// the double's range.
std::optional<double> readNumber(std::string_view text);

// A record id as typed: a whole number below kIdLimit either way, which
// every table text writes in full as decimal digits; nothing for any other
// text (a fraction, 1e17, a word).
inline constexpr double kIdLimit = 1e14;
std::optional<double> readId(std::string_view text);
// An id as whole decimal text (a record file's name): the digits of a whole
// number up to 2^53, else the number's %.14g text.
std::string idText(double id);

// The list text of an "array" row: comma-separated numbers, quoted texts,
// true, false, nil (no element) and nested braces; blanks around items and
// a comma after the last are accepted. Data, never evaluated: anything else
// (a bare word, an expression, a keyed entry, a function, an unclosed quote
// or brace, nesting deeper than kMaxListDepth, a number beyond the double's
// range) raises a ScriptError naming
// what is wrong.
inline constexpr int kMaxListDepth = 16;
core::Ref<core::Table> readList(std::string_view text);

// The value a finished edit stores for a row of type (the empty text and a
// number text that is not a number give no value; "boolean" is true only
// for exactly "true"; an unknown type gives no value). Raises for a bad
// list text.
core::Value typedValue(std::string_view type, std::string_view text);

// The elements of a list from the first up to the first gap.
std::vector<core::Value> listElements(const core::Value& list);
// Those elements in their text form joined by ","; nothing when the value
// is not a list.
std::optional<std::string> joinedList(const core::Value& list);
// The multiple choice's button: its first 11 bytes and "..." past 14 bytes.
std::string buttonText(const std::string& joined);

// A chosen value converted for a single-choice row of type: "number" reads
// it as a number (no value when it is not one), "string" takes its text
// form, any other type keeps it.
core::Value chosenValue(std::string_view type, const core::Value& value);

// The texts a single-choice popup shows: showList when it has as many
// entries as the list, else the list's own values.
std::vector<std::string> shownTexts(const std::vector<core::Value>& list, const std::vector<core::Value>& showList);

// The multiple choice's chosen list at opening: the entries found among
// the choices, in their order.
std::vector<core::Value> knownChoices(const std::vector<core::Value>& chosen, const std::vector<core::Value>& choices);
// A tap on a row: removes the first equal entry, else appends the value.
void toggleChoice(std::vector<core::Value>& chosen, const core::Value& value);
bool contains(const std::vector<core::Value>& values, const core::Value& v);

// The widget a field descriptor gets, in this order: a type containing
// "custom" a structured editor, "array" a multiple choice, issel a single
// choice, any other a text row.
enum class RowKind { Structured, MultipleChoice, SingleChoice, Text };
RowKind rowKind(const core::Table& descriptor);

// Tables copied with all their keys down to the leaves; others shared.
core::Value deepCopy(const core::Value& v);

}  // namespace editor
