// The saved progress: typed reads and writes by key, the list of keys and
// the durable flush.
#include <cmath>
#include <limits>

#include "app/driver/Command.h"
#include "platform/store/Store.h"

namespace fl::app {

namespace {

store::Kind kindArgument(const CommandArgs& args) {
  const std::string kind = args.text("kind");
  if (kind == "int") return store::Kind::Int;
  if (kind == "float") return store::Kind::Float;
  if (kind == "string") return store::Kind::String;
  // No return follows, so this relies on refuse leaving by an exception.
  args.refuse("kind", "\"int\", \"float\" or \"string\"");
}

Json storedJson(const store::Value& v) {
  if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
  if (const float* f = std::get_if<float>(&v)) return floatJson(*f);
  // Whatever is neither an int nor a float must be a string: std::get throws for a kind added to
  // the variant without a branch here.
  return std::get<std::string>(v);
}

Json storeGet(DriverContext& ctx, const CommandArgs& args) {
  const std::string key = args.text("key");
  const store::Kind kind = kindArgument(args);
  const store::Store& s = ctx.engine.store();
  Json a = okAnswer();
  switch (kind) {
    case store::Kind::Int: a["value"] = s.getInt(key); break;
    case store::Kind::Float: a["value"] = floatJson(s.getFloat(key)); break;
    case store::Kind::String: a["value"] = s.getString(key); break;
  }
  // Held under another kind reads as absent, as the game sees it.
  a["exists"] = s.kindOf(key) == kind;
  return a;
}

Json storeSet(DriverContext& ctx, const CommandArgs& args) {
  const std::string key = args.text("key");
  const store::Kind kind = kindArgument(args);
  // Fetched before the kind is looked at, so that a missing value is refused the same way for all
  // three kinds.
  const Json& v = args.required("value");
  store::Store& s = ctx.engine.store();
  switch (kind) {
    case store::Kind::Int: {
      // The bounds passed are those of int32_t, which is what lets the cast keep the number as it
      // came.
      s.setInt(key, static_cast<int32_t>(args.wholeNumber("value", std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max())));
      break;
    }
    case store::Kind::Float: {
      double d = 0;
      // JSON has no literal for NaN or the infinities, so a string is accepted if it is one of the
      // float words; any other string ends in the refusal below.
      if (v.is_number()) d = v.get<double>();
      else if (auto w = v.is_string() ? floatWord(v.get_ref<const std::string&>()) : std::nullopt) d = *w;
      else args.refuse("value", "a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
      // 1e39 is finite but above the largest float, about 3.4e38, and converting it would be
      // undefined behaviour. NaN and the infinities are not finite, so they skip this test and are
      // stored as they are.
      if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        args.refuse("value", "within the range of a 32-bit float");
      s.setFloat(key, static_cast<float>(d));
      break;
    }
    case store::Kind::String: {
      if (!v.is_string()) args.refuse("value", "a string");
      s.setString(key, v.get_ref<const std::string&>());
      break;
    }
  }
  return okAnswer();
}

Json storeDelete(DriverContext& ctx, const CommandArgs& args) {
  const std::string key = args.text("key");
  Json a = okAnswer();
  // Asked before the removal, since afterwards the key would be gone in either case. Deleting an
  // absent key is no error: it answers "existed" false.
  a["existed"] = ctx.engine.store().has(key);
  ctx.engine.store().remove(key);
  return a;
}

Json storeKeys(DriverContext& ctx, const CommandArgs&) {
  Json list = Json::array();
  for (const store::Entry& e : ctx.engine.store().entries())
    list.push_back(Json{{"key", e.key}, {"kind", store::kindName(e.kind)}, {"value", storedJson(e.value)}});
  Json a = okAnswer();
  a["value"] = std::move(list);
  return a;
}

Json storeFlush(DriverContext& ctx, const CommandArgs&) {
  // Marks the log before the flush, so that the search below sees only lines written from here on
  // and cannot blame an older error.
  const uint64_t mark = ctx.engine.log().next();
  if (ctx.engine.store().flush()) return okAnswer();
  // A session that saves nothing has its own reason, which is reported ahead of anything in the
  // log.
  if (std::string unsaved = ctx.engine.store().unsavedReason(); !unsaved.empty())
    throw CommandError("store.flush: nothing is saved this session: " + unsaved);
  std::string why = "see the log";
  // The last error line wins; with none, the answer keeps pointing to the log.
  for (const LogLine& l : ctx.engine.log().since(mark))
    if (l.level == LogLevel::Error) why = l.text;
  throw CommandError("store.flush: the store could not be flushed: " + why);
}

}  // namespace

void addStoreCommands(CommandTable& table) {
  table["store.get"] = {{"key", "kind"}, storeGet};
  table["store.set"] = {{"key", "kind", "value"}, storeSet, Effect::Acts};
  table["store.delete"] = {{"key"}, storeDelete, Effect::Acts};
  table["store.keys"] = {{}, storeKeys};
  table["store.flush"] = {{}, storeFlush};
}

}  // namespace fl::app
