/*
 * Registers scenes under a name as a file, a text or a build function, and replaces the engine's
 * current scene with one of them. Every route ends in install, for parsed data, or installBuilt,
 * for code; both swap the id, template and material tables that the lookups and instantiate read.
 * A plain request only leaves a name in pending_, while an asynchronous one becomes an entry in
 * async_. beginFrame moves those entries forward and endOfFrame picks at most one switch, so the
 * engine has to call both in each frame.
 */
#include "platform/engine/SceneManager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"

namespace fl {

namespace {
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw SceneError(p.string() + ": cannot be read");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

// Destroying a std::thread that is still joinable ends the program, so the last owner waits for
// the read here.
AsyncOperation::~AsyncOperation() {
  if (worker_.joinable()) worker_.join();
}

SceneManager::SceneManager(Engine& engine, std::filesystem::path sceneDir, bool deterministicLoads)
    : engine_(engine), dir_(std::move(sceneDir)), deterministic_(deterministicLoads) {}

// A caller may hold an operation longer than this manager lives, and its worker reads dir_ through
// `this`, so the workers are joined before the members go.
SceneManager::~SceneManager() {
  for (auto& op : async_)
    if (op->worker_.joinable()) op->worker_.join();
}

bool SceneManager::loadBuildList() {
  std::filesystem::path list = dir_ / "build.json";
  try {
    auto doc = nlohmann::json::parse(readFile(list));
    const auto& scenes = doc.at("scenes");
    for (const auto& s : scenes) addSceneFile(s.at("name").get<std::string>(), dir_ / s.at("file").get<std::string>());
    return !order_.empty();
  } catch (const std::exception& e) {
    engine_.log().error(list.string() + ": the build list cannot be used: " + e.what());
    return false;
  }
}

// Exactly one of file, text and build is filled in, and later code picks the route by which one it
// is. Adding a known name replaces its source but keeps its place in the build order. The order is
// updated first because operator[] would create the entry, and the name is moved from afterwards.
void SceneManager::addSceneFile(std::string name, std::filesystem::path file) {
  if (!sources_.count(name)) order_.push_back(name);
  sources_[std::move(name)] = Source{std::move(file), {}, {}};
}

void SceneManager::addSceneText(std::string name, std::string json) {
  if (!sources_.count(name)) order_.push_back(name);
  sources_[std::move(name)] = Source{{}, std::move(json), {}};
}

void SceneManager::addSceneBuilder(std::string name, std::function<void(Engine&)> build) {
  if (!sources_.count(name)) order_.push_back(name);
  sources_[std::move(name)] = Source{{}, {}, std::move(build)};
}

bool SceneManager::exists(std::string_view name) const { return sources_.find(name) != sources_.end(); }

// The result is a reference, so the empty answer needs a string that outlives the call.
const std::string& SceneManager::firstScene() const {
  static const std::string none;
  return order_.empty() ? none : order_.front();
}

const SceneManager::Source* SceneManager::source(std::string_view name) const {
  auto it = sources_.find(name);
  return it == sources_.end() ? nullptr : &it->second;
}

std::shared_ptr<const SceneAsset> SceneManager::readAndParse(const Source& src, const std::string& name) const {
  return parseText(src.file.empty() ? src.text : readFile(src.file), src.file, name);
}

// Worker threads call this, so of the manager it may read only dir_, which is fixed at
// construction. The file decides both label and include folder: "levels/a.json" is labelled by
// that path and includes from "levels", while a text scene named intro is labelled "scene intro"
// and includes from dir_.
std::shared_ptr<const SceneAsset> SceneManager::parseText(const std::string& text, const std::filesystem::path& file,
                                                          const std::string& name) const {
  std::string label = file.empty() ? "scene " + name : file.string();
  auto asset = parseScene(text, label, file.empty() ? dir_ : file.parent_path());
  if (asset->name != name)
    throw SceneError(label + ": name: the file holds scene \"" + asset->name + "\", not \"" + name + "\"");
  return asset;
}

// Everything that can throw works on locals, so a failed build leaves the active scene and its
// tables as they were. The members are swapped before replaceScene, so a lookup made during it
// already finds the new scene's entries.
bool SceneManager::install(const std::string& name, std::shared_ptr<const SceneAsset> asset) {
  IdMap ids;
  MaterialMap materials;
  std::vector<std::unique_ptr<GameObject>> roots;
  try {
    SceneBuilder builder(engine_, asset, nullptr, materials);
    roots = builder.buildScene(ids);
  } catch (const std::exception& e) {
    engine_.log().error(std::string("scene \"") + name + "\" not loaded: " + e.what());
    return false;
  }
  active_ = name;
  // Once the objects exist their data is not needed: only what code copies
  // or names later (templates, materials) stays.
  auto kept = std::make_shared<SceneAsset>();
  kept->name = asset->name;
  kept->file = asset->file;
  kept->templates = asset->templates;
  kept->materials = asset->materials;
  asset.reset();
  activeAsset_ = std::move(kept);
  ids_ = std::move(ids);
  materials_ = std::move(materials);
  ++switches_;
  engine_.replaceScene(std::move(roots));
  return true;
}

// With activeAsset_ empty and the tables cleared, findTemplate and findMaterial find nothing from
// the scene before. The old objects are replaced by none first, so the build function starts from
// an empty scene.
bool SceneManager::installBuilt(const std::string& name) {
  active_ = name;
  activeAsset_.reset();
  ids_.clear();
  materials_.clear();
  ++switches_;
  engine_.replaceScene({});
  engine_.guard(nullptr, "building scene " + name, [&] { sources_.at(name).build(engine_); });
  return true;
}

bool SceneManager::loadNow(const std::string& name) {
  const Source* src = source(name);
  if (!src) {
    engine_.log().error("scene \"" + name + "\" does not exist");
    return false;
  }
  if (src->build) return installBuilt(name);
  try {
    return install(name, readAndParse(*src, name));
  } catch (const std::exception& e) {
    engine_.log().error(std::string("scene \"") + name + "\" not loaded: " + e.what());
    return false;
  }
}

// An unknown name is refused here and leaves an earlier request of the same frame standing; a
// known one overwrites it.
bool SceneManager::load(const std::string& name) {
  if (!exists(name)) {
    engine_.log().error("scene \"" + name + "\" does not exist");
    return false;
  }
  pending_ = name;
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->name_ = name;
  const Source* src = source(name);
  // The operation comes back already failed and never enters async_, so beginFrame does not log it
  // a second time.
  if (!src) {
    op->error_ = "scene \"" + name + "\" does not exist";
    engine_.log().error(op->error_);
    return op;
  }
  if (src->build) {
    // Code-built scenes have nothing to read: ready at once.
    op->workerDone_ = true;
    // beginFrame must still mark it ready, so even this load switches no sooner than the end of a
    // frame whose beginFrame has seen it.
    op->workerProgress_ = 0.9f;
  } else {
    // Adding a source under the same name overwrites the stored one in place, so the load keeps
    // its own copy.
    Source copy = *src;
    // A shared pointer captured in nextSlice_ would make the operation own itself. The raw one
    // holds because async_ keeps the operation until its load is over.
    AsyncOperation* raw = op.get();
#if FIRELINE_NO_THREADS
    raw->nextSlice_ = [this, raw, copy, name] {
      // beginFrame copies each step before running it; behind a shared pointer, the text is not
      // copied along.
      auto text = std::make_shared<std::string>();
      try {
        *text = copy.file.empty() ? copy.text : readFile(copy.file);
        raw->workerProgress_ = 0.3f;
        raw->nextSlice_ = [this, raw, text, file = copy.file, name] {
          try {
            raw->asset_ = parseText(*text, file, name);
            raw->workerProgress_ = 0.9f;
          } catch (const std::exception& e) {
            raw->error_ = e.what();
          }
          raw->workerDone_ = true;
          raw->nextSlice_ = nullptr;
        };
      } catch (const std::exception& e) {
        raw->error_ = e.what();
        raw->workerDone_ = true;
        raw->nextSlice_ = nullptr;
      }
    };
#else
    op->worker_ = std::thread([this, raw, copy, name] {
      try {
        raw->workerProgress_ = 0.3f;
        auto asset = readAndParse(copy, name);
        raw->asset_ = std::move(asset);
        raw->workerProgress_ = 0.9f;
      } catch (const std::exception& e) {
        raw->error_ = e.what();
      }
      // Set last, after success or failure: the main thread takes asset_ only once it has seen
      // this atomic flag.
      raw->workerDone_ = true;
    });
#endif
  }
  async_.push_back(op);
  return op;
}

// The join comes first, or a running worker could store its asset after the reset. Setting done_
// lets endOfFrame drop the entry.
void SceneManager::release(AsyncOperation& op) {
  if (op.worker_.joinable()) op.worker_.join();
  op.nextSlice_ = nullptr;  // a sliced load's text goes with its next step
  op.asset_.reset();
  op.done_ = true;
}

// Releasing joins the worker, so doing it in the middle of a read would stall the frame. A sliced
// load has no worker and is released at once, even with steps left.
void SceneManager::abandonLoadsExcept(const AsyncOperation* kept) {
  for (auto& op : async_) {
    if (op.get() == kept || op->done_) continue;
    op->abandoned_ = true;
    // One still reading is released when its read ends (beginFrame).
    if (op->workerDone_ || !op->worker_.joinable()) release(*op);
  }
}

void SceneManager::beginFrame() {
  for (auto& op : async_) {
    if (op->abandoned_) {
      if (op->workerDone_ && !op->done_) release(*op);
      continue;
    }
    if (op->ready_ || !op->error_.empty()) continue;
    // Waiting here makes the frame in which a load becomes ready independent of thread timing.
    if (deterministic_ && op->worker_.joinable()) op->worker_.join();
    if (op->nextSlice_) {
      // Deterministic runs finish the load in the frame it was asked for, as they do with a thread.
      do {
        // A step assigns nextSlice_, which would destroy the closure while it runs if it were
        // called in place.
        auto slice = op->nextSlice_;
        slice();
      } while (deterministic_ && op->nextSlice_);
    }
    if (op->workerDone_) {
      if (op->worker_.joinable()) op->worker_.join();
      if (!op->error_.empty()) {
        engine_.log().error(std::string("scene \"") + op->name_ + "\" not loaded: " + op->error_);
        continue;
      }
      op->ready_ = true;
      op->progress_ = 0.9f;
    } else {
      op->progress_ = std::min(op->workerProgress_.load(), 0.9f);
    }
  }
}

void SceneManager::endOfFrame() {
  // An asynchronous load whose activation is allowed switches now, unless a
  // plain switch was asked for later in the same frame.
  std::shared_ptr<AsyncOperation> activate;
  // The latest added of the loads that are ready and allowed wins; the others are abandoned after
  // the switch.
  for (auto& op : async_)
    if (op->ready_ && op->allowSceneActivation && !op->done_) activate = op;
  std::string plain = std::move(pending_);
  // A moved-from string has no guaranteed content, so it is emptied explicitly or the request
  // could repeat next frame.
  pending_.clear();
  if (!plain.empty()) {
    // If the plain switch fails, no load is abandoned, and a ready one passed over now can still
    // switch at the end of the next frame.
    if (loadNow(plain)) abandonLoadsExcept(nullptr);
  } else if (activate) {
    activate->done_ = true;
    activate->progress_ = 1.0f;
    const Source* src = source(activate->name_);
    if (src && src->build) installBuilt(activate->name_);
    else install(activate->name_, activate->asset_);
    abandonLoadsExcept(activate.get());
  }
  // Operations of a scene that has gone are finished with.
  std::erase_if(async_, [](const std::shared_ptr<AsyncOperation>& op) {
    // An abandoned load that is still reading matches neither condition and stays, as destroying
    // it could block on its join.
    return op->done_ || (!op->error_.empty() && op->workerDone_);
  });
}

Ref<GameObject> SceneManager::objectById(std::string_view id) const {
  auto it = ids_.find(std::string(id));
  return it == ids_.end() ? Ref<GameObject>() : it->second;
}

TemplateRef SceneManager::findTemplate(std::string_view name) const {
  if (!activeAsset_) return {};
  auto it = activeAsset_->templates.find(name);
  return it == activeAsset_->templates.end() ? TemplateRef() : TemplateRef(it->second);
}

std::shared_ptr<Material> SceneManager::findMaterial(std::string_view name) const {
  auto it = materials_.find(name);
  if (it != materials_.end()) return it->second;
  // First use copies the parsed material into the live map, so later lookups and instantiated
  // objects share that one object and the parsed data stays unchanged.
  if (activeAsset_)
    if (auto a = activeAsset_->materials.find(name); a != activeAsset_->materials.end())
      return const_cast<MaterialMap&>(materials_)[std::string(name)] = std::make_shared<Material>(*a->second);
  return nullptr;
}

GameObject& SceneManager::instantiate(const TemplateRef& t, const Vec3* position, const Quat* rotation) {
  // Stands in when no scene data is active, as before the first load or in a code-built scene.
  static const auto empty = std::make_shared<const SceneAsset>();
  SceneBuilder builder(engine_, activeAsset_ ? activeAsset_ : empty, &ids_, materials_);
  std::unique_ptr<GameObject> root;
  try {
    root = builder.buildTemplate(t.asset());
  } catch (const SceneError& e) {
    throw BadValue(e.what());
  }
  // The reference stays valid after the move below, which hands over ownership and not the object
  // itself.
  GameObject& ref = *root;
  // Placed before its creation callbacks run, as they may read the position.
  if (position) ref.setPosition(*position);
  if (rotation) ref.setRotation(*rotation);
  engine_.adoptRoot(std::move(root), false);
  engine_.activateNew(ref);
  return ref;
}

}  // namespace fl
