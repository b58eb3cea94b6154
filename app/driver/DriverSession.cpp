/*
 * Turns one line of text into one command call and its result into one line of JSON. handleLine
 * parses the line, takes the "id" off and hands the rest to answer, which looks the name up in
 * commands_, checks the argument names and runs the command on context_. Refusals travel as
 * exceptions to handleLine, where they become an answer with ok false, so a refused command does
 * not end the session.
 */
#include "app/driver/DriverSession.h"

#include <algorithm>

#include "platform/engine/Errors.h"

namespace fl::app {

namespace {

bool blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// Error texts are one line whatever the input held.
std::string oneLine(std::string text) {
  // Without the unsigned cast, bytes of UTF-8 letters could count as negative and be blanked.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

std::string withoutPrefix(std::string what) {
  // nlohmann's "[json.exception.parse_error.101] " says nothing to a user.
  if (what.starts_with("[json.exception.")) {
    size_t end = what.find("] ");
    if (end != std::string::npos) what.erase(0, end + 2);
  }
  return what;
}

std::string argumentList(const CommandDef& def) {
  if (def.args.empty()) return "no arguments";
  std::string list;
  for (std::string_view a : def.args) list += (list.empty() ? "" : ", ") + std::string(a);
  return list;
}

}  // namespace

CommandTable driverCommands() {
  CommandTable table;
  addClockCommands(table);
  addWaitCommand(table);
  addFieldCommands(table);
  addActionCommands(table);
  addObjectCommands(table);
  addInputCommands(table);
  addStoreCommands(table);
  addAdsCommands(table);
  addReportCommands(table);
  return table;
}

DriverSession::DriverSession(Engine& engine, double frameSeconds, DriverFrontEnd frontEnd)
    : context_{engine, frameSeconds, std::move(frontEnd)}, commands_(driverCommands()) {
  // Points at this object's own member, so the session must stay where it was built while context_
  // is used.
  context_.commands = &commands_;
}

Json DriverSession::answer(Json& command) {
  auto cmd = command.find("cmd");
  if (cmd == command.end() || !cmd->is_string())
    throw CommandError("malformed line: the command's \"cmd\" must be a string");
  const std::string& name = cmd->get_ref<const std::string&>();
  auto def = commands_.find(name);
  if (def == commands_.end()) throw CommandError("unknown command \"" + name + "\"");
  // A misspelt argument would otherwise be a silent default.
  for (auto it = command.begin(); it != command.end(); ++it) {
    if (it.key() == "cmd") continue;
    const auto& allowed = def->second.args;
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      throw CommandError(name + ": unknown argument \"" + it.key() + "\" (takes " + argumentList(def->second) + ")");
  }
  Json a = def->second.run(context_, CommandArgs(name, command));
  // Reached only when run did not throw, so a refused command is not passed to onActed_.
  if (def->second.effect == Effect::Acts && onActed_) onActed_(command);
  return a;
}

std::string DriverSession::handleLine(std::string_view line) {
  if (blank(line)) return {};
  Json a;
  Json id;  // null: the command carried none
  std::string error;
  try {
    Json command;
    try {
      command = Json::parse(line);
    } catch (const Json::exception& e) {
      throw CommandError("malformed line: " + withoutPrefix(e.what()));
    }
    if (!command.is_object()) throw CommandError("malformed line: a command is a JSON object {\"cmd\": name, ...}");
    // The id comes off before answer, which would refuse it as an unknown argument. A line refused
    // up to here gets an answer without one.
    if (auto it = command.find("id"); it != command.end()) {
      if (!it->is_string() && !it->is_number()) throw CommandError("malformed line: \"id\" must be a string or a number");
      id = *it;
      command.erase(it);
    }
    a = answer(command);
  } catch (const CommandError& e) {
    error = e.what();
  } catch (const BadValue& e) {
    error = e.what();
  } catch (const std::exception& e) {
    error = std::string("internal error: ") + e.what();
  } catch (...) {
    error = "internal error";
  }
  if (!error.empty()) a = Json{{"ok", false}, {"error", oneLine(std::move(error))}};
  if (!id.is_null()) {
    // An unknown command sent with id 7 is answered with id 7, ok false and the error.
    Json withId = Json{{"id", std::move(id)}};
    withId.update(a);
    a = std::move(withId);
  }
  // This runs outside the try, so bytes that are not UTF-8 must be replaced here; the default
  // handler would throw out of handleLine.
  return a.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace fl::app
