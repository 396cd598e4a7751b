#pragma once
// Table files as the editor's tools read them: data only. A converted table
// is "return" + a table literal or "local tmpls = " + a table literal +
// " return tmpls"; both shapes are recognised as text and the literal read
// by the table reader, so nothing in a file is ever run, and a function
// literal stops the tool. Also the walks the transforms share.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/table.hpp"
#include "core/value.hpp"

namespace editor::templateinit {

// The table a table file's text returns; raises naming the file otherwise.
core::Value readReturnedTable(std::string_view text, const std::string& file);
// A bare table literal ("{" ... "}"); raises naming the file otherwise.
core::Value readBareTable(std::string_view text, const std::string& file);
// The file's text through the file utilities (absolute paths stand for
// themselves); raises when it can not be read.
std::string readFileText(const std::string& path);
// readReturnedTable of the file at path.
core::Value readReturnedTableFile(const std::string& path);

// Every occurrence of from in s replaced by to (nothing for an empty from).
void replaceAll(std::string& s, std::string_view from, std::string_view to);
// The name of a path without its folder.
std::string fileName(const std::string& path);

// folder + "/" + name, without doubling a separator.
std::string joinPath(const std::string& folder, std::string_view name);

// The entries of a table: the list 1, 2, 3 ... first, then the other keys
// in order (numbers by value, then texts by bytes), so every walk repeats.
std::vector<std::pair<core::Value, core::Value>> orderedEntries(const core::Table& table);
// The records at 1, 2, 3 ... up to the first missing position.
std::vector<core::Value> listRecords(const core::Table& table);
// The record as a table, or a raise naming where it was found.
core::Table& recordTable(const core::Value& record, std::string_view where);

// A copy of the table's entries without the named keys.
core::Ref<core::Table> copyWithout(const core::Table& table, const std::set<std::string>& left);
// A key's text: a number in its shortest form (1001), a text as it is.
std::string keyText(const core::Value& key);

}  // namespace editor::templateinit
