// Objects of movie scripts: properties with flags and accessors, prototypes,
// functions, arrays, wrapped primitives and movie clips, all owned by one heap
// that frees what nothing reaches any more.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/ScriptProgram.h"
#include "runtime/ScriptValue.h"

namespace flashrt {

class TScriptEngine;
class TScriptHeap;

// Property flags, as ASSetPropFlags sets them.
enum : uint8_t { kDontEnum = 1, kDontDelete = 2, kReadOnly = 4 };

struct TProperty {
    std::string Name;
    TValue Value;
    uint8_t Flags = 0;
    TScriptObject* Getter = nullptr;  // addProperty accessors
    TScriptObject* Setter = nullptr;
};

class TScriptObject {
public:
    virtual ~TScriptObject() = default;

    TScriptObject* Proto() const { return proto_; }
    void SetProto(TScriptObject* proto) { proto_ = proto; }

    // Own properties; names compare without case in movies before version 7.
    TProperty* FindOwn(const std::string& name);
    TProperty& DefineOwn(const std::string& name, const TValue& value, uint8_t flags = 0);
    bool DeleteOwn(const std::string& name);  // false when absent or DontDelete
    const std::vector<TProperty>& Properties() const { return properties_; }

    // Properties computed from the object's own state (a clip's _x, an array's
    // elements); false when `name` is not one of them.
    virtual bool GetSpecial(TScriptEngine&, const std::string&, TValue&) { return false; }
    virtual bool SetSpecial(TScriptEngine&, const std::string&, const TValue&) { return false; }
    // Names of the computed properties a for..in lists.
    virtual void SpecialNames(std::vector<std::string>&) const {}

    virtual bool IsFunction() const { return false; }
    virtual const char* TypeOf() const { return "object"; }
    // The primitive a wrapper object holds (new String/Number/Boolean), if any.
    virtual const TValue* PrimitiveValue() const { return nullptr; }
    // Objects this one keeps alive besides its properties and prototype.
    virtual void MarkChildren(TScriptHeap&) {}

    bool CaseSensitive() const { return caseSensitive_; }

private:
    friend class TScriptHeap;
    size_t IndexOf(const std::string& name) const;
    void RebuildIndex();

    TScriptObject* proto_ = nullptr;
    std::vector<TProperty> properties_;
    std::unordered_map<std::string, uint32_t> index_;  // folded name -> slot, for large objects
    bool caseSensitive_ = true;
    bool marked_ = false;
};

struct TCallArgs;
using TNativeCall = TValue (*)(TScriptEngine& engine, TScriptObject* self, const TCallArgs& args);

// Arguments of a call: the values in call order and the function called.
struct TCallArgs {
    const TValue* Values = nullptr;
    size_t Count = 0;
    TScriptObject* Callee = nullptr;
    const TValue& operator[](size_t i) const;
};

class TFunctionObject : public TScriptObject {
public:
    bool IsFunction() const override { return true; }
    const char* TypeOf() const override { return "function"; }
};

class TNativeFunction : public TFunctionObject {
public:
    TNativeFunction(TNativeCall call, TNativeCall construct) : call_(call), construct_(construct) {}
    TNativeCall Call() const { return call_; }
    // When set, `new` runs this instead of making a plain object for `call_`.
    TNativeCall Construct() const { return construct_; }

private:
    TNativeCall call_;
    TNativeCall construct_;
};

class TClipObject;

class TScriptFunction : public TFunctionObject {
public:
    TScriptFunction(TScriptProgramRef program, const TFunctionDefinition& definition, std::vector<TScriptObject*> scope,
                    std::shared_ptr<const std::vector<TStringRef>> pool, TScriptObject* target)
        : program_(std::move(program)), definition_(definition), scope_(std::move(scope)), pool_(std::move(pool)),
          target_(target) {}

    const TScriptProgramRef& Program() const { return program_; }
    const TFunctionDefinition& Definition() const { return definition_; }
    const std::vector<TScriptObject*>& Scope() const { return scope_; }
    const std::shared_ptr<const std::vector<TStringRef>>& Pool() const { return pool_; }
    TScriptObject* Target() const { return target_; }
    void MarkChildren(TScriptHeap& heap) override;

private:
    TScriptProgramRef program_;
    const TFunctionDefinition& definition_;  // lives in program_
    std::vector<TScriptObject*> scope_;
    std::shared_ptr<const std::vector<TStringRef>> pool_;
    TScriptObject* target_;
};

// Elements live in a vector; other properties are ordinary ones.
class TArrayObject : public TScriptObject {
public:
    std::vector<TValue>& Elements() { return elements_; }
    bool GetSpecial(TScriptEngine& engine, const std::string& name, TValue& value) override;
    bool SetSpecial(TScriptEngine& engine, const std::string& name, const TValue& value) override;
    void SpecialNames(std::vector<std::string>& names) const override;
    void MarkChildren(TScriptHeap& heap) override;
    // The array index `name` spells ("0", "17"), or -1.
    static int64_t IndexFromName(const std::string& name);

private:
    std::vector<TValue> elements_;
};

class TPrimitiveObject : public TScriptObject {
public:
    explicit TPrimitiveObject(TValue value) : value_(std::move(value)) {}
    const TValue* PrimitiveValue() const override { return &value_; }
    bool GetSpecial(TScriptEngine& engine, const std::string& name, TValue& value) override;

private:
    TValue value_;
};

// Owns every object; Collect frees those not reachable from the roots given.
class TScriptHeap {
public:
    explicit TScriptHeap(bool caseSensitive) : caseSensitive_(caseSensitive) {}
    ~TScriptHeap();
    TScriptHeap(const TScriptHeap&) = delete;
    TScriptHeap& operator=(const TScriptHeap&) = delete;

    template <class T, class... Args>
    T* New(Args&&... args) {
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        object->caseSensitive_ = caseSensitive_;
        T* raw = object.get();
        objects_.push_back(std::move(object));
        return raw;
    }

    bool CaseSensitive() const { return caseSensitive_; }
    size_t Size() const { return objects_.size(); }

    // Marking, used by Collect through the roots and by objects for their children.
    void Mark(TScriptObject* object);
    void Mark(const TValue& value) {
        if (value.IsObject()) Mark(value.ObjectValue());
    }
    // Frees every object not marked since the last Collect; call after marking roots.
    void Sweep();

private:
    void Drain();

    bool caseSensitive_;
    std::vector<std::unique_ptr<TScriptObject>> objects_;
    std::vector<TScriptObject*> pending_;
};

}  // namespace flashrt
