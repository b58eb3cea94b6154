// The command line as two tables: the modes, and every other option with
// the value it takes, the modes it applies to, its help and what it does.
// The parser and --help both read them, so an option is one row.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "app/cli/Options.h"

namespace fl::app {

// A set of modes, one bit per Mode.
using ModeSet = unsigned;
constexpr ModeSet only(Mode m) { return 1u << static_cast<unsigned>(m); }
constexpr ModeSet kEveryMode = only(Mode::Headless) | only(Mode::Drive) | only(Mode::Window);

struct ModeRow {
  std::string_view name;  // "--drive"
  Mode mode;
  std::string_view help;  // lines joined by '\n'
};

// Applies a given option; returns the refusal (one line), empty when the
// value is taken. `name` is the row's, for messages; a flag's value is empty.
using ApplyOption = std::function<std::string(ParsedCommandLine&, std::string_view name, std::string_view value)>;

struct OptionRow {
  std::string_view name;   // "--seed"
  std::string_view alias;  // another spelling ("-h"), or empty
  std::string_view value;  // the value's shape as help shows it ("N", "DIR"); empty: a flag
  ModeSet modes;           // the modes it applies to; others refuse it
  std::string_view help;   // lines joined by '\n'; the modes are prefixed when not all
  ApplyOption apply;
};

std::span<const ModeRow> modeRows();
std::span<const OptionRow> optionRows();

// A value as refusals quote it: 'value'.
std::string quoted(std::string_view s);

}  // namespace fl::app
