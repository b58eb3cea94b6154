// Reads a scene file into a SceneAsset and checks everything that can be
// checked without building objects: the classes and fields exist, values
// have the field's kind, references name ids that exist, ids are unique.
// Runs on the loader's background thread: it only reads the class registry.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/engine/Assets.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/SceneAsset.h"

namespace fl {

namespace {

using Json = nlohmann::ordered_json;
constexpr int kMaxDepth = 200;

class Parser {
 public:
  Parser(std::string file, std::filesystem::path includeDir) : file_(std::move(file)), includeDir_(std::move(includeDir)) {}

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw SceneError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  std::shared_ptr<const SceneAsset> parse(std::string_view text) {
    Json doc;
    try {
      doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
      fail("", std::string("not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) fail("", "the scene must be a JSON object");
    auto scene = std::make_shared<SceneAsset>();
    scene->file = file_;
    for (auto& [key, val] : doc.items()) {
      if (key == "name") {
        if (!val.is_string() || val.get<std::string>().empty()) fail("name", "must be a non-empty string");
        scene->name = val.get<std::string>();
      } else if (key == "objects") {
        if (!val.is_array()) fail("objects", "must be an array");
        for (auto& o : val) scene->objects.push_back(object(o, "", sceneIds_));
      } else if (key == "templates") {
        if (!val.is_object()) fail("templates", "must be an object of name: object");
        for (auto& [tname, tval] : val.items()) {
          auto t = std::make_shared<TemplateAsset>();
          t->name = tname;
          // std::map nodes stay put, so links may keep pointing at this set.
          std::set<std::string>& local = templateIds_[tname];
          t->root = object(tval, "templates/" + tname, local);
          scene->templates[tname] = std::move(t);
        }
      } else if (key == "materials") {
        if (!val.is_object()) fail("materials", "must be an object of name: material");
        for (auto& [mname, mval] : val.items()) scene->materials[mname] = material(mname, mval);
      } else if (key == "comment") {
      } else {
        fail(key, "unknown member (name, objects, templates, materials, comment)");
      }
    }
    if (scene->name.empty()) fail("name", "missing");
    // References are checked once every id is known.
    for (auto& [where, link, scope] : links_) checkLink(where, link, *scene, scope);
    return scene;
  }

 private:
  std::shared_ptr<const Material> material(const std::string& name, const Json& j) {
    auto m = std::make_shared<Material>();
    m->name = name;
    std::string where = "materials/" + name;
    if (!j.is_object()) fail(where, "must be an object");
    for (auto& [k, v] : j.items()) {
      if (k == "color") m->color = colour(v, where + ": color");
      else if (k == "texture" && v.is_string()) m->texture = v.get<std::string>();
      else if (k == "offset") {
        Vec3 o = vec(v, where + ": offset", 2);
        m->textureOffset = {o.x, o.y};
      } else if (k == "scale") {
        Vec3 o = vec(v, where + ": scale", 2);
        m->textureScale = {o.x, o.y};
      } else fail(where + ": " + k, "unknown or wrong material member (color, texture, offset, scale)");
    }
    return m;
  }

  Color colour(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) fail(where, "a colour is [r, g, b] or [r, g, b, a]");
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) fail(where, "colour channels are numbers");
      c[i] = j[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
  }

  Vec3 vec(const Json& j, const std::string& where, size_t n = 3) {
    if (!j.is_array() || j.size() != n) fail(where, "must be an array of " + std::to_string(n) + " numbers");
    float c[3] = {0, 0, 0};
    for (size_t i = 0; i < n; ++i) {
      if (!j[i].is_number()) fail(where, "must be an array of " + std::to_string(n) + " numbers");
      c[i] = j[i].get<float>();
    }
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
  Json included(const Json& j, const std::string& where) {
    static const std::set<std::string> allowed{"include", "as", "name", "tag", "active", "position", "rotation", "scale",
                                               "set", "comment"};
    for (auto& [k, v] : j.items())
      if (!allowed.count(k)) fail(where, "unknown include member \"" + k + "\" (include, as, name, tag, active, position, rotation, scale, set)");
    if (!j["include"].is_string()) fail(where, "an include names a file: {\"include\": \"file.json\"}");
    std::string rel = j["include"].get<std::string>();
    if (includeDir_.empty()) fail(where, "includes are not allowed here");
    std::filesystem::path p = (includeDir_ / rel).lexically_normal();
    auto root = includeDir_.lexically_normal().string();
    if (rel.empty() || std::filesystem::path(rel).is_absolute() || p.string().rfind(root, 0) != 0 ||
        rel.find("..") != std::string::npos)
      fail(where, "include \"" + rel + "\" must name a file inside " + root);
    if (++includes_ > 1000) fail(where, "too many includes");
    // Each placement edits its own copy of the file's tree.
    Json obj = includedFile(p, rel, where);
    if (j.contains("as")) {
      if (!j["as"].is_string() || j["as"].get<std::string>().empty()) fail(where + ": as", "must be a non-empty string");
      std::set<std::string> local;
      collectIds(obj, local);
      prefixIds(obj, j["as"].get<std::string>() + "/", local);
    }
    for (const char* k : {"name", "tag", "active", "position", "rotation", "scale"})
      if (j.contains(k)) obj[k] = j[k];
    if (j.contains("set")) {
      if (!j["set"].is_object()) fail(where + ": set", "must be an object of \"Class.field\": value");
      for (auto& [key, value] : j["set"].items()) {
        size_t dot = key.rfind('.');
        if (dot == std::string::npos) fail(where + ": set", "\"" + key + "\" is not Class.field");
        std::string cls = key.substr(0, dot), field = key.substr(dot + 1);
        bool found = false;
        if (obj.contains("components") && obj["components"].is_array())
          for (auto& c : obj["components"])
            if (c.is_object() && c.value("type", "") == cls) {
              c["fields"][field] = value;
              found = true;
              break;
            }
        if (!found) fail(where + ": set", "the included object has no " + cls + " component");
      }
    }
    return obj;
  }

  // A file placed many times (a soldier in every level) is read and parsed
  // once per scene.
  const Json& includedFile(const std::filesystem::path& p, const std::string& rel, const std::string& where) {
    if (auto it = includeCache_.find(p.string()); it != includeCache_.end()) return it->second;
    std::ifstream in(p, std::ios::binary);
    if (!in) fail(where, "include \"" + rel + "\" cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    Json obj;
    try {
      obj = Json::parse(text);
    } catch (const Json::parse_error& e) {
      fail(where, "include \"" + rel + "\" is not valid JSON (" + e.what() + ")");
    }
    if (!obj.is_object()) fail(where, "include \"" + rel + "\" must hold one object");
    return includeCache_.emplace(p.string(), std::move(obj)).first->second;
  }

  static void collectIds(const Json& o, std::set<std::string>& ids) {
    if (!o.is_object()) return;
    if (auto it = o.find("id"); it != o.end() && it->is_string()) ids.insert(it->get<std::string>());
    if (auto it = o.find("children"); it != o.end() && it->is_array())
      for (const auto& c : *it) collectIds(c, ids);
  }

  // Renames the file's own ids and every reference to them, anywhere below.
  static void prefixIds(Json& node, const std::string& prefix, const std::set<std::string>& local) {
    if (node.is_object()) {
      if (node.size() == 1 && node.contains("ref") && node["ref"].is_string() && local.count(node["ref"].get<std::string>())) {
        node["ref"] = prefix + node["ref"].get<std::string>();
        return;
      }
      for (auto& [k, v] : node.items()) {
        if (k == "id" && v.is_string() && local.count(v.get<std::string>())) v = prefix + v.get<std::string>();
        else prefixIds(v, prefix, local);
      }
    } else if (node.is_array()) {
      for (auto& e : node) prefixIds(e, prefix, local);
    }
  }

  ObjectAsset object(const Json& input, const std::string& parentPath, std::set<std::string>& ids, int depth = 0) {
    if (!input.is_object()) fail(parentPath, "an object must be a JSON object");
    if (depth > kMaxDepth) fail(parentPath, "objects nested deeper than " + std::to_string(kMaxDepth));
    Json holder;
    if (input.contains("include")) holder = included(input, parentPath.empty() ? "objects" : parentPath);
    const Json& j = holder.is_null() ? input : holder;
    if (!j.is_object()) fail(parentPath, "an included object must be a JSON object");
    ObjectAsset o;
    auto nameIt = j.find("name");
    if (nameIt == j.end() || !nameIt->is_string()) fail(parentPath, "an object needs a \"name\" string");
    o.name = nameIt->get<std::string>();
    std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
    for (auto& [k, v] : j.items()) {
      if (k == "name") continue;
      if (k == "id") {
        if (!v.is_string() || v.get<std::string>().empty()) fail(path + ": id", "must be a non-empty string");
        o.id = v.get<std::string>();
        if (!ids.insert(o.id).second) fail(path + ": id", "duplicate id \"" + o.id + "\"");
      } else if (k == "tag") {
        if (!v.is_string()) fail(path + ": tag", "must be a string");
        o.tag = v.get<std::string>();
      } else if (k == "active") {
        if (!v.is_boolean()) fail(path + ": active", "must be true or false");
        o.active = v.get<bool>();
      } else if (k == "position") o.position = vec(v, path + ": position");
      else if (k == "rotation") o.rotation = vec(v, path + ": rotation");
      else if (k == "scale") o.scale = vec(v, path + ": scale");
      else if (k == "components") {
        if (!v.is_array()) fail(path + ": components", "must be an array");
        for (auto& c : v) o.components.push_back(component(c, path, ids));
      } else if (k == "children") {
        if (!v.is_array()) fail(path + ": children", "must be an array");
        for (auto& c : v) o.children.push_back(object(c, path, ids, depth + 1));
      } else if (k == "comment") {
      } else {
        fail(path + ": " + k, "unknown object member (id, name, tag, active, position, rotation, scale, components, children)");
      }
    }
    return o;
  }

  ComponentAsset component(const Json& j, const std::string& path, std::set<std::string>& ids) {
    if (!j.is_object()) fail(path, "a component must be a JSON object");
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) fail(path, "a component needs a \"type\" string");
    std::string type = typeIt->get<std::string>();
    ComponentAsset c;
    c.cls = ClassRegistry::instance().find(type);
    if (!c.cls || !c.cls->create) fail(path, "unknown class \"" + type + "\"");
    // Refs found in this component's fields resolve against this scope's ids.
    for (auto& [k, v] : j.items()) {
      if (k == "type" || k == "comment") continue;
      if (k == "enabled") {
        if (!v.is_boolean()) fail(path + ": " + type + ".enabled", "must be true or false");
        c.enabled = v.get<bool>();
      } else if (k == "fields") {
        if (!v.is_object()) fail(path + ": " + type + ".fields", "must be an object of field: value");
        for (auto& [fname, fval] : v.items()) {
          std::string where = path + ": " + c.cls->name + "." + fname;
          const FieldInfo* f = c.cls->findField(fname);
          if (!f) fail(where, "unknown field");
          Value value = toValue(fval, where, ids);
          try {
            f->check(value);
          } catch (const std::exception& e) {
            fail(where, e.what());
          }
          c.fields.emplace_back(f, std::move(value));
        }
      } else {
        fail(path + ": " + type + "." + k, "unknown component member (type, enabled, fields)");
      }
    }
    return c;
  }

  Value toValue(const Json& j, const std::string& where, std::set<std::string>& scope, int depth = 0) {
    if (depth > kMaxDepth) fail(where, "value nested deeper than " + std::to_string(kMaxDepth));
    switch (j.type()) {
      case Json::value_t::null: return {};
      case Json::value_t::boolean: return j.get<bool>();
      case Json::value_t::number_integer: return j.get<int64_t>();
      case Json::value_t::number_unsigned: {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) fail(where, "number out of range");
        return static_cast<int64_t>(u);
      }
      case Json::value_t::number_float: return j.get<double>();
      case Json::value_t::string: return j.get<std::string>();
      case Json::value_t::array: {
        Value::Array a;
        for (auto& e : j) a.push_back(toValue(e, where, scope, depth + 1));
        return a;
      }
      case Json::value_t::object: {
        if (j.size() == 1) {
          auto first = j.begin();
          const std::string& k = first.key();
          const Json& v = first.value();
          Link::Kind kind;
          bool isLink = true;
          if (k == "ref") kind = Link::Kind::Object;
          else if (k == "template") kind = Link::Kind::Template;
          else if (k == "material") kind = Link::Kind::Material;
          else isLink = false;
          if (isLink) {
            if (!v.is_string()) fail(where, "a " + k + " reference names a string id");
            Link l{kind, v.get<std::string>()};
            links_.push_back({where, l, &scope});
            return l;
          }
        }
        Value::Dict d;
        for (auto& [k, v] : j.items()) d.emplace_back(k, toValue(v, where, scope, depth + 1));
        return d;
      }
      default: fail(where, "unsupported JSON value");
    }
  }

  struct PendingLink {
    std::string where;
    Link link;
    const std::set<std::string>* scope;
  };

  void checkLink(const std::string& where, const Link& l, const SceneAsset& scene, const std::set<std::string>* scope) {
    switch (l.kind) {
      case Link::Kind::Object:
        if (!scope->count(l.id) && !sceneIds_.count(l.id)) fail(where, "reference to no object with id \"" + l.id + "\"");
        break;
      case Link::Kind::Template:
        if (!scene.templates.count(l.id)) fail(where, "reference to no template named \"" + l.id + "\"");
        break;
      case Link::Kind::Material:
        if (!scene.materials.count(l.id)) fail(where, "reference to no material named \"" + l.id + "\"");
        break;
    }
  }

  std::string file_;
  std::filesystem::path includeDir_;
  int includes_ = 0;
  std::unordered_map<std::string, Json> includeCache_;
  std::set<std::string> sceneIds_;
  std::map<std::string, std::set<std::string>> templateIds_;
  std::vector<PendingLink> links_;
};

}  // namespace

std::shared_ptr<const SceneAsset> parseScene(std::string_view text, const std::string& fileLabel,
                                             const std::filesystem::path& includeDir) {
  return Parser(fileLabel, includeDir).parse(text);
}

}  // namespace fl
