// Who answers and what the game wrote down and showed: the protocol and its
// commands, the debug log, the addresses opened and, in the window, the
// picture.
#include <limits>

#include "app/cli/Options.h"
#include "app/driver/Command.h"

namespace fl::app {

namespace {

// The protocol's version, as hello answers it.
constexpr int kProtocol = 2;

Json hello(DriverContext& ctx, const CommandArgs&) {
  Json a = okAnswer();
  a["protocol"] = kProtocol;
  a["game"] = "fireline " + gameVersion();
  Json commands = Json::object();
  for (const auto& [name, def] : *ctx.commands) {
    Json args = Json::array();
    for (std::string_view arg : def.args) args.push_back(arg);
    commands[name] = std::move(args);
  }
  a["commands"] = std::move(commands);
  return a;
}

Json logLines(DriverContext& ctx, const CommandArgs& args) {
  const auto since = args.wholeNumber("since", 0, std::numeric_limits<long long>::max(), 0);
  const DebugLog& l = ctx.engine.log();
  Json lines = Json::array();
  for (const LogLine& line : l.since(static_cast<uint64_t>(since)))
    lines.push_back(Json{{"i", line.index}, {"level", logLevelName(line.level)}, {"text", line.text}});
  Json a = okAnswer();
  a["lines"] = std::move(lines);
  a["next"] = l.next();
  return a;
}

Json urls(DriverContext& ctx, const CommandArgs&) {
  Json a = okAnswer();
  a["value"] = ctx.engine.services().openedUrls();
  return a;
}

Json screenshot(DriverContext& ctx, const CommandArgs& args) {
  const std::string file = args.text("file");
  if (file.empty()) args.refuse("file", "a file name");
  if (!ctx.frontEnd.screenshot) throw CommandError("screenshot: nothing is drawn without a window (run with --window)");
  std::string why;
  if (!ctx.frontEnd.screenshot(file, why)) throw CommandError("screenshot: " + why);
  return okAnswer();
}

}  // namespace

void addReportCommands(CommandTable& table) {
  table["hello"] = {{}, hello};
  table["log"] = {{"since"}, logLines};
  table["urls"] = {{}, urls};
  table["screenshot"] = {{"file"}, screenshot};
}

}  // namespace fl::app
