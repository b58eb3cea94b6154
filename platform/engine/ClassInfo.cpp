/*
 * Keeps the registered classes and finds them by name or C++ type. Registrars fill the table
 * through add; lookups and resetAllStatics then read it. classes_ owns the entries while the maps
 * hold plain pointers, which stay valid as the vector grows.
 */
#include "platform/engine/ClassInfo.h"

#include <stdexcept>

#include "platform/base/StateHash.h"

namespace fl {

std::string OpInfo::signature() const {
  std::string s = name + "(";
  for (size_t i = 0; i < params.size(); ++i) s += (i ? ", " : "") + params[i];
  return s + ")";
}

const FieldInfo* ClassInfo::findField(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* ClassInfo::findOp(std::string_view n) const {
  for (const OpInfo& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

ClassRegistry& ClassRegistry::instance() {
  // Built on first use, so a registrar in another source file can call it however static
  // initialization is ordered.
  static ClassRegistry r;
  return r;
}

ClassInfo& ClassRegistry::add(std::unique_ptr<ClassInfo> info) {
  if (byName_.count(info->name)) throw std::logic_error("class registered twice: " + info->name);
  ClassInfo* p = info.get();
  StateHash h;
  h.text(p->name);
  p->nameHash = h.result();
  classes_.push_back(std::move(info));
  byName_[p->name] = p;
  byShortName_[p->shortName].push_back(p);
  byType_[p->type] = p;
  return *p;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
  if (auto it = byName_.find(std::string(name)); it != byName_.end()) return it->second;
  // With "A.Ads" and "B.Ads" registered, "Ads" gives null rather than either one.
  if (auto it = byShortName_.find(std::string(name)); it != byShortName_.end() && it->second.size() == 1)
    return it->second.front();
  return nullptr;
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

void ClassRegistry::resetAllStatics() const {
  for (const auto& c : classes_)
    for (const auto& f : c->resetStatics) f();
}

}  // namespace fl
