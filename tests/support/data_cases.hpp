#pragma once
// Data-driven cases: a folder holds one folder per case, each with its
// input files and "expected.txt", the lines the case must give (blank lines
// and lines starting with "#" left out). A feature adds a case as data:
//
//   class MapCases : public testing::TestWithParam<testsupport::DataCase> {};
//   TEST_P(MapCases, GivesTheExpectedLines) {
//     EXPECT_EQ(linesFor(GetParam()), GetParam().expected());
//   }
//   INSTANTIATE_TEST_SUITE_P(Data, MapCases, testing::ValuesIn(testsupport::dataCases(dir)),
//                            testsupport::dataCaseName);

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct DataCase {
  std::string name;
  std::string dir;

  std::string file(const std::string& name) const { return dir + "/" + name; }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::vector<std::string> expected() const {
    std::vector<std::string> lines;
    std::istringstream in(read("expected.txt"));
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
  }
};

// The cases of a folder in name order; an empty list when it has none, so a
// missing folder shows as a test that found no cases.
inline std::vector<DataCase> dataCases(const std::string& folder) {
  std::vector<DataCase> cases;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_directory()) cases.push_back({e.path().filename().string(), e.path().string()});
  std::sort(cases.begin(), cases.end(), [](const DataCase& a, const DataCase& b) { return a.name < b.name; });
  return cases;
}

// A case's folder name as a test name (letters, digits and "_" kept).
inline std::string dataCaseName(const testing::TestParamInfo<DataCase>& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
}

}  // namespace testsupport
