/*
 * Turns a recording into JSON lines and back. headerLine, appendFrameLines, checkLine and endLine
 * make the lines and parseRecording takes the same lines apart, so a change to one half needs its
 * match in the other. Both halves number axis names with an AxisNumbers list that grows in file
 * order, so the line naming an axis has to come before the first input that uses its number.
 * Helpers throw a RecordingError that says only what is wrong; parseRecording puts the line number
 * before it and readRecording the file.
 */
#include "app/replay/Recording.h"

#include "app/cli/Options.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace fl::app {

namespace {

constexpr const char* kMagic = "fireline";
// A file of exactly 1073741824 bytes still passes, as the test in readRecording is for more than
// this.
constexpr size_t kMaxFileBytes = size_t{1} << 30;

std::string hex(uint64_t v) {
  // Sixteen digits and the closing zero. Leading zeros are kept because fromHex takes exactly 16
  // digits: 255 becomes 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Without indentation the dump stays on one line, and a newline inside a string is escaped, so the
// parser can split the file at newlines. Bytes that are not valid UTF-8 are replaced; the default
// handler would throw.
std::string line(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n"; }

const char* phaseWord(PointerPhase p) { return p == PointerPhase::Down ? "down" : p == PointerPhase::Move ? "move" : "up"; }

// Reads one line's members, refusing whatever is not as the writer wrote it.
class Fields {
 public:
  explicit Fields(const Json& j) : j_(j) {}

  // Notes the key as read, which is what done() later compares the line's members with.
  const Json& at(const char* key) const {
    auto it = j_.find(key);
    if (it == j_.end()) fail(std::string("\"") + key + "\" is missing");
    used_.insert(key);
    return *it;
  }
  // Does not count as reading. A line with both "cmd" and "down" is taken as a command, and done()
  // then refuses it for "down".
  bool has(const char* key) const { return j_.contains(key); }
  // Every member was read: anything else was not written by a recorder.
  void done() const {
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!used_.count(it.key())) fail("unexpected member \"" + it.key() + "\"");
  }
  [[noreturn]] static void fail(const std::string& why) { throw RecordingError(why); }

 private:
  // Only a reference, so the parsed line must outlive its Fields.
  const Json& j_;
  mutable std::set<std::string, std::less<>> used_;
};

uint64_t whole(const Json& j, const char* what) {
  // The JSON library keeps 5 as an integer but 5.0 as a float, so the latter is refused.
  if (!j.is_number_unsigned() && !(j.is_number_integer() && j.get<long long>() >= 0))
    Fields::fail(std::string(what) + " must be a whole number from 0");
  return j.get<uint64_t>();
}

int32_t smallInt(const Json& j, const char* what) {
  if (!j.is_number_integer() || j.get<long long>() < std::numeric_limits<int32_t>::min() ||
      j.get<long long>() > std::numeric_limits<int32_t>::max())
    Fields::fail(std::string(what) + " must be a 32-bit whole number");
  return static_cast<int32_t>(j.get<long long>());
}

double real(const Json& j, const char* what) {
  if (j.is_number()) return j.get<double>();
  // JSON has no number for infinity or NaN, so a word is accepted in place of a number if
  // floatWord knows it.
  if (j.is_string())
    if (auto w = floatWord(j.get_ref<const std::string&>())) return *w;
  Fields::fail(std::string(what) + " must be a number");
}

float single(const Json& j, const char* what) {
  const double d = real(j, what);
  // Casting a finite double beyond the float range is undefined, so 1e39 is refused here.
  // Infinities and NaN have float counterparts and go through.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
    Fields::fail(std::string(what) + " is out of the range of a 32-bit float");
  return static_cast<float>(d);
}

// The result points into j, so it is good only while the line's document lives; callers that keep
// the text copy it.
const std::string& text(const Json& j, const char* what) {
  if (!j.is_string()) Fields::fail(std::string(what) + " must be a string");
  return j.get_ref<const std::string&>();
}

// With a size the length must match exactly, which is what lets callers index the items without
// further tests.
const Json& array(const Json& j, const char* what, std::optional<size_t> size = std::nullopt) {
  if (!j.is_array() || (size && j.size() != *size))
    Fields::fail(std::string(what) + " must be an array" + (size ? " of " + std::to_string(*size) : std::string()));
  return j;
}

uint64_t fromHex(const Json& j, const char* what) {
  const std::string& s = text(j, what);
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  // from_chars stops at the first character that is no digit and is content with fewer than 16, so
  // both the length and the end are tested. "12g4" alone would otherwise read as 0x12.
  if (s.size() != 16 || ec != std::errc() || end != s.data() + s.size())
    Fields::fail(std::string(what) + " must be 16 hexadecimal digits");
  return v;
}

std::vector<int> codes(const Json& j, const char* what) {
  std::vector<int> out;
  for (const Json& c : array(j, what)) out.push_back(smallInt(c, what));
  return out;
}

// An input line is written by hand: one comes nearly every frame, and
// building a JSON document for it would cost more than the rest of what
// recording does in a frame.
class LineText {
 public:
  explicit LineText(std::string& out) : out_(out) {}
  LineText& raw(std::string_view s) {
    out_ += s;
    return *this;
  }
  LineText& whole(long long v) {
    // The longest value, the lowest long long, takes 20 characters, so to_chars cannot run out of
    // room and its ptr is the end of the digits.
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    return *this;
  }
  // The shortest digits that read back as the same float.
  LineText& real(float f) {
    // to_chars would write bare inf or nan here, which is not JSON.
    if (!std::isfinite(f)) return raw(floatJson(f).dump());
    char buf[32];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
    return *this;
  }
  // Goes through Json for the quotes and escapes, since an object path may hold characters that
  // JSON does not allow bare.
  LineText& text(const std::string& s) { return raw(Json(s).dump(-1, ' ', false, Json::error_handler_t::replace)); }
  // ,"key":[a,b,...] for a list that is not empty, each item by put.
  template <class List, class Put>
  LineText& list(const char* key, const List& items, Put put) {
    if (items.empty()) return *this;
    // The leading comma needs a member before it; writeInput writes "f" first for that reason.
    raw(",\"").raw(key).raw("\":[");
    bool first = true;
    for (const auto& item : items) {
      if (!first) raw(",");
      first = false;
      put(item);
    }
    return raw("]");
  }

 private:
  std::string& out_;
};

// A name's number is its place in the list, so the first is 0. A new name is also written to out
// at once, so this must not meet a new name while another line is half built there.
size_t axisNumber(AxisNumbers& axes, const std::string& name, std::string& out) {
  for (size_t i = 0; i < axes.names.size(); ++i)
    if (axes.names[i] == name) return i;
  axes.names.push_back(name);
  out += line(Json{{"axis", name}});
  return axes.names.size() - 1;
}

// Writes one line for the frame's whole input and leaves out what is empty: frame 7 with only code
// 65 down gives {"f":7,"down":[65]}.
void writeInput(const RecordedFrame& f, AxisNumbers& axes, std::string& out) {
  const Input::Feed& in = f.input;
  // Names new to the file first, each in its own line before the input's.
  for (const auto& a : in.axes) axisNumber(axes, a.first, out);
  LineText t(out);
  t.raw("{\"f\":").whole(static_cast<long long>(f.frame));
  const auto code = [&t](int c) { t.whole(c); };
  t.list("down", in.down, code).list("up", in.up, code).list("tap", in.tapped, code);
  // Every name got its number in the loop above, so axisNumber only looks it up here and adds no
  // line in the middle of this one. Number and value alternate in one flat array: axis 0 at 0.5
  // and axis 2 at -1 give [0,0.5,2,-1].
  t.list("axes", in.axes, [&](const auto& a) {
    t.whole(static_cast<long long>(axisNumber(axes, a.first, out))).raw(",").real(a.second);
  });
  if (in.pointer) t.raw(",\"pointer\":[").real(in.pointer->x).raw(",").real(in.pointer->y).raw("]");
  t.list("drags", f.drags, [&t](const RecordedDrag& d) {
    t.raw("[").text(d.path).raw(",").real(d.position.x).raw(",").real(d.position.y).raw(",").whole(d.pointerId).raw("]");
  });
  t.list("pointers", in.pointers, [&t](const PointerInput& p) {
    t.raw("[").whole(p.id).raw(",\"").raw(phaseWord(p.phase)).raw("\",").real(p.position.x).raw(",").real(p.position.y).raw("]");
  });
  t.raw("}\n");
}

// Must name every member writeInput can write after "f". A line whose only content was a member
// not listed here would be refused as being of no known kind.
constexpr const char* kInputMembers[] = {"down", "up", "tap", "axes", "pointer", "drags", "pointers"};

bool isInput(const Fields& line) {
  for (const char* key : kInputMembers)
    if (line.has(key)) return true;
  return false;
}

// Each member may be absent, as the writer skips empty lists. The frame's lists are appended to,
// which is right because parseRecording lets only one input line through per frame.
void readInput(const Fields& in, const AxisNumbers& axes, RecordedFrame& f) {
  if (in.has("down")) f.input.down = codes(in.at("down"), "\"down\"");
  if (in.has("up")) f.input.up = codes(in.at("up"), "\"up\"");
  if (in.has("tap")) f.input.tapped = codes(in.at("tap"), "\"tap\"");
  if (in.has("axes")) {
    const Json& a = array(in.at("axes"), "\"axes\"");
    // An even count also keeps a[i + 1] inside the array in the loop below.
    if (a.size() % 2 != 0) Fields::fail("\"axes\" must hold pairs of an axis number and a value");
    for (size_t i = 0; i < a.size(); i += 2) {
      const uint64_t n = whole(a[i], "an axis number");
      // Only names from earlier lines count: with two names so far, numbers 0 and 1 are good and 2
      // is refused.
      if (n >= axes.names.size())
        Fields::fail("axis number " + std::to_string(n) + " has no name: no \"axis\" line before gave it one");
      f.input.axes.emplace_back(axes.names[n], single(a[i + 1], "an axis value"));
    }
  }
  if (in.has("pointer")) {
    const Json& p = array(in.at("pointer"), "\"pointer\"", 2);
    f.input.pointer = Vec2{single(p[0], "the pointer"), single(p[1], "the pointer")};
  }
  if (in.has("drags"))
    for (const Json& d : array(in.at("drags"), "\"drags\"")) {
      // Called for its test alone; d[0] to d[3] exist once it returns.
      array(d, "a drag", 4);
      f.drags.push_back({text(d[0], "a drag's path"), {single(d[1], "a drag's x"), single(d[2], "a drag's y")},
                         smallInt(d[3], "a drag's pointer")});
    }
  if (in.has("pointers"))
    for (const Json& p : array(in.at("pointers"), "\"pointers\"")) {
      array(p, "a pointer event", 4);
      const std::string& phase = text(p[1], "a pointer phase");
      PointerInput e;
      e.id = smallInt(p[0], "a pointer id");
      if (phase == "down") e.phase = PointerPhase::Down;
      else if (phase == "move") e.phase = PointerPhase::Move;
      else if (phase == "up") e.phase = PointerPhase::Up;
      else Fields::fail("a pointer phase must be \"down\", \"move\" or \"up\"");
      e.position = {single(p[2], "a pointer's x"), single(p[3], "a pointer's y")};
      f.input.pointers.push_back(e);
    }
}

RecordingHeader readHeader(const Json& j) {
  Fields h(j);
  // Tested first so that some other JSON file gets this message and not one about a missing
  // member. contains comes before the index because indexing a const object needs the key to
  // exist. The at() after it only marks the member as read for done().
  if (!j.contains("recording") || j["recording"] != kMagic) Fields::fail("this is not a fireline recording");
  (void)h.at("recording");
  // Checked before the remaining members, since a file of another format could hold others and
  // would fail with a less useful message.
  const Json& format = h.at("format");
  if (!format.is_number_integer() || format.get<long long>() != kRecordingFormat)
    Fields::fail("the recording's format " + format.dump() + " is not the one this build reads (" +
                 std::to_string(kRecordingFormat) + ")");
  RecordingHeader out;
  out.game = text(h.at("game"), "\"game\"");
  if (out.game != gameVersion())
    Fields::fail("the recording was made by fireline " + out.game + "; this is fireline " + gameVersion() +
                 ", and a replay needs the same build");
  out.seed = whole(h.at("seed"), "\"seed\"");
  out.frameTime = real(h.at("frameTime"), "\"frameTime\"");
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(out.frameTime >= 0.0001 && out.frameTime <= 1)) Fields::fail("\"frameTime\" must be from 0.0001 to 1 second");
  for (const Json& s : array(h.at("settings"), "\"settings\"")) {
    array(s, "a setting", 2);
    out.settings.emplace_back(text(s[0], "a setting's key"), text(s[1], "a setting's value"));
  }
  for (const Json& e : array(h.at("store"), "\"store\"")) {
    // Key, kind and value, as in ["gold","int",5]. The kind chooses how strictly the value is
    // read: 5.5 is refused as an int but accepted as a float.
    array(e, "a store entry", 3);
    const std::string& key = text(e[0], "a store key");
    const std::string& kind = text(e[1], "a store kind");
    if (kind == "int") out.store.push_back({key, store::Kind::Int, smallInt(e[2], "an int value")});
    else if (kind == "float") out.store.push_back({key, store::Kind::Float, single(e[2], "a float value")});
    else if (kind == "string") out.store.push_back({key, store::Kind::String, text(e[2], "a string value")});
    else Fields::fail("a store kind must be \"int\", \"float\" or \"string\"");
  }
  h.done();
  return out;
}

}  // namespace

