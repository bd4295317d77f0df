#include "swf/actions/I_PushArray.h"

#include <cmath>
#include <typeinfo>

#include "swf/actions/F_PushItems.h"
#include "swf/core/F_ClassMemo.h"
#include "swf/core/SWF.h"

namespace swf {

namespace {

constexpr uint8_t kFirstVersionWithoutProperties = 5;

const tSWFClassRef* ClassForType(uint8_t type) {
    switch (type) {
        case ptString: return &tPOString::Class();
        case ptFloat: return &tPOFloat::Class();
        case ptNull: return &tPONull::Class();
        case ptUndefined: return &tPONone::Class();
        case ptRegister: return &tPOStoreRegister::Class();
        case ptBoolean: return &tPOBoolean::Class();
        case ptDouble: return &tPODouble::Class();
        case ptInteger: return &tPOU32::Class();
        case ptConstant8: return &tPODictionaryU8::Class();
        case ptConstant16: return &tPODictionaryU16::Class();
        default: return nullptr;
    }
}

// The property class a float stands for, if it is a whole, non-negative property number.
const tSWFClassRef* PropertyClassForValue(float value) {
    constexpr float kLargestNumber = 65535.0f;
    if (!(value >= 0.0f) || value > kLargestNumber || std::floor(value) != value) return nullptr;
    return PushPropertyClass(static_cast<uint32_t>(value));
}

}  // namespace

// Old movies push property numbers for GetProperty and SetProperty as floats; they
// are read as named property values, and every other float as a plain value.
const tSWFClassRef* tPushArrayItems::ClassForFloat(tSWFStream& stream) const {
    if (DocumentVersion(*this) >= kFirstVersionWithoutProperties) return &tPOFloat::Class();
    const uint32_t start = stream.Position();
    float value;
    if (stream.ReadFloat(value)) {
        if (const tSWFClassRef* property = PropertyClassForValue(value)) return property;
    }
    stream.SetPosition(start);
    stream.ClearShortfall();
    return &tPOFloat::Class();
}

bool tPushArrayItems::Read(tSWFStream& stream) {
    const bool ok = tSWFItemsUnCountable::Read(stream);
    SetTerminator(nullptr);
    return ok;
}

bool tPushArrayItems::ReadItem(tSWFStream& stream, std::unique_ptr<tSWFItem>& item, const tSWFClassRef&) {
    // The end of the payload ends the list, with no terminator record.
    if (stream.Remaining() == 0) {
        item.reset();
        return true;
    }
    uint8_t type;
    if (!stream.ReadU8(type)) return false;
    const tSWFClassRef* itemClass = type == ptFloat ? ClassForFloat(stream) : ClassForType(type);
    if (itemClass == nullptr || !CreateItem(item, *itemClass)) return false;
    return ReadItemData(stream, *item);
}

bool tPushArrayItems::WriteItem(tSWFStream& stream, tSWFItem& item) {
    if (IsA<tPOString>(item)) {
        if (!stream.WriteU8(ptString)) return false;
    } else if (IsA<tPushObject>(item)) {
        if (!stream.WriteU8(static_cast<const tPushObject&>(item).TypeByte())) return false;
        if (IsA<tPushProperty>(item) &&
            !stream.WriteFloat(static_cast<float>(static_cast<const tPushProperty&>(item).Number()))) {
            return false;
        }
    }
    return WriteItemData(stream, item);
}

}  // namespace swf
