/*
 * Mirrors the store's folder into the browser's storage through copies that finish asynchronously.
 * openPageStorage mounts the folder and reads it back; the answer arrives in fl_storage_opened,
 * and until that reports success startCopy does nothing. Afterwards a successful write that
 * carries changes or is a flush asks for a copy, and fl_storage_copied records how it ended and
 * starts the next one if due. Both sides share one Mirror, whose flags keep copies from
 * overlapping.
 */
#include "platform/web/PageStorage.h"

#include <emscripten/emscripten.h>

namespace fl::web {

namespace {

struct Mirror {
  bool mounted = false;   // the folder is backed by the browser's storage
  bool copying = false;   // a copy is on its way
  bool again = false;     // changed since that copy started
  bool flushWaiting = false;  // a flush asked for; reported when stored
  // Whether a flush was already waiting when the copy under way began, so its end can report that
  // flush.
  bool flushInCopy = false;
  bool failed = false;
  int stored = 0;
  store::LogFn log;
  std::function<void(const std::string&)> ready;
};

// The exported C callbacks receive no context, so the state is one static, made on first use.
Mirror& mirror() {
  static Mirror m;
  return m;
}

EM_JS(void, fl_storage_open, (const char* folder), {
  const dir = UTF8ToString(folder);
  const answer = (problem) => {
    const length = lengthBytesUTF8(problem) + 1;
    const text = _malloc(length);
    stringToUTF8(problem, text, length);
    _fl_storage_opened(text);
    _free(text);
  };
  try {
    // Made before storage is checked, so the folder exists in memory even when mounting is
    // refused.
    FS.mkdirTree(dir);
    if (typeof indexedDB === "undefined" || !indexedDB) return answer("this browser keeps no storage for pages");
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    return answer("the storage cannot be mounted (" + e + ")");
  }
  FS.syncfs(true, (err) => answer(err ? "the browser refused its storage (" + (err.message || err) + ")" : ""));
});

EM_JS(void, fl_storage_copy, (), {
  FS.syncfs(false, (err) => {
    if (err && Module.onGameEvent) Module.onGameEvent("stored-failed", String(err.message || err));
    _fl_storage_copied(err ? 0 : 1);
  });
});

void startCopy() {
  Mirror& m = mirror();
  if (!m.mounted) return;
  // Example: a flush during a plain frame copy sets again; that copy ends with flushInCopy false
  // and reports nothing, then a second copy starts with it true and logs the flush.
  if (m.copying) {
    m.again = true;
    return;
  }
  m.copying = true;
  m.again = false;
  m.flushInCopy = m.flushWaiting;
  fl_storage_copy();
}

class MirroredBackend : public store::Backend {
 public:
  explicit MirroredBackend(std::unique_ptr<store::Backend> inner) : inner_(std::move(inner)) {}
  std::vector<store::Entry> loadAll() override { return inner_->loadAll(); }
  store::WriteResult write(const store::Batch& batch, store::Durability durability) override {
    store::WriteResult r = inner_->write(batch, durability);
    if (!r.ok()) return r;
    // Must precede startCopy, which reads the flag into flushInCopy.
    if (durability == store::Durability::Durable) mirror().flushWaiting = true;
    // A flush with an empty batch still copies, because only a finished copy can confirm it.
    if (!batch.empty() || durability == store::Durability::Durable) startCopy();
    return r;
  }
  std::string describe() const override { return inner_->describe() + " (in the browser's storage)"; }

 private:
  std::unique_ptr<store::Backend> inner_;
};

void say(store::LogLevel level, std::string_view text) {
  if (mirror().log) mirror().log(level, text);
}

}  // namespace

void openPageStorage(const std::string& folder, std::function<void(const std::string& problem)> ready) {
  // Stored first: a refusal can answer before fl_storage_open returns.
  mirror().ready = std::move(ready);
  fl_storage_open(folder.c_str());
}

std::unique_ptr<store::Backend> mirrorToPage(std::unique_ptr<store::Backend> inner, store::LogFn log) {
  mirror().log = std::move(log);
  return std::make_unique<MirroredBackend>(std::move(inner));
}

bool savePageStorage() {
  if (!mirror().mounted) return false;
  startCopy();
  return true;
}

int storedCopies() { return mirror().stored; }
bool lastCopyFailed() { return mirror().failed; }

}  // namespace fl::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void fl_storage_opened(const char* problem) {
  using namespace fl::web;
  // Copied because the page's script frees the text once this call returns.
  const std::string why = problem;
  mirror().mounted = why.empty();
  if (auto ready = std::move(mirror().ready)) ready(why);
}

EMSCRIPTEN_KEEPALIVE void fl_storage_copied(int ok) {
  using namespace fl::web;
  Mirror& m = mirror();
  // Cleared before the startCopy below, which would otherwise only set again.
  m.copying = false;
  if (ok) {
    ++m.stored;
    if (m.failed) say(fl::store::LogLevel::Info, "store: the browser's storage takes the progress again");
    m.failed = false;
    if (m.flushInCopy) {
      m.flushWaiting = false;
      say(fl::store::LogLevel::Info, "store: flush stored by the browser");
    }
  } else if (!m.failed) {
    m.failed = true;
    say(fl::store::LogLevel::Error, "store: the browser's storage refused the progress (full?); it is kept for this visit only");
  }
  m.flushInCopy = false;
  // After a failure a waiting flush alone does not retry, or full storage would cause endless
  // copies; it stays waiting and joins the next copy.
  if (m.again || (m.flushWaiting && ok)) startCopy();
}

// For the page: a copy when it is hidden or closed; 1 when the storage is in use.
EMSCRIPTEN_KEEPALIVE int fl_storage_save() { return fl::web::savePageStorage() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int fl_storage_copies() { return fl::web::storedCopies(); }
EMSCRIPTEN_KEEPALIVE int fl_storage_failed() { return fl::web::lastCopyFailed() ? 1 : 0; }
// 1 while a copy is on its way or asked for (a test waits for 0 before it closes the page).
EMSCRIPTEN_KEEPALIVE int fl_storage_busy() {
  const fl::web::Mirror& m = fl::web::mirror();
  return m.copying || m.again || m.flushWaiting ? 1 : 0;
}
}
