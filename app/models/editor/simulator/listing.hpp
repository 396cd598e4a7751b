#pragma once
// How the simulator page lists a record folder of the work folder: the
// table files in it (ours carry no extension), each named by its record id.

#include <string>
#include <vector>

namespace editor {

// The run of letters and digits after the last "."; empty without one.
std::string getExtension(const std::string& path);
// After the last "\", then after the last "/".
std::string getFileName(const std::string& path);

// The ids of the folder's table files in listing order. A name that does
// not read as a number is passed over when skipNonNumber is set, else it
// raises (its record cannot be read by id).
std::vector<double> recordIds(const std::string& folder, bool skipNonNumber);

}  // namespace editor
