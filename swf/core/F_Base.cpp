#include "swf/core/F_Base.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace swf {

namespace {

// A lock held for a table lookup; std::mutex is not there in every toolchain the
// library builds with (mingw's win32 thread model).
class tSpinLock {
public:
    void lock() {
        while (flag_.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

// The progress handlers of the few objects that have one.
struct tProgressHandlers {
    tSpinLock Lock;
    std::unordered_map<const tSWFObject*, tProgressEvent> Table;
};

// Never destroyed: objects of static documents may be destroyed after it would be.
tProgressHandlers& ProgressHandlers() {
    static auto* handlers = new tProgressHandlers;
    return *handlers;
}

}  // namespace

tSWFObject::~tSWFObject() {
    if (hasProgressHandler_) SetOnProgress(nullptr);
}

const tProgressEvent& tSWFObject::OnProgress() const {
    static const tProgressEvent none;
    if (!hasProgressHandler_) return none;
    tProgressHandlers& handlers = ProgressHandlers();
    const std::lock_guard<tSpinLock> guard(handlers.Lock);
    // Elements of an unordered_map stay where they are until erased.
    return handlers.Table.at(this);
}

void tSWFObject::SetOnProgress(tProgressEvent handler) {
    tProgressHandlers& handlers = ProgressHandlers();
    const std::lock_guard<tSpinLock> guard(handlers.Lock);
    hasProgressHandler_ = static_cast<bool>(handler);
    if (hasProgressHandler_) {
        handlers.Table[this] = std::move(handler);
    } else {
        handlers.Table.erase(this);
    }
}

bool ReadInStyle(tSWFItem& item, uint8_t style, tSWFStream& stream) {
    item.SetItemStyle(style);
    return item.Read(stream);
}

bool WriteInStyle(tSWFItem& item, uint8_t style, tSWFStream& stream) {
    item.SetItemStyle(style);
    return item.Write(stream);
}

void tTag::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& tag = static_cast<tTag&>(copy);
    tag.tagCode_ = tagCode_;
    tag.longHeader_ = longHeader_;
}

void tAction::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    static_cast<tAction&>(copy).actionCode_ = actionCode_;
}

}  // namespace swf
