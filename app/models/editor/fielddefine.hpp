#pragma once
// What the soldier and hero editors add to a one-kind model: their field
// lists (one descriptor table per row, in the page's order), the resource
// id a record read without one takes from its key, and the ids of another
// editor's records offered as choices.

#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/table.hpp"
#include "core/value.hpp"

namespace editor {

class RecordSet;

// {name, type} with the further keys given.
core::Value fieldDescriptor(const char* name, const char* type,
                            std::initializer_list<std::pair<core::Value, core::Value>> more = {});
// A list Value of descriptors, in order.
core::Value fieldList(std::initializer_list<core::Value> descriptors);

// Every record with a numeric key and no field gets the key's value there.
void fillFromKey(RecordSet& records, std::string_view field);

// The ids of a record set's index as a list Value, ascending.
core::Value idList(const RecordSet& records);

}  // namespace editor
