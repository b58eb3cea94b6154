// Registration of a class's fields and operations, once, next to the class:
//
//   FL_CLASS(GameManager, "GameManager") {
//     c.field("pnPause", &GameManager::pnPause)
//      .op("btn_pause", &GameManager::btn_pause);
//   }
//
// Field kinds come from FieldTraits; operation arguments and results from
// ArgTraits below.
#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/engine/ClassInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/StateFields.h"

namespace fl {

GameObject* findObjectByPath(Engine& engine, std::string_view path);

// Tells whether address is the field itself or, for a container, one of its direct elements. It
// goes one level deep: members inside an element are not searched. Strings are left out of the
// element walk though they have begin and end too.
template <class M>
bool storageHolds(const M& field, const void* address) {
  if (static_cast<const void*>(&field) == address) return true;
  if constexpr (requires { field.begin(); field.end(); typename M::value_type; } &&
                !std::is_same_v<M, std::string>) {
    for (const auto& element : field)
      if (static_cast<const void*>(&element) == address) return true;
  }
  return false;
}

// Converts one operation argument. D drops const and reference, so a parameter declared const
// std::string& is read as std::string, and the temporary lives until the call is over.
template <class A>
struct ArgTraits {
  using D = std::remove_cvref_t<A>;
  // Used in the arity message. The last branch also takes types that from() refuses to compile.
  static const char* kind() {
    if constexpr (std::is_same_v<D, int>) return "int";
    else if constexpr (std::is_same_v<D, float>) return "float";
    else if constexpr (std::is_same_v<D, bool>) return "bool";
    else if constexpr (std::is_same_v<D, std::string>) return "string";
    else if constexpr (std::is_same_v<D, Ref<GameObject>>) return "object";
    else return "value";
  }
  static D from(const Value& v, Engine& engine) {
    if constexpr (std::is_same_v<D, int>) return v.asInt();
    else if constexpr (std::is_same_v<D, float>) return v.asFloat();
    else if constexpr (std::is_same_v<D, bool>) return v.asBool();
    else if constexpr (std::is_same_v<D, std::string>) return v.asString();
    else if constexpr (std::is_same_v<D, Ref<GameObject>>) {
      // A string is taken as an object's path, and a path that finds nothing throws; other values
      // must already hold an object.
      if (v.isString()) {
        GameObject* o = findObjectByPath(engine, v.asString());
        if (!o) throw BadValue("no object at path \"" + v.asString() + "\"");
        return Ref<GameObject>(o);
      }
      return v.asObject();
    } else if constexpr (std::is_same_v<D, Value>) return v;
    else static_assert(sizeof(D) == 0, "unsupported operation argument type");
  }
};

template <class R>
Value toResult(R&& r) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<D, Value>) return std::forward<R>(r);
  else return Value(std::forward<R>(r));
}

namespace detail {
// Must run before callWith, which indexes args without a check. For an operation f(int, bool)
// given one argument the message reads "f takes 2 argument(s) (int, bool), got 1".
template <class... A>
void checkArity(std::span<const Value> args, const std::string& name) {
  if (args.size() != sizeof...(A)) {
    std::string kinds;
    ((kinds += (kinds.empty() ? "" : ", ") + std::string(ArgTraits<A>::kind())), ...);
    throw BadValue(name + " takes " + std::to_string(sizeof...(A)) + " argument(s) (" + kinds + "), got " +
                   std::to_string(args.size()));
  }
}
// Pairs the I-th parameter type with args[I]. C++ leaves the order in which the arguments are
// converted open, so no conversion may depend on another.
template <class F, class... A, size_t... I>
decltype(auto) callWith(F& f, [[maybe_unused]] std::span<const Value> args, [[maybe_unused]] Engine& e,
                        std::index_sequence<I...>) {
  return f(ArgTraits<A>::from(args[I], e)...);
}
}  // namespace detail

