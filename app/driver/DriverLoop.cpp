#include "app/driver/DriverLoop.h"

#include <string>

namespace fl::app {

void runDriverLoop(DriverSession& session, std::istream& in, std::ostream& out) {
  std::string line;
  while (!session.quitAsked() && std::getline(in, line)) {
    std::string answer = session.handleLine(line);
    if (answer.empty()) continue;
    out << answer << '\n';
    out.flush();
    // Nobody reads the answers any more: end as at end of input.
    if (!out) return;
  }
}

}  // namespace fl::app
