#pragma once
// Replay records as they reach the client: table-literal pieces merged in
// order, and dotted key-path items applied in order. Pieces are data: a
// piece that does not read, or that holds a function, is skipped.

#include <string>
#include <vector>

#include "core/table.hpp"
#include "core/value.hpp"

namespace native {
class QelNetMsg;
}

namespace combat {

// Merges piece into record: a key whose two values are both tables merges
// the same way, any other value replaces the record's.
void mergeRecord(core::Table& record, const core::Table& piece);

// One piece read as data: the table, or null when it does not read, is not
// a table, or holds a function.
core::Ref<core::Table> readPiece(std::string_view text);

// The pieces merged in order into one record; null when none reads.
core::Ref<core::Table> mergePieces(const std::vector<std::string>& pieces);

// A count, then that many text pieces. A count below 0 reads none.
std::vector<std::string> readPieceList(native::QelNetMsg& m);

struct DottedItem {
  std::string path;  // "atkTeam.[1].teamId"
  double kind = 0;   // 1 number, 2 text, 3 boolean, 4 table literal
  std::string value;
};

// A count, then that many (path, kind, value) items.
std::vector<DottedItem> readDottedItems(native::QelNetMsg& m);

// Applies the items in order. Every part of a path but the last names a
// nested table, made when missing; "[n]" is the number n as a key, the
// last part too. A number item whose text is not wholly a number removes
// the field. A table literal is data only (texts, numbers, booleans, nil
// and tables; "," or ";" between fields; keys by "[key] =", "name =" or
// position) and merges into a table already there. An item whose path
// runs through a value that is not a table, whose kind is unknown, or
// whose table literal does not read, is skipped.
void applyDottedItems(core::Table& record, const std::vector<DottedItem>& items);

}  // namespace combat
