// The list family: collections of items that differ only in how the number of
// elements is framed on the stream (terminator, owner-held count, byte, word, or
// byte escaped to word). A list owns its elements.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/core/F_Base.h"

namespace swf {

using tObjectList = std::vector<std::unique_ptr<tSWFItem>>;

class tSWFItems : public tSWFItem {
    SWF_CLASS(tSWFItems)
public:
    tSWFItems(tSWF* owner, uint8_t style, const tSWFClassRef& itemClass = tSWFItem::Class())
        : tSWFItem(owner, style), itemClass_(&itemClass) {}

    tObjectList& Items() { return items_; }
    const tObjectList& Items() const { return items_; }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    tSWFItem* Item(int32_t index) const { return items_[static_cast<size_t>(index)].get(); }
    template <class T>
    T* ItemAs(int32_t index) const { return dynamic_cast<T*>(Item(index)); }
    void Clear() { items_.clear(); }

    const tSWFClassRef& ItemClass() const { return *itemClass_; }
    void SetItemClass(const tSWFClassRef& itemClass) { itemClass_ = &itemClass; }

    void SetItemStyle(uint8_t style) override;
    bool IsEmpty() const override { return items_.empty(); }
    void MakeEmpty() override { Clear(); }

    // Element steps. ReadItem leaves `item` empty when the element could not be
    // made or framed; an element whose own read failed is handed back with false.
    // In a terminated list, success without an element means the list ends there.
    virtual bool CreateItem(std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass);
    virtual bool ReadItemData(tSWFStream& stream, tSWFItem& item);
    virtual bool WriteItemData(tSWFStream& stream, tSWFItem& item);
    virtual bool ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass);
    virtual bool WriteItem(tSWFStream& stream, tSWFItem& item);

    // Appends a new element of ItemClass and returns its index (-1 if it could not be made).
    int32_t AddNew();

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;
    // Writes every element; false at the first element that fails.
    bool WriteElements(tSWFStream& stream);

private:
    tObjectList items_;
    const tSWFClassRef* itemClass_;
};

// Elements up to (and including) an empty one, the terminator.
class tSWFItemsUnCountable : public tSWFItems {
    SWF_CLASS(tSWFItemsUnCountable)
public:
    using tSWFItems::tSWFItems;

    tSWFItem* Terminator() const { return terminator_.get(); }
    void SetTerminator(std::unique_ptr<tSWFItem> terminator) { terminator_ = std::move(terminator); }
    virtual bool IsTerminator(const tSWFItem& item) const { return item.IsEmpty(); }

    void SetItemStyle(uint8_t style) override;
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;
    // Stores an element the read has made (the terminator excepted).
    virtual void AppendRead(std::unique_ptr<tSWFItem> item) { Items().push_back(std::move(item)); }

private:
    std::unique_ptr<tSWFItem> MakeEmptyElement();

    std::unique_ptr<tSWFItem> terminator_;
};

// A count, then that many elements.
class tSWFItemsCountable : public tSWFItems {
public:
    using tSWFItems::tSWFItems;

    virtual bool ReadCount(tSWFStream& stream, int32_t& count) = 0;
    virtual bool WriteCount(tSWFStream& stream, int32_t count) = 0;

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;
};

// The count is held by the owning record, nothing is framed.
class tSWFItemsDefineCountable : public tSWFItemsCountable {
    SWF_CLASS(tSWFItemsDefineCountable)
public:
    using tSWFItemsCountable::tSWFItemsCountable;

    int32_t DefinedCount() const { return definedCount_; }
    void SetDefinedCount(int32_t count) { definedCount_ = count; }

    bool ReadCount(tSWFStream& stream, int32_t& count) override;
    bool WriteCount(tSWFStream& stream, int32_t count) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    int32_t definedCount_ = 0;
};

// The count has a field of its own before the elements.
class tSWFItemsAutoCountable : public tSWFItemsCountable {
public:
    using tSWFItemsCountable::tSWFItemsCountable;

    virtual bool ReadCountField(tSWFStream& stream, int32_t& count) = 0;
    virtual bool WriteCountField(tSWFStream& stream, int32_t count) = 0;

    bool ReadCount(tSWFStream& stream, int32_t& count) override { return ReadCountField(stream, count); }
    bool WriteCount(tSWFStream& stream, int32_t count) override { return WriteCountField(stream, count); }
};

class tSWFItemsByteCount : public tSWFItemsAutoCountable {
    SWF_CLASS(tSWFItemsByteCount)
public:
    using tSWFItemsAutoCountable::tSWFItemsAutoCountable;
    bool ReadCountField(tSWFStream& stream, int32_t& count) override;
    bool WriteCountField(tSWFStream& stream, int32_t count) override;
};

class tSWFItemsWordCount : public tSWFItemsAutoCountable {
    SWF_CLASS(tSWFItemsWordCount)
public:
    using tSWFItemsAutoCountable::tSWFItemsAutoCountable;
    bool ReadCountField(tSWFStream& stream, int32_t& count) override;
    bool WriteCountField(tSWFStream& stream, int32_t count) override;
};

// A byte; 255 escapes to a following word, except in style-1 records.
class tSWFItemsByteWordCount : public tSWFItemsWordCount {
    SWF_CLASS(tSWFItemsByteWordCount)
public:
    using tSWFItemsWordCount::tSWFItemsWordCount;
    bool ReadCountField(tSWFStream& stream, int32_t& count) override;
    bool WriteCountField(tSWFStream& stream, int32_t count) override;
};

}  // namespace swf
