#include "app/views/mail/uimail.hpp"

#include "app/models/mail/mailrecords.hpp"

namespace mail {

core::Ref<core::Table> UIMail::ReadMailExParam(std::string_view text, core::Ref<core::Table> current) {
  return foldExParam(text, std::move(current));
}

core::Ref<core::Table> UIMail::GetMailExParam(const playerdata::PlayerDataMirror& data, double mailId) {
  return mailExItem(data, mailId);
}

}  // namespace mail
