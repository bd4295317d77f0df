/*
 * Reads and writes the list family. tSWFItems supplies the element steps: make an element through
 * the class reference, then read or write it in the item style, logging each failure. A terminated
 * list reads until an element tests as its terminator, the data runs out, or an element fails or
 * consumes nothing; it keeps a terminator to write back in every case. Counted lists first get a
 * count through ReadCount and then read up to that many elements. The count fields are one byte,
 * one word, or a byte that escapes to a word.
 */
#include "swf/core/F_Lists.h"

#include <new>

#include "swf/core/F_Debugger.h"
#include "swf/core/F_SystemError.h"

namespace swf {

namespace {

// Identifies a position to the bit, to tell whether an element consumed anything.
uint64_t BitPosition(const tSWFStream& stream) {
    // Bits used of the current byte are 8 minus BitsLeft, so position 3 with 5 bits left gives 3*8
    // + 3 = 27.
    return static_cast<uint64_t>(stream.Position()) * 8 + (8 - stream.BitsLeft());
}

}  // namespace

void tSWFItems::SetItemStyle(uint8_t style) {
    tSWFItem::SetItemStyle(style);
    // Elements take the list's style so that they read and write in the same layout.
    for (auto& item : items_) item->SetItemStyle(style);
}

bool tSWFItems::CreateItem(std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) {
    try {
        // An allocation failure becomes a null element, which is logged below just like a null
        // returned by Create.
        item = itemClass.Create(Owner(), ItemStyle());
    } catch (const std::bad_alloc&) {
        item.reset();
    }
    if (item) return true;
    Debugger().Log(this, ecCantCreateObject, lkFatalError, 0, os::ErrorText(os::LastErrorCode()));
    return false;
}

bool tSWFItems::ReadItemData(tSWFStream& stream, tSWFItem& item) {
    if (ReadInStyle(item, ItemStyle(), stream)) return true;
    Debugger().Log(&item, ecCantRead, lkError);
    return false;
}

bool tSWFItems::WriteItemData(tSWFStream& stream, tSWFItem& item) {
    if (WriteInStyle(item, ItemStyle(), stream)) return true;
    Debugger().Log(&item, ecCantWrite, lkError);
    return false;
}

bool tSWFItems::ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef& itemClass) {
    if (!CreateItem(item, itemClass)) return false;
    return ReadItemData(stream, *item);
}

bool tSWFItems::WriteItem(tSWFStream& stream, tSWFItem& item) { return WriteItemData(stream, item); }

int32_t tSWFItems::AddNew() {
    std::unique_ptr<tSWFItem> item;
    if (!CreateItem(item, ItemClass())) return -1;
    items_.push_back(std::move(item));
    return Count() - 1;
}

void tSWFItems::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    // The cast relies on copy being a list object like this one.
    auto& list = static_cast<tSWFItems&>(copy);
    list.itemClass_ = itemClass_;
    list.items_.clear();
    list.items_.reserve(items_.size());
    for (const auto& item : items_) {
        std::unique_ptr<tSWFItem> element;
        // Each element is copied into the copy's owner in its own style; an element whose copy
        // comes back empty is left out, so the copy can have fewer elements.
        item->MakeCopy(copy.Owner(), item->ItemStyle(), element);
        if (element) list.items_.push_back(std::move(element));
    }
}

bool tSWFItems::WriteElements(tSWFStream& stream) {
    bool ok = true;
    int32_t written = 0;
    for (auto& item : items_) {
        if (!WriteItem(stream, *item)) {
            ok = false;
            break;
        }
        ++written;
        // Reported after each element, for example (3, 10) once the third of ten is written.
        if (HasOnProgress()) OnProgress()(*this, written, Count());
    }
    return ok;
}

void tSWFItemsUnCountable::SetItemStyle(uint8_t style) {
    tSWFItems::SetItemStyle(style);
    if (terminator_) terminator_->SetItemStyle(style);
}

std::unique_ptr<tSWFItem> tSWFItemsUnCountable::MakeEmptyElement() {
    std::unique_ptr<tSWFItem> item;
    // An emptied element of the item class serves as a terminator; the result is null if the
    // element could not be made.
    if (CreateItem(item, ItemClass())) item->MakeEmpty();
    return item;
}

