/*
 * Reads table files through a replaceable reader and keeps those that come out as tables. get
 * looks among the kept values before touching the reader, while read goes to the reader on each
 * call.
 */
#include "app/models/campaignmap/keptfiles.hpp"

namespace campaignmap {

app::FileReader KeptFiles::source() const {
  // The returned reader captures this, so it must not outlive the object.
  return [this](std::string_view name) { return app::readerOr(reader_)(name); };
}

app::RecordFamily::Options KeptFiles::familyOptions(app::RecordFamily::Check check) const {
  app::RecordFamily::Options options = app::RecordFamily::over(source());
  options.check = std::move(check);
  return options;
}

core::Value KeptFiles::read(std::string_view name) const { return app::readTableFile(app::readerOr(reader_), name); }

core::Value KeptFiles::get(std::string_view name, const Shape& shape) {
  // The name alone is the key: once kept, a value is returned whatever shape a later call passes.
  if (auto it = kept_.find(name); it != kept_.end()) return it->second;
  core::Value value = app::readRecord(app::readerOr(reader_), name);
  if (value.isNil()) return {};
  if (shape) value = shape(value);
  if (value.isTable()) kept_.emplace(std::string(name), value);
  return value;
}

}  // namespace campaignmap
