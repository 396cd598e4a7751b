#pragma once
// The battle's diagnostic lines, the ones outside the battle log: printInfo
// and printError of battle code. They log under the "battle" domain, so
// LOG_LEVELS {"battle": "error"} quiets the info lines without touching the
// rest of the client. The line is the text as formatted, without the domain
// tag: error lines become bug reports, and the texts are read as written.

namespace combat {

void printInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Whether printInfo would write anything: the level lets info through and
// someone receives the line. Callers with dear arguments ask first.
bool infoLogged();
// Also reaches the error report, as every error line does.
void printError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace combat