// Fills in the registry's own ClassInfo by reference. The builder is gone once registration ends,
// so whatever the stored functions need is captured by value or shared.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info), state_(std::make_shared<detail::StateFields<T>>()) {
    // The shared pointer keeps the field list alive after the builder, and fields added later
    // still count, as both point to the same list.
    info_.stateWord = [state = state_](const Component* c) { return state->word(*static_cast<const T*>(c)); };
  }

  // B may be a base of T, so inherited fields can be registered too. The stored functions cast the
  // component to T unchecked: the caller must pass an instance of this class.
  template <class M, class B>
    requires std::is_base_of_v<B, T>
  ClassBuilder& field(const char* name, M B::*member) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<M>::kind;
    f.get = [member](const Component* c) { return FieldTraits<M>::toValue(static_cast<const T*>(c)->*member); };
    f.set = [member](Component* c, const Value& v, const SetContext& ctx) {
      FieldTraits<M>::fromValue(static_cast<T*>(c)->*member, v, ctx);
    };
    f.check = [](const Value& v) { FieldTraits<M>::check(v); };
    f.holds = [member](const Component* c, const void* address) {
      return storageHolds(static_cast<const T*>(c)->*member, address);
    };
    info_.fields.push_back(std::move(f));
    // Turns a base's member pointer into one of T, the form the field list is given.
    state_->add(static_cast<M T::*>(member));
    return *this;
  }

  // A field with its own accessors (a value kept by a setter).
  ClassBuilder& rawField(FieldInfo f) {
    // Comes before the move below, which would leave f.get empty. Class-wide values stay out
    // because the state word describes one instance.
    if (f.get && !f.classWide) state_->addRead(f.get);
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A class-wide field (one value for the whole class).
  template <class M>
  ClassBuilder& classField(const char* name, M* global) {
    // Keeps the address of global, which must therefore outlive the registry entry. The component
    // pointer is ignored and may be null. holds is left empty, so test it before calling.
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<M>::kind;
    f.classWide = true;
    f.get = [global](const Component*) { return FieldTraits<M>::toValue(*global); };
    f.set = [global](Component*, const Value& v, const SetContext& ctx) { FieldTraits<M>::fromValue(*global, v, ctx); };
    f.check = [](const Value& v) { FieldTraits<M>::check(v); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class... A>
  ClassBuilder& op(const char* name, R (T::*fn)(A...)) {
    return addOp<R, A...>(name, false, [fn](Component* c, Engine&, auto&&... a) -> R {
      return (static_cast<T*>(c)->*fn)(std::forward<decltype(a)>(a)...);
    });
  }

  template <class R, class... A>
  ClassBuilder& op(const char* name, R (T::*fn)(A...) const) {
    return addOp<R, A...>(name, false, [fn](Component* c, Engine&, auto&&... a) -> R {
      return (static_cast<const T*>(c)->*fn)(std::forward<decltype(a)>(a)...);
    });
  }

  // An operation of the class itself, run without an instance.
  template <class R, class... A>
  ClassBuilder& classOp(const char* name, R (*fn)(Engine&, A...)) {
    // The engine is supplied by the caller and not counted as an argument: fn(Engine&, int) takes
    // one.
    return addOp<R, A...>(name, true, [fn](Component*, Engine& e, auto&&... a) -> R {
      return fn(e, std::forward<decltype(a)>(a)...);
    });
  }

  // Runs when a new engine starts a run: class-level state back to its start value.
  ClassBuilder& resetStatics(std::function<void()> f) {
    info_.resetStatics.push_back(std::move(f));
    return *this;
  }

 private:
  // One operation: its arguments are checked and converted from Values,
  // then target(component, engine, args...) runs it.
  template <class R, class... A, class Target>
  ClassBuilder& addOp(const char* name, bool classLevel, Target target) {
    OpInfo o;
    o.name = name;
    o.classLevel = classLevel;
    (o.params.push_back(ArgTraits<A>::kind()), ...);
    // Copied into a string so the stored function doesn't depend on the caller's character
    // pointer.
    std::string n = name;
    o.invoke = [target, n](Component* c, std::span<const Value> args, Engine& e) -> Value {
      detail::checkArity<A...>(args, n);
      // Binds the component and the engine, leaving callWith to supply just the converted
      // arguments.
      auto call = [&](auto&&... a) -> decltype(auto) { return target(c, e, std::forward<decltype(a)>(a)...); };
      // A void call has no result to convert, so it yields a null Value.
      if constexpr (std::is_void_v<R>) {
        detail::callWith<decltype(call), A...>(call, args, e, std::index_sequence_for<A...>{});
        return Value{};
      } else {
        return toResult(detail::callWith<decltype(call), A...>(call, args, e, std::index_sequence_for<A...>{}));
      }
    };
    info_.ops.push_back(std::move(o));
    return *this;
  }

  ClassInfo& info_;
  std::shared_ptr<detail::StateFields<T>> state_;
};

// Finds overrides at compile time: &T::update has type void (Component::*)() while the method is
// inherited from Component, and names the overriding class otherwise, even if that is a base
// between the two. An override must be accessible here and not overloaded, or this won't compile.
template <class T>
CallbackSet callbacksOf() {
  CallbackSet s;
  s.update = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
  s.fixedUpdate = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
  // One flag covers both methods, so overriding just one of them sets it.
  s.trigger = !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(GameObject&)> ||
              !std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(GameObject&)>;
  s.drag = !std::is_same_v<decltype(&T::onDrag), void (Component::*)(const PointerEvent&)>;
  s.pointer = !std::is_same_v<decltype(&T::onPointerDown), void (Component::*)(const PointerEvent&)> ||
              !std::is_same_v<decltype(&T::onPointerUp), void (Component::*)(const PointerEvent&)>;
  return s;
}

// Registers a class from the constructor of a static object, before describe adds its fields. The
// order between source files is open, so describe must not look up other classes. A duplicate name
// throws during static initialization, which ends the program.
template <class T>
struct ClassRegistrar {
  ClassRegistrar(const char* name, void (*describe)(ClassBuilder<T>&)) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    std::string_view n(name);
    // "Pine_Harbor.Ads" has its last dot at 11, so the short name starts at 12: "Ads". Without a
    // dot both names are equal.
    size_t dot = n.rfind('.');
    info->shortName = std::string(dot == std::string_view::npos ? n : n.substr(dot + 1));
    info->type = std::type_index(typeid(T));
    // An abstract class can't be made, so its create stays empty.
    if constexpr (!std::is_abstract_v<T>) info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->callbacks = callbacksOf<T>();
    ClassInfo& added = ClassRegistry::instance().add(std::move(info));
    ClassBuilder<T> builder(added);
    describe(builder);
  }
};

#define FL_CLASS_CAT2(a, b) a##b
#define FL_CLASS_CAT(a, b) FL_CLASS_CAT2(a, b)
// Declares the describe function first because the registrar takes its address, and ends on its
// header so that the braces after FL_CLASS become its body.
#define FL_CLASS_IMPL(Type, Name, Id)                                                  \
  static void FL_CLASS_CAT(fl_describe_, Id)(::fl::ClassBuilder<Type> & c);           \
  static const ::fl::ClassRegistrar<Type> FL_CLASS_CAT(fl_registrar_, Id)(Name,        \
                                                                         &FL_CLASS_CAT(fl_describe_, Id)); \
  static void FL_CLASS_CAT(fl_describe_, Id)([[maybe_unused]] ::fl::ClassBuilder<Type> & c)
// __COUNTER__ is expanded once on the way into FL_CLASS_IMPL, so the names within one use share a
// number and differ between uses.
#define FL_CLASS(Type, Name) FL_CLASS_IMPL(Type, Name, __COUNTER__)

}  // namespace fl
