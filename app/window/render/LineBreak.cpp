/*
 * Fills lines greedily: `breakLines` cuts the text at each '\n', and `breakParagraph` adds words
 * to a line until the measured width would pass the limit.
 */
#include "app/window/render/LineBreak.h"

#include <algorithm>

namespace fl::window {

namespace {

void breakParagraph(std::string_view p, int maxWidth, const TextWidth& width, std::vector<std::string>& lines) {
  std::string line;
  bool started = false;  // the line holds a word (leading spaces do not count)
  size_t i = 0;
  while (i < p.size()) {
    const size_t wordStart = p.find_first_not_of(' ', i);
    if (wordStart == std::string_view::npos) {
      line.append(p.substr(i));  // trailing spaces draw nothing; kept as written
      break;
    }
    const size_t wordEnd = std::min(p.find(' ', wordStart), p.size());
    std::string candidate = line;
    // The spaces before the word come along, and the line is measured whole, not summed word by
    // word.
    candidate.append(p.substr(i, wordEnd - i));
    // A line's first word is taken at any width, so no blank line precedes an overlong one.
    if (!started || maxWidth <= 0 || width(candidate) <= maxWidth) {
      line = std::move(candidate);
    } else {
      lines.push_back(std::move(line));
      line = std::string(p.substr(wordStart, wordEnd - wordStart));
    }
    started = true;
    i = wordEnd;
  }
  // Runs for an empty paragraph too, which keeps blank lines.
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, int maxWidth, const TextWidth& width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    breakParagraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), maxWidth,
                   width, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace fl::window
