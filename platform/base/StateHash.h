// A 64-bit fingerprint for noticing that state differs, fed a machine word
// at a time. Each word is mixed with its place in the sequence and the
// mixes are summed, so no step waits for the one before it: a walk over a
// whole scene runs at the pace of the loads, not of a chain of multiplies.
// The mix is a bijection of the word for a given place, so one changed word
// always changes the result, and two changes cancel only by a 2^-64 chance.
// Order counts, repetition counts. Not for hash tables or anything adversarial.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace fl {

class StateHash {
 public:
  void word(uint64_t w) {
    place_ += 0x9e3779b97f4a7c15ull;
    uint64_t x = (w ^ place_) * 0xff51afd7ed558ccdull;
    x = (x ^ (x >> 32)) * 0xc4ceb9fe1a85ec53ull;
    sum_ += x ^ (x >> 29);
  }
  void real(float f) { word(std::bit_cast<uint32_t>(f)); }
  void real(double d) { word(std::bit_cast<uint64_t>(d)); }
  // Two floats in one word: half the words for vectors and rotations.
  void reals(float a, float b) {
    word(std::bit_cast<uint32_t>(a) | uint64_t{std::bit_cast<uint32_t>(b)} << 32);
  }
  // The length first, so "ab","c" and "a","bc" differ.
  void text(std::string_view s) {
    word(s.size());
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      word(w);
    }
    if (i < s.size()) {
      // Byte by byte: a copy of a variable length is a library call.
      uint64_t w = 0;
      for (size_t k = i; k < s.size(); ++k) w = w << 8 | static_cast<unsigned char>(s[k]);
      word(w);
    }
  }
  uint64_t result() const { return sum_; }

 private:
  uint64_t place_ = 0;
  uint64_t sum_ = 0;
};

}  // namespace fl
