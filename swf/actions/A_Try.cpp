/*
 * Reads, writes and copies Try payloads: one byte of five reserved bits and three flags, three
 * 16-bit block sizes in try, catch, finally order, then the catch target, which is a register byte
 * or a name depending on the catch-in-register flag.
 */
#include "swf/actions/A_Try.h"

#include "swf/core/F_Debugger.h"

namespace swf {

namespace {

constexpr uint32_t kReservedBits = 5;

}  // namespace

bool tTryAction::Read(tSWFStream& stream) {
    Debugger().ReadReserved(this, stream, reserved_, kReservedBits);
    catchInRegister_ = stream.Bit();
    hasFinally_ = stream.Bit();
    hasCatch_ = stream.Bit();
    // All three sizes are read whatever the has-catch and has-finally flags say, and each is kept
    // as its branch's stored size.
    for (int32_t block = bTry; block <= bFinally; ++block) Branch(block).Stored = stream.U16();
    // Only this last read decides the returned result.
    if (catchInRegister_) return stream.ReadU8(catchRegister_);
    return catchName_.Read(stream);
}

bool tTryAction::Write(tSWFStream& stream) {
    bool ok = stream.WriteUB(reserved_, kReservedBits) && stream.WriteBit(catchInRegister_) &&
              stream.WriteBit(hasFinally_) && stream.WriteBit(hasCatch_);
    for (int32_t block = bTry; block <= bFinally; ++block) {
        ok = ok && stream.WriteU16(BlockSize(static_cast<tBlock>(block)));
    }
    if (!ok) return false;
    return catchInRegister_ ? stream.WriteU8(catchRegister_) : catchName_.Write(stream);
}

void tTryAction::CopyFieldsTo(tSWFObject& copy) const {
    tBranchingAction::CopyFieldsTo(copy);
    auto& action = static_cast<tTryAction&>(copy);
    action.reserved_ = reserved_;
    action.catchInRegister_ = catchInRegister_;
    action.hasFinally_ = hasFinally_;
    action.hasCatch_ = hasCatch_;
    action.catchRegister_ = catchRegister_;
    action.catchName_.SetText(catchName_.Text());
}

}  // namespace swf
