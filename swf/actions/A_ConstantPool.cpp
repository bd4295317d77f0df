/*
 * Reads, writes and copies a ConstantPool action: the strings come first, and any bytes after them
 * are kept in rest_ and written back as they were.
 */
#include "swf/actions/A_ConstantPool.h"

namespace swf {

bool tConstantPoolAction::Read(tSWFStream& stream) {
    rest_.MakeEmpty();
    if (!strings_->Read(stream) || !stream.IsOK()) return false;
    // With nothing after the strings, rest_ stays empty and Write adds no bytes.
    if (stream.Remaining() == 0) return true;
    return ReadRestInto(stream, rest_);
}

bool tConstantPoolAction::Write(tSWFStream& stream) {
    return strings_->Write(stream) && (rest_.IsEmpty() || rest_.Write(stream));
}

void tConstantPoolAction::CopyFieldsTo(tSWFObject& copy) const {
    tAction::CopyFieldsTo(copy);
    auto& action = static_cast<tConstantPoolAction&>(copy);
    strings_->MakeCopy(copy.Owner(), strings_->ItemStyle(), action.strings_);
    action.rest_.SetData(&rest_.StoredData());
}

}  // namespace swf
