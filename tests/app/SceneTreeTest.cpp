// Every scene of the build list, loaded, written out as text: each object's
// path, tag, activity and transform, each component's class and switch, and
// each field's value, references by the path of what they name. The text is
// compared with the copy kept in tests/fixtures/scene-trees/, so a change of
// the loader that builds another tree shows as the lines that differ. After
// a deliberate change of a scene, FIRELINE_WRITE_SCENE_TREES=1 rewrites the
// copies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ads/CrossPromoGoogleSheet.h"
#include "platform/engine/ClassInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/TestEngine.h"

namespace fl::test {
namespace {

namespace fs = std::filesystem;
const fs::path kTrees = FIRELINE_SOURCE_DIR "/tests/fixtures/scene-trees";

std::string number(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", d);
  return buf;
}

std::string vec(Vec3 v) { return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")"; }

void write(std::ostream& out, const Value& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out << "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out << (v ? "true" : "false");
        } else if constexpr (std::is_same_v<T, int64_t>) {
          out << v;
        } else if constexpr (std::is_same_v<T, double>) {
          out << number(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          out << '"' << v << '"';
        } else if constexpr (std::is_same_v<T, Value::Array>) {
          out << '[';
          for (size_t i = 0; i < v.size(); ++i) {
            if (i) out << ", ";
            write(out, v[i]);
          }
          out << ']';
        } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
          out << (v.get() ? "@" + v->path() : std::string("none"));
        } else if constexpr (std::is_same_v<T, Ref<Component>>) {
          out << (v.get() ? "@" + v->gameObject().path() + "#" + v->className() : std::string("none"));
        } else if constexpr (std::is_same_v<T, Link>) {
          out << "link(" << static_cast<int>(v.kind) << ", " << v.id << ")";
        } else {
          out << '{';
          for (size_t i = 0; i < v.size(); ++i) {
            if (i) out << ", ";
            out << v[i].first << ": ";
            write(out, v[i].second);
          }
          out << '}';
        }
      },
      value.v);
}

std::string dumpTree(Engine& engine) {
  std::ostringstream out;
  engine.forEachObject([&](GameObject& o) {
    out << o.path() << " [" << o.tag() << "]" << (o.activeSelf() ? "" : " inactive") << " at "
        << vec(o.localPosition()) << " turned (" << number(o.localRotation().x) << ", "
        << number(o.localRotation().y) << ", " << number(o.localRotation().z) << ", "
        << number(o.localRotation().w) << ") scaled " << vec(o.localScale()) << "\n";
    for (const auto& c : o.components()) {
      out << "  " << c->className() << (c->enabled() ? "" : " disabled") << "\n";
      for (const FieldInfo& f : c->classInfo().fields) {
        out << "    " << f.name << " = ";
        try {
          write(out, f.get(c.get()));
        } catch (const std::exception& e) {
          out << "unreadable: " << e.what();
        }
        out << "\n";
      }
    }
  });
  return out.str();
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SceneTree, EveryGameSceneBuildsTheTreeKeptForIt) {
  std::vector<std::string> names;
  {
    TestEngine probe{gameScenes()};
    ASSERT_TRUE(probe->scenes().loadBuildList());
    names = probe->scenes().sceneNames();
  }
  ASSERT_FALSE(names.empty());
  const bool rewrite = std::getenv("FIRELINE_WRITE_SCENE_TREES") != nullptr;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EngineConfig config = gameScenes();
    // The cross-promotion tile probes the network when the menu opens: a
    // refused loopback address answers at once, so no test leaves the machine.
    config.settings.set(std::string(CrossPromoGoogleSheet::kProbeUrlSetting), "http://127.0.0.1:9/");
    TestEngine t{std::move(config)};
    ASSERT_TRUE(t->scenes().loadBuildList());
    ASSERT_TRUE(t->scenes().loadNow(name));
    const std::string tree = dumpTree(*t);
    const fs::path kept = kTrees / (name + ".txt");
    if (rewrite) {
      std::ofstream(kept, std::ios::binary) << tree;
      continue;
    }
    const std::string expected = readFile(kept);
    ASSERT_FALSE(expected.empty()) << "no kept tree at " << kept;
    if (tree == expected) continue;
    // Point at the first line that differs rather than printing both trees.
    std::istringstream a(expected), b(tree);
    std::string la, lb;
    int line = 1;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    ADD_FAILURE() << kept << " differs from line " << line << ":\n  kept:  " << la << "\n  built: " << lb;
  }
}

}  // namespace
}  // namespace fl::test
