// Reads a scene file into a SceneAsset and checks everything that can be
// checked without building objects: the classes and fields exist, values
// have the field's kind, references name ids that exist, ids are unique.
// Runs on the loader's background thread: it only reads the class registry.
//
// Two passes share one reader. The fast one reads simdjson's document and
// places an included file by copying the objects it was read into once.
// Anything it does not take (a file it refuses, a repeated member name, a
// placement it does not copy) goes to the exact pass: nlohmann-json's tree,
// each placement edited in its own copy and read again. That pass words
// every refusal, so messages do not depend on the fast pass.
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Assets.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/SceneAsset.h"
#include "platform/engine/SceneJson.h"

namespace fl {

namespace {

using scenejson::Kind;
using scenejson::Unhandled;
constexpr int kMaxDepth = 200;

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using IdSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

// An object's place in the file ("Root/Child"), as a chain on the stack:
// the text is made only for a message.
struct Path {
  const Path* parent;
  std::string_view name;
};

std::string render(const Path* p) {
  if (!p) return {};
  std::string s = render(p->parent);
  if (s.empty()) return std::string(p->name);
  s += '/';
  s += p->name;
  return s;
}

// Where a message points: an object's path (or a fixed text) and what
// follows it, e.g. {path, ": ", "Probe", ".", "label"}.
struct Where {
  const Path* path = nullptr;
  std::string_view lead;  // used when there is no path
  std::string_view parts[4] = {};
  bool objectsIfEmpty = false;  // a top-level include reads as "objects"