std::string headerLine(const RecordingHeader& h) {
  Json settings = Json::array();
  for (const auto& [k, v] : h.settings) settings.push_back(Json::array({k, v}));
  Json entries = Json::array();
  for (const store::Entry& e : h.store) {
    Json value;
    // The type held in the variant picks how the value is written. The kind is written beside it,
    // because a bare 1 in JSON would not tell an int from a float when read back.
    if (const int32_t* i = std::get_if<int32_t>(&e.value)) value = *i;
    else if (const float* f = std::get_if<float>(&e.value)) value = floatJson(*f);
    else value = std::get<std::string>(e.value);
    entries.push_back(Json::array({e.key, store::kindName(e.kind), std::move(value)}));
  }
  return line(Json{{"recording", kMagic}, {"format", kRecordingFormat}, {"game", h.game}, {"seed", h.seed},
                   {"frameTime", h.frameTime}, {"settings", std::move(settings)}, {"store", std::move(entries)}});
}

// Commands, then dt, then input is the order parseRecording demands within a frame, so these steps
// cannot be swapped. A frame with none of them adds nothing to out.
void appendFrameLines(const RecordedFrame& f, AxisNumbers& axes, std::string& out) {
  for (const Json& c : f.commands) out += line(Json{{"f", f.frame}, {"cmd", c}});
  if (f.dt) out += line(Json{{"f", f.frame}, {"dt", *f.dt}});
  // Drags are kept apart from the feed, so a frame with only drags needs its own test.
  if (!f.input.empty() || !f.drags.empty()) writeInput(f, axes, out);
}

