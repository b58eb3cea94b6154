// Breaking a text into lines that fit a width: at spaces, keeping the
// text's own '\n' breaks. Pure, so the caller says how wide a piece of text
// is (the font's measure in the window, a stand-in in tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fl::window {

// Width of a piece of text, in the same unit as the width it must fit.
using TextWidth = std::function<int(std::string_view)>;

// The lines of `text`, each as wide as `maxWidth` allows. A word wider than
// maxWidth gets a line of its own and overflows it (it is not cut). The
// spaces where a line is broken are dropped; all others are kept, so a
// text that needs no break comes back as its '\n'-separated lines.
// maxWidth <= 0: lines break only at '\n'.
std::vector<std::string> breakLines(std::string_view text, int maxWidth, const TextWidth& width);

}  // namespace fl::window