bool tSWFItemsUnCountable::Read(tSWFStream& stream) {
    Debugger().Enter(this);
    // Elements from any earlier read are dropped; the terminator is replaced further down.
    Clear();
    bool closed = false;
    for (;;) {
        if (stream.Remaining() < 0) {
            Debugger().Log(this, ecReadBeyondData, lkError, stream.Remaining());
            break;
        }
        const uint64_t before = BitPosition(stream);
        std::unique_ptr<tSWFItem> item;
        const bool read = ReadItem(stream, item, ItemClass());
        // Success without an element is how the element class signals the end of the list's data.
        if (read && !item) {
            // A list that ends where its data ends has no terminator record.
            terminator_.reset();
            closed = true;
            break;
        }
        // The element could not be made or framed, so nothing more can be read.
        if (!item) {
            Debugger().LogClass(ItemClass().Name, ecCantReadTag, lkMessage);
            break;
        }
        if (IsTerminator(*item)) {
            terminator_ = std::move(item);
            closed = true;
            break;
        }
        AppendRead(std::move(item));
        // An element that consumed nothing would be read again and again.
        if (BitPosition(stream) == before) {
            Debugger().LogClass(ItemClass().Name, ecCantReadTag, lkMessage);
            break;
        }
    }
    // Whenever no terminator was read, the list gets an empty one so that Write can close it.
    if (!closed) terminator_ = MakeEmptyElement();
    Debugger().Leave();
    // Always true: problems go to the log, and whatever was read is kept.
    return true;
}

bool tSWFItemsUnCountable::Write(tSWFStream& stream) {
    if (!WriteElements(stream)) return false;
    // A kept terminator is written as it is; otherwise a fresh empty element closes the list.
    if (terminator_) return WriteItem(stream, *terminator_);
    std::unique_ptr<tSWFItem> terminator = MakeEmptyElement();
    return terminator && WriteItem(stream, *terminator);
}

void tSWFItemsUnCountable::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItems::CopyFieldsTo(copy);
    auto& list = static_cast<tSWFItemsUnCountable&>(copy);
    CopyPart(terminator_.get(), list.terminator_, copy.Owner());
}

bool tSWFItemsCountable::Read(tSWFStream& stream) {
    Debugger().Enter(this);
    Clear();
    int32_t count = 0;
    // If the count cannot be read, no elements are read and the result is false.
    bool result = ReadCount(stream, count);
    while (result && Count() < count) {
        if (stream.Remaining() < 0) {
            Debugger().Log(this, ecReadBeyondData, lkError, stream.Remaining());
            result = false;
            break;
        }
        std::unique_ptr<tSWFItem> item;
        // The return value is not checked: an element whose own read failed is still stored, and
        // only a null element stops the loop.
        ReadItem(stream, item, ItemClass());
        // Stops with fewer than count elements and leaves the result as it was.
        if (!item) break;
        Items().push_back(std::move(item));
    }
    Debugger().Leave();
    return result;
}

bool tSWFItemsCountable::Write(tSWFStream& stream) {
    // The count goes before the elements, and nothing is written after it if it fails.
    return WriteCount(stream, Count()) && WriteElements(stream);
}

bool tSWFItemsDefineCountable::ReadCount(tSWFStream&, int32_t& count) {
    // The count comes from the owning record, set earlier through SetDefinedCount.
    count = definedCount_;
    return true;
}

// Writes nothing, because the owning record writes the count itself.
bool tSWFItemsDefineCountable::WriteCount(tSWFStream&, int32_t) { return true; }

void tSWFItemsDefineCountable::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItemsCountable::CopyFieldsTo(copy);
    // The copy's defined count is this list's actual number of elements, not definedCount_.
    static_cast<tSWFItemsDefineCountable&>(copy).definedCount_ = Count();
}

bool tSWFItemsByteCount::ReadCountField(tSWFStream& stream, int32_t& count) {
    uint8_t value;
    const bool ok = stream.ReadU8(value);
    count = value;
    return ok;
}

bool tSWFItemsByteCount::WriteCountField(tSWFStream& stream, int32_t count) {
    // Counts outside 0..255 fail without writing anything.
    return count >= 0 && count <= 0xFF && stream.WriteU8(static_cast<uint8_t>(count));
}

bool tSWFItemsWordCount::ReadCountField(tSWFStream& stream, int32_t& count) {
    uint16_t value;
    const bool ok = stream.ReadU16(value);
    count = value;
    return ok;
}

bool tSWFItemsWordCount::WriteCountField(tSWFStream& stream, int32_t count) {
    return count >= 0 && count <= 0xFFFF && stream.WriteU16(static_cast<uint16_t>(count));
}

bool tSWFItemsByteWordCount::ReadCountField(tSWFStream& stream, int32_t& count) {
    uint8_t value;
    if (!stream.ReadU8(value)) {
        count = 0;
        return false;
    }
    // 255 escapes to a following 16-bit count, except in style 1, where 255 is the count itself.
    if (value == 0xFF && ItemStyle() != 1) return tSWFItemsWordCount::ReadCountField(stream, count);
    count = value;
    return true;
}

bool tSWFItemsByteWordCount::WriteCountField(tSWFStream& stream, int32_t count) {
    // A count of 254 takes one byte, and 300 takes 0xFF then the word 300; in style 1 only 255
    // itself may be written as 0xFF.
    if (count < 0xFF) return count >= 0 && stream.WriteU8(static_cast<uint8_t>(count));
    if (ItemStyle() == 1) return count == 0xFF && stream.WriteU8(0xFF);
    return stream.WriteU8(0xFF) && tSWFItemsWordCount::WriteCountField(stream, count);
}

}  // namespace swf

