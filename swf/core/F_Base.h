// The object model of the SWF library: every record, tag, action, list and the
// document itself is a tSWFObject that can read itself from a tSWFStream, write
// itself into one, copy itself deeply and, for items, tell and take its empty state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>

#include "swf/core/D_Storages.h"
#include "swf/core/F_Object.h"

namespace swf {

class tSWF;
class tSWFItem;
class tSWFObject;

// Version style of records: 255 means no particular version; 1, 2 and 3 select
// the layouts of the first three shape tag versions.
constexpr uint8_t kAnyStyle = 255;

// A class reference: the element factory a list uses to make its elements.
struct tSWFClassRef {
    const char* Name;
    std::unique_ptr<tSWFItem> (*Create)(tSWF* owner, uint8_t style);
};

// Called by list writers after each element: (list, elements written, element count).
using tProgressEvent = std::function<void(tSWFObject& list, int32_t written, int32_t count)>;

// Gives a class its library name and its factory. Every concrete class uses one.
#define SWF_OBJECT_CLASS(Name)                                                              \
public:                                                                                     \
    static constexpr const char* kClassName = #Name;                                        \
    const char* ClassName() const override { return kClassName; }                           \
    std::unique_ptr<::swf::tSWFObject> NewInstance(::swf::tSWF* owner, uint8_t style) const \
        override {                                                                          \
        return std::make_unique<Name>(owner, style);                                        \
    }

#define SWF_CLASS(Name)                                                                              \
    SWF_OBJECT_CLASS(Name)                                                                           \
    static const ::swf::tSWFClassRef& Class() {                                                      \
        static const ::swf::tSWFClassRef ref{                                                        \
            kClassName, [](::swf::tSWF* owner, uint8_t style) -> std::unique_ptr<::swf::tSWFItem> { \
                return std::make_unique<Name>(owner, style);                                         \
            }};                                                                                      \
        return ref;                                                                                  \
    }

class tSWFObject : public tObject {
public:
    tSWFObject(tSWF* owner, uint8_t style) : owner_(owner), itemStyle_(style) {}
    ~tSWFObject() override;

    tSWFObject(const tSWFObject&) = delete;
    tSWFObject& operator=(const tSWFObject&) = delete;

    virtual tSWF* Owner() const { return owner_; }
    virtual uint8_t ItemStyle() const { return itemStyle_; }
    virtual void SetItemStyle(uint8_t style) { itemStyle_ = style; }

    virtual bool Read(tSWFStream& stream) = 0;
    virtual bool Write(tSWFStream& stream) = 0;

    // A fresh object of this object's own class, made with the given owner and style.
    virtual std::unique_ptr<tSWFObject> NewInstance(tSWF* owner, uint8_t style) const = 0;

    // Deep copy into `destination` (whatever it held is freed first; copying an
    // object onto itself does nothing).
    template <class T>
    void MakeCopy(tSWF* owner, uint8_t style, std::unique_ptr<T>& destination) const {
        if (static_cast<const tSWFObject*>(destination.get()) == this) return;
        destination.reset();
        std::unique_ptr<tSWFObject> copy = NewInstance(owner, style);
        CopyFieldsTo(*copy);
        if (T* typed = dynamic_cast<T*>(copy.get())) {
            copy.release();
            destination.reset(typed);
        }
    }
    template <class T>
    std::unique_ptr<T> MakeCopy(tSWF* owner, uint8_t style) const {
        std::unique_ptr<T> copy;
        MakeCopy(owner, style, copy);
        return copy;
    }

    // Copies this object's fields into `destination`, an existing object of the same
    // class (a part its owner holds by value); any other destination is left alone.
    void CopyInto(tSWFObject& destination) const {
        if (&destination != this && typeid(destination) == typeid(*this)) CopyFieldsTo(destination);
    }

    // The handler list writers call after each element; an empty function when none is
    // set. HasOnProgress tells without looking the handler up.
    const tProgressEvent& OnProgress() const;
    bool HasOnProgress() const { return hasProgressHandler_; }
    void SetOnProgress(tProgressEvent handler);

protected:
    // Copies this class's own fields into `copy`, an object of the same class.
    // Overrides call their base first.
    virtual void CopyFieldsTo(tSWFObject& copy) const { (void)copy; }

private:
    tSWF* owner_;
    uint8_t itemStyle_;
    // Handlers are kept in a table beside the objects: a document has millions of
    // objects and almost none has one, so an object carries only this mark.
    bool hasProgressHandler_ = false;
};

class tSWFItem : public tSWFObject {
    SWF_CLASS(tSWFItem)
public:
    using tSWFObject::tSWFObject;

    bool Read(tSWFStream& stream) override { return stream.IsOK(); }
    bool Write(tSWFStream& stream) override { return stream.IsOK(); }
    virtual bool IsEmpty() const { return false; }
    virtual void MakeEmpty() {}
};

// Reads or writes a record after giving it the version style it is framed with:
// its parent's, or the one style its kind of record always has.
bool ReadInStyle(tSWFItem& item, uint8_t style, tSWFStream& stream);
bool WriteInStyle(tSWFItem& item, uint8_t style, tSWFStream& stream);

// Makes `part` a deep copy of `source` in the source's style, or empty when there is no source.
template <class T>
void CopyPart(const T* source, std::unique_ptr<T>& part, tSWF* owner) {
    if (source == nullptr) {
        part.reset();
    } else {
        source->MakeCopy(owner, source->ItemStyle(), part);
    }
}

class tTag : public tSWFItem {
    SWF_CLASS(tTag)
public:
    using tSWFItem::tSWFItem;

    uint16_t TagCode() const { return tagCode_; }
    void SetTagCode(uint16_t code) { tagCode_ = code; }
    bool LongHeader() const { return longHeader_; }
    void SetLongHeader(bool longHeader) { longHeader_ = longHeader; }

    bool IsEmpty() const override { return tagCode_ == 0; }
    void MakeEmpty() override { tagCode_ = 0; }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t tagCode_ = 0;
    bool longHeader_ = false;
};

class tAction : public tSWFItem {
    SWF_CLASS(tAction)
public:
    using tSWFItem::tSWFItem;

    uint8_t ActionCode() const { return actionCode_; }
    void SetActionCode(uint8_t code) { actionCode_ = code; }

    bool IsEmpty() const override { return actionCode_ == 0; }
    void MakeEmpty() override { actionCode_ = 0; }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t actionCode_ = 0;
};

}  // namespace swf