  std::string str() const {
    std::string s = path ? render(path) : std::string(lead);
    if (objectsIfEmpty && s.empty()) s = "objects";
    for (std::string_view p : parts) s += p;
    return s;
  }
};

Where at(const Path* path, std::string_view a = {}, std::string_view b = {}, std::string_view c = {},
         std::string_view d = {}) {
  return Where{path, {}, {a, b, c, d}};
}
Where named(std::string_view lead) { return Where{nullptr, lead}; }

std::string readFile(const std::filesystem::path& p, bool& ok) {
  std::ifstream in(p, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

#if FIRELINE_HAVE_SIMDJSON
// simdjson's parser keeps its buffers from one document to the next, so
// each thread keeps one for the scene file and one for each level of
// included file. A document larger than most scenes gets a parser of its
// own, so no thread holds that much memory after it.
class ParserLease {
 public:
  ParserLease(size_t nesting, size_t bytes) {
    constexpr size_t kKeptUpTo = 1 << 20;
    thread_local std::vector<std::unique_ptr<simdjson::dom::parser>> kept;
    if (bytes > kKeptUpTo) {
      own_ = std::make_unique<simdjson::dom::parser>();
      parser_ = own_.get();
      return;
    }
    while (kept.size() <= nesting) kept.push_back(std::make_unique<simdjson::dom::parser>());
    parser_ = kept[nesting].get();
  }
  simdjson::dom::parser* operator->() const { return parser_; }

 private:
  std::unique_ptr<simdjson::dom::parser> own_;
  simdjson::dom::parser* parser_;
};
#endif

template <class Node>
class Reader {
 public:
  Reader(const std::string& file, const std::filesystem::path& includeDir) : file_(file), includeDir_(includeDir) {}

  [[noreturn]] void fail(const Where& where, const std::string& what) const {
    if constexpr (!Node::kEditable) throw Unhandled{};
    std::string w = where.str();
    throw SceneError(file_ + ": " + (w.empty() ? "" : w + ": ") + what);
  }

  std::shared_ptr<const SceneAsset> read(Node doc) {
    if (!doc.isObject()) fail(named(""), "the scene must be a JSON object");
    auto scene = std::make_shared<SceneAsset>();
    scene->file = file_;
    doc.forEachMember([&](std::string_view key, Node val) {
      if (key == "name") {
        if (!val.isString() || val.str().empty()) fail(named("name"), "must be a non-empty string");
        scene->name = val.str();
      } else if (key == "objects") {
        if (!val.isArray()) fail(named("objects"), "must be an array");
        scene->objects.reserve(val.size());
        val.forEach([&](Node o) { scene->objects.push_back(object(o, nullptr, sceneIds_)); });
      } else if (key == "templates") {
        if (!val.isObject()) fail(named("templates"), "must be an object of name: object");
        val.forEachMember([&](std::string_view tname, Node tval) {
          auto t = std::make_shared<TemplateAsset>();
          t->name = tname;
          // Map nodes stay put, so links may keep pointing at this set.
          IdSet& local = templateIds_[t->name];
          const Path templates{nullptr, "templates"};
          const Path here{&templates, tname};
          t->root = object(tval, &here, local);
          scene->templates[t->name] = std::move(t);
        });
      } else if (key == "materials") {
        if (!val.isObject()) fail(named("materials"), "must be an object of name: material");
        val.forEachMember([&](std::string_view mname, Node mval) {
          scene->materials[std::string(mname)] = material(mname, mval);
        });
      } else if (key == "comment") {
      } else {
        fail(named(key), "unknown member (name, objects, templates, materials, comment)");
      }
    });
    if (scene->name.empty()) fail(named("name"), "missing");
    // References are checked once every id is known.
    for (const PendingLink& p : links_) checkLink(p, *scene);
    return scene;
  }

 private:
  std::shared_ptr<const Material> material(std::string_view name, Node j) {
    auto m = std::make_shared<Material>();
    m->name = name;
    const Path materials{nullptr, "materials"};
    const Path where{&materials, name};
    if (!j.isObject()) fail(at(&where), "must be an object");
    j.forEachMember([&](std::string_view k, Node v) {
      if (k == "color") m->color = colour(v, at(&where, ": color"));
      else if (k == "texture" && v.isString()) m->texture = v.str();
      else if (k == "offset") {
        Vec3 o = vec(v, at(&where, ": offset"), 2);
        m->textureOffset = {o.x, o.y};
      } else if (k == "scale") {
        Vec3 o = vec(v, at(&where, ": scale"), 2);
        m->textureScale = {o.x, o.y};
      } else fail(at(&where, ": ", k), "unknown or wrong material member (color, texture, offset, scale)");
    });
    return m;
  }

  Color colour(Node j, const Where& where) {
    if (!j.isArray() || j.size() < 3 || j.size() > 4) fail(where, "a colour is [r, g, b] or [r, g, b, a]");
    float c[4] = {1, 1, 1, 1};
    size_t i = 0;
    j.forEach([&](Node e) {
      if (!e.isNumber()) fail(where, "colour channels are numbers");
      c[i++] = e.asFloat();
    });
    return {c[0], c[1], c[2], c[3]};
  }

  Vec3 vec(Node j, const Where& where, size_t n = 3) {
    auto wrong = [&] { fail(where, "must be an array of " + std::to_string(n) + " numbers"); };
    if (!j.isArray() || j.size() != n) wrong();
    float c[3] = {0, 0, 0};
    size_t i = 0;
    j.forEach([&](Node e) {
      if (!e.isNumber()) wrong();
      c[i++] = e.asFloat();
    });
    return {c[0], c[1], c[2]};
  }

  // {"include": "file.json", ...}: the object is that file's object, so
  // several scenes (or several places in one) share it. Paths stay inside
  // the include folder. The including entry may also give:
  //   "as": "prefix"  ids inside the file become "prefix/id", and references
  //                   to them follow, so one file can be placed many times;
  //   "name", "tag", "active", "position", "rotation", "scale": replace the
  //                   root's own;
  //   "set": {"Class.field": value}  a field of a component of the root.
  struct Target {
    const std::string& file;
    std::string rel;
  };

  Target target(Node j, const Where& where) {
    j.forEachMember([&](std::string_view k, Node) {
      static constexpr std::string_view allowed[] = {"include", "as",    "name", "tag",    "active",
                                                     "position", "rotation", "scale", "set", "comment"};
      if (std::find(std::begin(allowed), std::end(allowed), k) == std::end(allowed))
        fail(where, "unknown include member \"" + std::string(k) +
                        "\" (include, as, name, tag, active, position, rotation, scale, set)");
    });
    auto inc = j.find("include");
    if (!inc || !inc->isString()) fail(where, "an include names a file: {\"include\": \"file.json\"}");
    std::string rel(inc->str());
    if (includeDir_.empty()) fail(where, "includes are not allowed here");
    // A file placed many times is looked up once.
    auto known = checkedFiles_.find(rel);
    if (known == checkedFiles_.end()) {
      std::filesystem::path p = (includeDir_ / rel).lexically_normal();
      auto root = includeDir_.lexically_normal().string();
      if (rel.empty() || std::filesystem::path(rel).is_absolute() || p.string().rfind(root, 0) != 0 ||
          rel.find("..") != std::string::npos)
        fail(where, "include \"" + rel + "\" must name a file inside " + root);
      known = checkedFiles_.emplace(rel, p.string()).first;
    }
    if (++includes_ > 1000) fail(where, "too many includes");
    return {known->second, std::move(rel)};
  }

  ObjectAsset object(Node input, const Path* parentPath, IdSet& ids, int depth = 0) {
    if (!input.isObject()) fail(at(parentPath), "an object must be a JSON object");
    if (depth > kMaxDepth) fail(at(parentPath), "objects nested deeper than " + std::to_string(kMaxDepth));
    if (input.find("include")) {
      Where where = at(parentPath);
      where.objectsIfEmpty = true;
      if constexpr (Node::kEditable) {
        const typename Node::Json edited = placedByEditing(input, where);
        return own(Node(edited), parentPath, ids, depth);
      } else {
#if FIRELINE_HAVE_SIMDJSON
        return placedByCopying(input, where, ids, depth);
#endif
      }
    }
    return own(input, parentPath, ids, depth);
  }

  ObjectAsset own(Node j, const Path* parentPath, IdSet& ids, int depth) {
    ObjectAsset o;
    auto nameNode = j.find("name");
    if (!nameNode || !nameNode->isString()) fail(at(parentPath), "an object needs a \"name\" string");
    o.name = nameNode->str();
    const Path path{parentPath, o.name};
    deepest_ = std::max(deepest_, depth);
    j.forEachMember([&](std::string_view k, Node v) {
      if (k == "name") return;
      if (k == "id") {
        if (!v.isString() || v.str().empty()) fail(at(&path, ": id"), "must be a non-empty string");
        o.id = v.str();
        if (!ids.insert(o.id).second) fail(at(&path, ": id"), "duplicate id \"" + o.id + "\"");
      } else if (k == "tag") {
        if (!v.isString()) fail(at(&path, ": tag"), "must be a string");
        o.tag = v.str();
      } else if (k == "active") {
        if (!v.isBool()) fail(at(&path, ": active"), "must be true or false");
        o.active = v.boolean();
      } else if (k == "position") o.position = vec(v, at(&path, ": position"));
      else if (k == "rotation") o.rotation = vec(v, at(&path, ": rotation"));
      else if (k == "scale") o.scale = vec(v, at(&path, ": scale"));
      else if (k == "components") {
        if (!v.isArray()) fail(at(&path, ": components"), "must be an array");
        o.components.reserve(v.size());
        v.forEach([&](Node c) { o.components.push_back(component(c, &path, ids)); });
      } else if (k == "children") {
        if (!v.isArray()) fail(at(&path, ": children"), "must be an array");
        o.children.reserve(v.size());
        v.forEach([&](Node c) { o.children.push_back(object(c, &path, ids, depth + 1)); });
      } else if (k == "comment") {
      } else {
        fail(at(&path, ": ", k),
             "unknown object member (id, name, tag, active, position, rotation, scale, components, children)");
      }
    });
    return o;
  }

  ComponentAsset component(Node j, const Path* path, IdSet& ids) {
    if (!j.isObject()) fail(at(path), "a component must be a JSON object");
    auto typeNode = j.find("type");
    if (!typeNode || !typeNode->isString()) fail(at(path), "a component needs a \"type\" string");
    const std::string_view type = typeNode->str();
    ComponentAsset c;
    c.cls = ClassRegistry::instance().find(type);
    if (!c.cls || !c.cls->create) fail(at(path), "unknown class \"" + std::string(type) + "\"");
    // Refs found in this component's fields resolve against this scope's ids.
    j.forEachMember([&](std::string_view k, Node v) {
      if (k == "type" || k == "comment") return;
      if (k == "enabled") {
        if (!v.isBool()) fail(at(path, ": ", type, ".enabled"), "must be true or false");
        c.enabled = v.boolean();
      } else if (k == "fields") {
        if (!v.isObject()) fail(at(path, ": ", type, ".fields"), "must be an object of field: value");
        c.fields.reserve(v.size());
        v.forEachMember([&](std::string_view fname, Node fval) {
          const Where where = at(path, ": ", c.cls->name, ".", fname);
          const FieldInfo* f = c.cls->findField(fname);
          if (!f) fail(where, "unknown field");
          c.fields.emplace_back(f, checkedValue(*f, fval, where, ids));
        });
      } else {
        fail(at(path, ": ", type, ".", k), "unknown component member (type, enabled, fields)");
      }
    });
    return c;
  }

  Value checkedValue(const FieldInfo& f, Node j, const Where& where, IdSet& scope) {
    Value value = toValue(j, where, scope);
    try {
      f.check(value);
    } catch (const std::exception& e) {
      fail(where, e.what());
    }
    return value;
  }

  Value toValue(Node j, const Where& where, IdSet& scope, int depth = 0) {
    if (depth > kMaxDepth) fail(where, "value nested deeper than " + std::to_string(kMaxDepth));
    switch (j.kind()) {
      case Kind::Null: return {};
      case Kind::Bool: return j.boolean();
      case Kind::Int: return j.integer();
      case Kind::Unsigned: {
        uint64_t u = j.unsignedInteger();
        if (u > static_cast<uint64_t>(INT64_MAX)) fail(where, "number out of range");
        return static_cast<int64_t>(u);
      }
      case Kind::Float: return j.real();
      case Kind::String: return std::string(j.str());
      case Kind::Array: {
        Value::Array a;
        a.reserve(j.size());
        j.forEach([&](Node e) { a.push_back(toValue(e, where, scope, depth + 1)); });
        return a;
      }
      case Kind::Object: {
        if (j.size() == 1) {
          std::optional<Link> link;
          j.forEachMember([&](std::string_view k, Node v) {
            Link::Kind kind;
            if (k == "ref") kind = Link::Kind::Object;
            else if (k == "template") kind = Link::Kind::Template;
            else if (k == "material") kind = Link::Kind::Material;
            else return;
            if (!v.isString()) fail(where, "a " + std::string(k) + " reference names a string id");
            link = Link{kind, std::string(v.str())};
          });
          if (link) {
            addLink(*link, where, scope);
            return std::move(*link);
          }
        }
        Value::Dict d;
        d.reserve(j.size());
        j.forEachMember([&](std::string_view k, Node v) { d.emplace_back(k, toValue(v, where, scope, depth + 1)); });
        return d;
      }
      default: fail(where, "unsupported JSON value");
    }
  }

  struct PendingLink {
    std::string where;  // exact pass only: the fast pass leaves messages to it
    Link link;
    const IdSet* scope;
  };

  void addLink(const Link& l, const Where& where, const IdSet& scope) {
    links_.push_back({Node::kEditable ? where.str() : std::string(), l, &scope});
  }

  void checkLink(const PendingLink& p, const SceneAsset& scene) {
    const Link& l = p.link;
    const Where where = named(p.where);
    switch (l.kind) {
      case Link::Kind::Object:
        if (!p.scope->count(l.id) && !sceneIds_.count(l.id))
          fail(where, "reference to no object with id \"" + l.id + "\"");
        break;
      case Link::Kind::Template:
        if (!scene.templates.count(l.id)) fail(where, "reference to no template named \"" + l.id + "\"");
        break;
      case Link::Kind::Material:
        if (!scene.materials.count(l.id)) fail(where, "reference to no material named \"" + l.id + "\"");
        break;
    }
  }

  // The exact pass: each placement edits its own copy of the file's tree,
  // which is then read as if written in place.
  template <class N = Node>
  typename N::Json placedByEditing(Node entry, const Where& where) {
    using Json = typename N::Json;
    const Json& j = entry.json();
    const Target t = target(entry, where);
    Json obj = includedTree(t, where);
    if (j.contains("as")) {
      if (!j["as"].is_string() || j["as"].template get<std::string>().empty())
        fail(withSuffix(where, ": as"), "must be a non-empty string");
      std::unordered_set<std::string> local;
      collectIds(obj, local);
      prefixIds(obj, j["as"].template get<std::string>() + "/", local);
    }
    for (const char* k : {"name", "tag", "active", "position", "rotation", "scale"})
      if (j.contains(k)) obj[k] = j[k];
    if (j.contains("set")) {
      const Where setWhere = withSuffix(where, ": set");
      if (!j["set"].is_object()) fail(setWhere, "must be an object of \"Class.field\": value");
      for (auto& [key, value] : j["set"].items()) {
        size_t dot = key.rfind('.');
        if (dot == std::string::npos) fail(setWhere, "\"" + key + "\" is not Class.field");
        std::string cls = key.substr(0, dot), field = key.substr(dot + 1);
        bool found = false;
        if (obj.contains("components") && obj["components"].is_array())
          for (auto& c : obj["components"])
            if (c.is_object() && c.value("type", "") == cls) {
              c["fields"][field] = value;
              found = true;
              break;
            }
        if (!found) fail(setWhere, "the included object has no " + cls + " component");
      }
    }
    return obj;
  }

  static Where withSuffix(Where w, std::string_view suffix) {
    for (std::string_view& p : w.parts)
      if (p.empty()) {
        p = suffix;
        break;
      }
    return w;
  }

  // A file placed many times (a soldier in every level) is read and parsed
  // once per scene.
  template <class N = Node>
  const typename N::Json& includedTree(const Target& t, const Where& where) {
    using Json = typename N::Json;
    if (auto it = editCache_.find(t.file); it != editCache_.end()) return it->second;
    bool ok = false;
    std::string text = readFile(t.file, ok);
    if (!ok) fail(where, "include \"" + t.rel + "\" cannot be read");
    Json obj;
    try {
      obj = Json::parse(text);
    } catch (const typename Json::parse_error& e) {
      fail(where, "include \"" + t.rel + "\" is not valid JSON (" + e.what() + ")");
    }
    if (!obj.is_object()) fail(where, "include \"" + t.rel + "\" must hold one object");
    return editCache_.emplace(t.file, std::move(obj)).first->second;
  }

  template <class Json>
  static void collectIds(const Json& o, std::unordered_set<std::string>& ids) {
    if (!o.is_object()) return;
    if (auto it = o.find("id"); it != o.end() && it->is_string()) ids.insert(it->template get<std::string>());
    if (auto it = o.find("children"); it != o.end() && it->is_array())
      for (const auto& c : *it) collectIds(c, ids);
  }

  // Renames the file's own ids and every reference to them, anywhere below.
  template <class Json>
  static void prefixIds(Json& node, const std::string& prefix, const std::unordered_set<std::string>& local) {
    if (node.is_object()) {
      if (node.size() == 1 && node.contains("ref") && node["ref"].is_string() &&
          local.count(node["ref"].template get<std::string>())) {
        node["ref"] = prefix + node["ref"].template get<std::string>();
        return;
      }
      for (auto& [k, v] : node.items()) {
        if (k == "id" && v.is_string() && local.count(v.template get<std::string>()))
          v = prefix + v.template get<std::string>();
        else prefixIds(v, prefix, local);
      }
    } else if (node.is_array()) {
      for (auto& e : node) prefixIds(e, prefix, local);
    }
  }

#if FIRELINE_HAVE_SIMDJSON
  // The fast pass: an included file is read into objects once, on its own
  // (without the including entry's changes); each placement copies them and
  // applies its prefix and changes to the copy. Everything a placement
  // could make different from the exact pass goes there instead.
  struct Part {
    bool ready = false;  // false while being read: a file that includes itself
    ObjectAsset root;
    int height = 0;    // object levels below the root
    int includes = 0;  // placements inside the file
    std::vector<std::string> rootTypes;  // the "type" the root's components are written with
    IdSet ids;                           // the file's own
  };

  ObjectAsset placedByCopying(Node entry, const Where& where, IdSet& ids, int depth) {
    const Target t = target(entry, where);
    const Part& part = partOf(t);
    includes_ += part.includes;
    if (includes_ > 1000 || depth + part.height > kMaxDepth) throw Unhandled{};
    deepest_ = std::max(deepest_, depth + part.height);
    ObjectAsset o = part.root;
    std::string prefix;
    if (auto as = entry.find("as")) {
      if (!as->isString() || as->str().empty()) throw Unhandled{};
      // Ids inside a nested placement are that placement's own: not renamed.
      if (part.includes) throw Unhandled{};
      prefix = std::string(as->str()) + "/";
    }
    if (auto v = entry.find("name")) {
      if (!v->isString()) throw Unhandled{};
      o.name = v->str();
    }
    if (auto v = entry.find("tag")) {
      if (!v->isString()) throw Unhandled{};
      o.tag = v->str();
    }
    if (auto v = entry.find("active")) {
      if (!v->isBool()) throw Unhandled{};
      o.active = v->boolean();
    }
    if (auto v = entry.find("position")) o.position = vec(*v, where);
    if (auto v = entry.find("rotation")) o.rotation = vec(*v, where);
    if (auto v = entry.find("scale")) o.scale = vec(*v, where);
    place(o, prefix, part.ids, ids);
    if (auto set = entry.find("set")) {
      if (!set->isObject()) throw Unhandled{};
      set->forEachMember([&](std::string_view key, Node value) {
        size_t dot = key.rfind('.');
        if (dot == std::string_view::npos) throw Unhandled{};
        auto type = std::find(part.rootTypes.begin(), part.rootTypes.end(), key.substr(0, dot));
        if (type == part.rootTypes.end()) throw Unhandled{};
        ComponentAsset& c = o.components[type - part.rootTypes.begin()];
        const FieldInfo* f = c.cls->findField(key.substr(dot + 1));
        if (!f) throw Unhandled{};
        Value v = checkedValue(*f, value, where, ids);
        auto same = std::find_if(c.fields.begin(), c.fields.end(), [&](const auto& fv) { return fv.first == f; });
        if (same != c.fields.end()) same->second = std::move(v);
        else c.fields.emplace_back(f, std::move(v));
      });
    }
    return o;
  }

  // Gives a copied placement its ids (renamed by the prefix when the file
  // is placed with "as") and records its references for the final check.
  // What a placement renames: the file's own ids (all of its ids, as a
  // file with nested placements is not copied under a prefix).
  struct Renaming {
    const std::string& prefix;
    const IdSet& own;
    void operator()(std::string& id) const {
      if (!prefix.empty() && own.count(id)) id.insert(0, prefix);
    }
  };

  void place(ObjectAsset& o, const std::string& prefix, const IdSet& own, IdSet& ids) {
    const Renaming rename{prefix, own};
    if (!o.id.empty()) {
      rename(o.id);
      if (!ids.insert(o.id).second) throw Unhandled{};
    }
    for (ComponentAsset& c : o.components)
      for (auto& [f, v] : c.fields) {
        if (f->name == "id" && v.isString()) rename(std::get<std::string>(v.v));
        else placeValue(v, rename, ids);
      }
    for (ObjectAsset& ch : o.children) place(ch, prefix, own, ids);
  }

  void placeValue(Value& v, const Renaming& rename, IdSet& ids) {
    if (Link* l = std::get_if<Link>(&v.v)) {
      if (l->kind == Link::Kind::Object) rename(l->id);
      links_.push_back({{}, *l, &ids});
    } else if (auto* a = std::get_if<Value::Array>(&v.v)) {
      for (Value& e : *a) placeValue(e, rename, ids);
    } else if (auto* d = std::get_if<Value::Dict>(&v.v)) {
      for (auto& [k, e] : *d) {
        if (k == "id" && e.isString()) rename(std::get<std::string>(e.v));
        else placeValue(e, rename, ids);
      }
    }
  }

  const Part& partOf(const Target& t) {
    auto [it, fresh] = parts_.try_emplace(t.file);
    Part& part = it->second;
    if (!fresh) {
      if (!part.ready) throw Unhandled{};
      return part;
    }
    simdjson::padded_string text;
    if (simdjson::padded_string::load(t.file).get(text)) throw Unhandled{};
    // A throw leaves the count off, but the whole reading is given up then.
    const ParserLease parser(++nesting_, text.size());
    simdjson::dom::element e;
    if (parser->parse(text).get(e) || !e.is_object()) throw Unhandled{};
    const Node doc(e);
    // Read on its own: its ids, references and depth are the placement's
    // business, not the file's.
    std::vector<PendingLink> outer;
    outer.swap(links_);
    const int includesBefore = includes_, deepestBefore = deepest_;
    includes_ = 0;
    deepest_ = 0;
    part.root = object(doc, nullptr, part.ids, 0);
    part.height = deepest_;
    part.includes = includes_;
    includes_ = includesBefore;
    deepest_ = deepestBefore;
    links_.swap(outer);
    --nesting_;
    if (auto components = doc.find("components"))
      components->forEach([&](Node c) { part.rootTypes.emplace_back(c.find("type")->str()); });
    part.ready = true;
    return part;
  }
#endif

  const std::string& file_;
  const std::filesystem::path& includeDir_;
  int includes_ = 0;
  int deepest_ = 0;
  IdSet sceneIds_;
  std::map<std::string, IdSet, std::less<>> templateIds_;
  std::vector<PendingLink> links_;
  std::unordered_map<std::string, scenejson::EditableNode::Json> editCache_;
#if FIRELINE_HAVE_SIMDJSON
  std::unordered_map<std::string, Part> parts_;
  size_t nesting_ = 0;  // of the file being read: 0 the scene's own
#endif
  std::unordered_map<std::string, std::string> checkedFiles_;  // as written: the file inside the folder
};

}  // namespace

std::shared_ptr<const SceneAsset> parseScene(std::string_view text, const std::string& fileLabel,
                                             const std::filesystem::path& includeDir,
                                             [[maybe_unused]] SceneReader reader) {
#if FIRELINE_HAVE_SIMDJSON
  if (reader == SceneReader::Fast) {
    try {
      const ParserLease parser(0, text.size());
      simdjson::dom::element doc;
      if (!parser->parse(text.data(), text.size()).get(doc))
        return Reader<scenejson::FastNode>(fileLabel, includeDir).read(doc);
    } catch (const Unhandled&) {
    } catch (const std::exception&) {
    }
  }
#endif
  using Json = scenejson::EditableNode::Json;
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    throw SceneError(fileLabel + ": not valid JSON (" + e.what() + ")");
  }
  return Reader<scenejson::EditableNode>(fileLabel, includeDir).read(doc);
}

}  // namespace fl