// The combined hash could be worked out from the rest; it is written as well so that the parser
// can tell when the line was changed.
std::string checkLine(const RecordedCheck& c) {
  Json parts = Json::array();
  for (uint64_t p : c.digest.parts) parts.push_back(hex(p));
  return line(Json{{"f", c.frame}, {"check", hex(c.digest.combined())}, {"parts", std::move(parts)},
                   {"scene", c.digest.scene}, {"objects", c.digest.objects}});
}

std::string endLine(uint64_t frameCount) { return line(Json{{"end", frameCount}}); }

Recording parseRecording(std::string_view all) {
  Recording r;
  size_t number = 0, start = 0;
  bool ended = false;
  AxisNumbers axes;
  // Where the lines have got to: frame, and within it commands, dt, input, check.
  uint64_t at = 0;
  int stage = 0;
  // Stages are 0 command, 1 dt, 2 input, 3 check, and only commands may repeat in a frame. After
  // the input of frame 12, a dt for 12 is refused because 1 < 2, while a check for 12 or a command
  // for 13 is accepted. This keeps frames and checks ascending, as the replay needs.
  auto advanceTo = [&](uint64_t frame, int s, const char* what) {
    if (frame < at || (frame == at && s < stage) || (frame == at && s == stage && s != 0))
      Fields::fail(std::string(what) + " for frame " + std::to_string(frame) + " is out of order");
    at = frame, stage = s;
  };
  // Outside the try, so no line number is put before it.
  if (all.empty()) throw RecordingError("the file is empty");
  try {
    while (start < all.size()) {
      ++number;
      size_t nl = all.find('\n', start);
      // Every written line ends in a newline, so a tail without one was cut off partway.
      if (nl == std::string_view::npos) Fields::fail("the last line has no end: the file is cut short");
      std::string_view lineText = all.substr(start, nl - start);
      start = nl + 1;
      if (ended) Fields::fail("lines follow the end line");
      // The false turns exceptions off: bad text comes back as a discarded value, tested next.
      Json j = Json::parse(lineText, nullptr, false);
      if (j.is_discarded() || !j.is_object()) Fields::fail("not a JSON object: the file is damaged");
      if (number == 1) {
        r.header = readHeader(j);
        continue;
      }
      Fields f(j);
      // An axis line carries no frame and leaves at and stage alone, so it may stand between the
      // lines of a frame.
      if (f.has("axis")) {
        const std::string& name = text(f.at("axis"), "\"axis\"");
        // A repeated name would take up a number of its own and shift those of later names.
        for (const std::string& n : axes.names)
          if (n == name) Fields::fail("the axis \"" + name + "\" has a number already");
        axes.names.push_back(name);
        f.done();
        continue;
      }
      if (f.has("end")) {
        r.frameCount = whole(f.at("end"), "\"end\"");
        f.done();
        // Commands given after the last frame are kept under the next frame's number. So with end
        // 240, a last line that is a command for frame 241 is accepted, but a dt or input for 241
        // is not.
        if (r.frameCount < at && !(r.frameCount + 1 == at && stage == 0))
          Fields::fail("the end comes before frame " + std::to_string(at));
        ended = true;
        continue;
      }
      const uint64_t frame = whole(f.at("f"), "\"f\"");
      if (frame == 0) Fields::fail("frames count from 1");
      if (f.has("cmd")) {
        const Json& cmd = f.at("cmd");
        if (!cmd.is_object() || !cmd.contains("cmd")) Fields::fail("\"cmd\" must be a driver command object");
        advanceTo(frame, 0, "a command");
        // Command, dt and input of one frame gather in one RecordedFrame. As frames only ascend,
        // looking at the last one is enough; the dt and input branches do the same.
        if (r.frames.empty() || r.frames.back().frame != frame) r.frames.push_back({frame});
        r.frames.back().commands.push_back(cmd);
      } else if (f.has("dt")) {
        advanceTo(frame, 1, "a frame time");
        const double dt = real(f.at("dt"), "\"dt\"");
        if (!(dt >= 0 && dt <= 1)) Fields::fail("\"dt\" must be from 0 to 1 second");
        if (r.frames.empty() || r.frames.back().frame != frame) r.frames.push_back({frame});
        r.frames.back().dt = dt;
      } else if (f.has("check")) {
        advanceTo(frame, 3, "a check");
        RecordedCheck c{frame, {}};
        const uint64_t combined = fromHex(f.at("check"), "\"check\"");
        const Json& parts = array(f.at("parts"), "\"parts\"", StateDigest::kPartNames.size());
        for (size_t i = 0; i < parts.size(); ++i) c.digest.parts[i] = fromHex(parts[i], "a part");
        c.digest.scene = text(f.at("scene"), "\"scene\"");
        c.digest.objects = whole(f.at("objects"), "\"objects\"");
        // combined() covers the scene and the object count as well as the parts, so all of them
        // have to be read before this comparison.
        if (c.digest.combined() != combined) Fields::fail("the check does not match its parts: the line was edited");
        r.checks.push_back(std::move(c));
      } else if (isInput(f)) {
        advanceTo(frame, 2, "an input");
        if (r.frames.empty() || r.frames.back().frame != frame) r.frames.push_back({frame});
        readInput(f, axes, r.frames.back());
      } else {
        Fields::fail("a line with \"f\" must have \"cmd\", \"dt\", \"check\" or an input (\"down\", \"axes\", ...)");
      }
      f.done();
    }
    if (!ended) Fields::fail("there is no end line: the file is cut short");
  } catch (const RecordingError& e) {
    throw RecordingError("line " + std::to_string(number) + ": " + e.what());
  } catch (const Json::exception& e) {
    throw RecordingError("line " + std::to_string(number) + ": a value is not what it must be (" + e.what() + ")");
  }
  return r;
}

Recording readRecording(const std::filesystem::path& file) {
  // Binary, so that no newline is translated on the way in.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RecordingError("the recording " + file.string() + " cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) throw RecordingError("the recording " + file.string() + " cannot be read");
  const std::string all = std::move(text).str();
  if (all.size() > kMaxFileBytes) throw RecordingError("the recording " + file.string() + " is larger than 1 GiB");
  // parseRecording only views the text; what it returns owns its strings, so all may go when this
  // function ends.
  try {
    return parseRecording(all);
  } catch (const RecordingError& e) {
    throw RecordingError("the recording " + file.string() + " cannot be replayed: " + e.what());
  }
}

}  // namespace fl::app
