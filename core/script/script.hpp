#pragma once
// The small script language of data: function literals in table files,
// formula texts of battle records and function texts of the language file.
// Nothing outside the language runs: any other construct, and any free name
// that is not one of the host names below, is a syntax error.

#include <string>
#include <string_view>

#include "core/callable.hpp"
#include "core/data_error.hpp"
#include "core/document.hpp"
#include "core/error.hpp"
#include "core/value.hpp"

namespace script {

class SyntaxError : public core::ScriptError {
 public:
  using core::ScriptError::ScriptError;
};

// Free names a function may use besides its parameters and locals. The
// built-in ones (math, pairs, type, print, require) are always bound; the
// others are the host's: it registers each name before compiling functions
// that use it (a function naming an unregistered name does not compile),
// and binds it through defineHostName; it reads as nil until then. Each
// name is resolved to its slot when a function is compiled. Registering a
// name again does nothing; a built-in name raises. The accepted forms are
// in forms.hpp.
void registerHostName(std::string_view name);
bool isHostName(std::string_view name);
// Binds a host name's value; raises for a name not registered and for a
// built-in name (those are compiled into dedicated nodes).
void defineHostName(std::string_view name, core::Value value);
// The bound value of a non-built-in host name (nil when unbound or built in).
core::Value hostName(std::string_view name);
// The modules that require(path) may give: paths the host registers
// (require of any other path raises at run time), bound by defineModule,
// which raises for a path not registered.
void registerModulePath(std::string_view path);
void defineModule(std::string_view path, core::Value module);

// Compiles a text that is, white space and comments aside, exactly one
// function literal. Raises SyntaxError. Calls raise core::ScriptError with
// Lua-like texts; more than 200 nested calls raise "stack overflow".
core::Ref<core::Callable> compileFunction(std::string_view text);

// Reads a table-file document: one value, optionally after "return" when
// allowReturn is set, with nothing after it. The error carries the line.
using ReadResult = core::Decoded<core::Value>;
ReadResult readDocument(std::string_view text, bool allowReturn);
// The same, keeping the line of every table and entry for checkers; file
// names the text in errors.
core::Decoded<core::Document> readDocumentLines(std::string_view text, bool allowReturn, std::string file);

// Writes a value as table-file text at the given level. Raises
// "can not serialize a <kind> type." for callables and host objects, and
// clear errors for a table that contains itself, nesting deeper than 200,
// keys that are neither numbers nor texts and numbers that are not finite.
// Gives false for nothing (no text). Entries stand sorted by the text of
// their keys, or in the table's own order (the list part, then insertion
// order).
enum class KeyOrder { Sorted, Container };
bool writeValue(const core::Value& value, int level, std::string& out, KeyOrder order = KeyOrder::Sorted);

}  // namespace script
