// What the game wrote down: the debug log and the addresses it opened.
#include <limits>

#include "app/driver/Command.h"

namespace fl::app {

namespace {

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

}  // namespace

void addReportCommands(CommandTable& table) {
  table["log"] = {{"since"}, logLines};
  table["urls"] = {{}, urls};
}

}  // namespace fl::app
