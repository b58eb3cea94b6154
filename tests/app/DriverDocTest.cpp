// docs/driver.md and the driver's command table say the same: every command
// the doc's table lists exists with the arguments it names, and every
// command and argument of the driver is in the doc.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver/Command.h"

namespace fl::app {
namespace {

using Documented = std::map<std::string, std::set<std::string>>;

// Every `word` of a text.
std::vector<std::string> codeSpans(const std::string& text) {
  std::vector<std::string> out;
  for (size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open)) {
    const size_t close = text.find('`', open + 1);
    if (close == std::string::npos) break;
    out.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return out;
}

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  std::stringstream in(row.substr(1));
  for (std::string cell; std::getline(in, cell, '|');) out.push_back(cell);
  return out;
}

// The rows of the "## Commands" table: the command, and every `word` of its
// arguments cell.
Documented documentedCommands(const std::string& markdown) {
  Documented doc;
  std::stringstream in(markdown);
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) inSection = line == "## Commands";
    if (!inSection || !line.starts_with("| `")) continue;
    const std::vector<std::string> row = cells(line);
    if (row.size() < 3) continue;
    const std::vector<std::string> name = codeSpans(row[0]);
    if (name.empty()) continue;
    std::set<std::string>& args = doc[name[0]];
    for (const std::string& arg : codeSpans(row[1])) args.insert(arg);
  }
  return doc;
}

std::string readDoc() {
  std::ifstream in(std::string(FIRELINE_SOURCE_DIR) + "/docs/driver.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DriverDoc, ListsEveryCommandWithItsArgumentsAndNoOther) {
  const Documented doc = documentedCommands(readDoc());
  ASSERT_FALSE(doc.empty()) << "no command table under \"## Commands\" in docs/driver.md";
  const CommandTable table = driverCommands();
  for (const auto& [name, def] : table) {
    auto row = doc.find(name);
    if (row == doc.end()) {
      ADD_FAILURE() << "docs/driver.md does not list the command " << name;
      continue;
    }
    const std::set<std::string> takes(def.args.begin(), def.args.end());
    EXPECT_EQ(row->second, takes) << "the arguments of " << name << " in docs/driver.md";
  }
  for (const auto& [name, args] : doc)
    EXPECT_TRUE(table.contains(name)) << "docs/driver.md lists " << name << ", which the driver does not have";
}

TEST(DriverDoc, TheTableReaderSeesCommandsAndArguments) {
  const Documented doc = documentedCommands(
      "## Commands\n\n| command | arguments | does |\n|---|---|---|\n"
      "| `step` | `frames` (default 1) | runs |\n| `tree` | | all |\n\n## Other\n\n| `not` | `this` | x |\n");
  EXPECT_EQ(doc, (Documented{{"step", {"frames"}}, {"tree", {}}}));
}

}  // namespace
}  // namespace fl::app
