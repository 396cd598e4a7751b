#include "core/document.hpp"

namespace core {

void LineMap::setTableLine(const Table& t, int line) { tables_[&t].line = line; }

void LineMap::setEntryLine(const Table& t, const Value& key, int line) { tables_[&t].entries->set(key, Value(line)); }

int LineMap::tableLine(const Table& t) const {
  auto it = tables_.find(&t);
  return it == tables_.end() ? 0 : it->second.line;
}

int LineMap::entryLine(const Table& t, const Value& key) const {
  auto it = tables_.find(&t);
  if (it == tables_.end()) return 0;
  if (const Value* v = it->second.entries->find(key)) return static_cast<int>(v->asNumber());
  return it->second.line;
}

bool LineMap::hasEntry(const Table& t, const Value& key) const {
  auto it = tables_.find(&t);
  return it != tables_.end() && it->second.entries->find(key) != nullptr;
}

const Table* LineMap::entryLines(const Table& t) const {
  auto it = tables_.find(&t);
  return it == tables_.end() ? nullptr : it->second.entries.get();
}

void LineMap::setNumberText(const Table& t, const Value& key, std::string_view text) {
  Lines& l = tables_[&t];
  if (!l.numbers) l.numbers = Table::make();
  l.numbers->set(key, Value(text));
  hasNumbers_ = true;
}

Value LineMap::numberText(const Table& t, const Value& key) const {
  if (!hasNumbers_) return {};
  auto it = tables_.find(&t);
  if (it == tables_.end() || !it->second.numbers) return {};
  return it->second.numbers->get(key);
}

void LineMap::markArray(const Table& t) { tables_[&t].array = true; }

bool LineMap::isArray(const Table& t) const {
  auto it = tables_.find(&t);
  return it != tables_.end() && it->second.array;
}

DataNode::DataNode(const Document& doc)
    : doc_(&doc), value_(doc.root), line_(doc.rootLine), numberText_(doc.rootNumberText) {}

const std::string& DataNode::file() const {
  static const std::string none;
  return doc_ ? doc_->file : none;
}

bool DataNode::isList() const noexcept {
  if (!value_.isTable()) return false;
  const Table& t = value_.asTable();
  return t.size() == t.length();
}

bool DataNode::isArray() const {
  if (!value_.isTable()) return false;
  if (doc_ && doc_->json) return doc_->lines->isArray(value_.asTable());
  return isList();
}

bool DataNode::isObject() const {
  if (!value_.isTable()) return false;
  if (doc_ && doc_->json) return !doc_->lines->isArray(value_.asTable());
  return value_.asTable().empty() || !isList();
}

int DataNode::lineOf(const Value& key) const {
  if (!doc_ || !value_.isTable()) return line_;
  const int l = doc_->lines->entryLine(value_.asTable(), key);
  return l > 0 ? l : line_;
}

DataNode DataNode::entry(const Value& key, Value v) const {
  DataNode n(doc_, std::move(v), path_.entry(key), lineOf(key));
  if (doc_ && n.value_.isNumber()) n.numberText_ = doc_->lines->numberText(value_.asTable(), key);
  return n;
}

DataNode DataNode::child(const Value& key) const {
  if (!value_.isTable()) return DataNode(doc_, Value(), path_.entry(key), line_);
  return entry(key, value_.asTable().get(key));
}

bool DataNode::has(std::string_view key) const { return value_.isTable() && value_.asTable().has(Value(key)); }

std::size_t DataNode::length() const noexcept { return value_.isTable() ? value_.asTable().length() : 0; }

DataError DataNode::error(std::string message) const { return DataError{file(), line_, path_.text(), std::move(message)}; }

void DataNode::fail(std::string message) const { failData(error(std::move(message))); }

void DataNode::onlyKeys(std::initializer_list<std::string_view> keys) const {
  if (!value_.isTable()) return;
  std::size_t cursor = 0;
  Value k, v;
  while (value_.asTable().next(cursor, k, v)) {
    bool known = false;
    if (k.isText())
      for (std::string_view name : keys) known = known || k.asText() == name;
    if (!known) {
      const std::string shown = k.isText() ? "\"" + std::string(k.asText()) + "\"" : toDisplayText(k);
      entry(k, v).fail("unknown key " + shown);
    }
  }
}

}  // namespace core
