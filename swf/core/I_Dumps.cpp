/*
 * Holds blocks of raw bytes taken from the stream. tDumpItem copies dumpSize_ bytes, or fewer if
 * fewer remain, and writes them back unchanged. tZDumpItem keeps such a block zlib-compressed,
 * inflating it when its data is asked for and deflating it again before writing. Inflating needs
 * uncompressedSize_, which is -1 while the size is unknown.
 */
#include "swf/core/I_Dumps.h"

#include "swf/core/D_ZLib2SWF.h"
#include "swf/core/F_Debugger.h"

namespace swf {

bool ReadRestInto(tSWFStream& stream, tDumpItem& block) {
    // The block takes every byte left in the stream.
    block.SetDumpSize(BytesLeft(stream));
    return block.Read(stream);
}

void tDumpItem::SetData(const tSWFStream* data) {
    if (data == nullptr) {
        // A null source empties the block, and passing the block's own buffer changes nothing.
        data_.SetSize(0);
    } else if (data != &data_) {
        data_.Assign(*data);
    }
}

bool tDumpItem::Read(tSWFStream& stream) {
    data_.SetPosition(0);
    const int32_t remaining = stream.Remaining();
    // If the stream holds less than the block expects, the block shrinks to fit: size 100 with 40
    // bytes left becomes 40, logged as a warning with data 40.
    if (remaining < 0 || static_cast<uint32_t>(remaining) < dumpSize_) {
        dumpSize_ = remaining < 0 ? 0 : static_cast<uint32_t>(remaining);
        Debugger().Log(this, ecDumpCut, lkWarning, static_cast<int32_t>(dumpSize_), "New size follow");
    }
    // A zero size skips the copy and counts as success.
    const bool ok = dumpSize_ == 0 || stream.CopyTo(data_, dumpSize_);
    data_.SetSize(dumpSize_);
    return ok;
}

bool tDumpItem::Write(tSWFStream& stream) {
    // An empty block writes nothing and just reports the stream's state.
    if (data_.Size() == 0) return stream.IsOK();
    return stream.WriteBytes(data_.Memory(), data_.Size());
}

void tDumpItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& dump = static_cast<tDumpItem&>(copy);
    dump.dumpSize_ = dumpSize_;
    dump.data_.Assign(data_);
}

bool tZDumpItem::SetCompressed(bool compressed) {
    if (compressed_ == compressed) return true;
    data_.SetPosition(0);
    if (compressed) {
        // The whole buffer counts as the inflated data.
        const uint32_t inflatedSize = data_.Size();
        if (!CompressTail(data_, inflatedSize)) return false;
        // The exact size is known now; keeping it lets the block be inflated again.
        uncompressedSize_ = static_cast<int32_t>(inflatedSize);
    } else {
        // Without a known inflated size the block cannot be inflated.
        if (uncompressedSize_ == -1) {
            Debugger().Log(this, ecZLibSizeUnknown, lkError);
            return false;
        }
        if (!DecompressTail(data_, data_.Size(), uncompressedSize_)) return false;
    }
    compressed_ = compressed;
    return true;
}

tSWFStream& tZDumpItem::Data() {
    // Inflates first, so callers work on the plain bytes.
    SetCompressed(false);
    return data_;
}

void tZDumpItem::SetData(const tSWFStream* data) {
    tDumpItem::SetData(data);
    // New data counts as plain bytes, and its inflated size stays unknown until it is compressed.
    compressed_ = false;
    uncompressedSize_ = -1;
}

bool tZDumpItem::Read(tSWFStream& stream) {
    if (!tDumpItem::Read(stream)) return false;
    // Bytes just read are compressed; they are inflated at once only when that was asked for and
    // the size is known.
    compressed_ = true;
    if (decompressOnRead_ && uncompressedSize_ != -1) SetCompressed(false);
    return true;
}

bool tZDumpItem::Write(tSWFStream& stream) {
    // The block is deflated before writing, so it always goes out compressed.
    if (!SetCompressed(true)) {
        Debugger().Log(this, ecCantWrite, lkError);
        return false;
    }
    return tDumpItem::Write(stream);
}

void tZDumpItem::CopyFieldsTo(tSWFObject& copy) const {
    tDumpItem::CopyFieldsTo(copy);
    auto& dump = static_cast<tZDumpItem&>(copy);
    dump.compressed_ = compressed_;
    dump.uncompressedSize_ = uncompressedSize_;
    dump.decompressOnRead_ = decompressOnRead_;
}

}  // namespace swf
