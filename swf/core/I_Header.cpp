/*
 * Reads and writes the movie header and compresses or inflates the whole movie around it. Read
 * checks the signature, takes the version and the declared length, then inflates the body in
 * place, so the frame rectangle, the frame rate and every later tag are read from the inflated
 * bytes. Writing takes two steps: Write puts out a plain signature with a zero length, and
 * MakeCompleteSWF, once the tags follow, fills in the real length at offset 4 and compresses from
 * offset 8. Read sets compressed_ from what it found, and MakeCompleteSWF acts on it.
 */
#include "swf/core/I_Header.h"

#include <initializer_list>
#include <string>

#include "swf/core/D_ZLib2SWF.h"
#include "swf/core/F_Debugger.h"
#include "swf/core/F_SystemError.h"

namespace swf {

namespace {

constexpr uint8_t kCompressedMark = 'C';
constexpr uint8_t kPlainMark = 'F';
constexpr uint16_t kSignatureTail = 0x5357;  // "WS"
constexpr uint32_t kPlainSignature = 0x535746;  // "FWS", the version goes in the top byte
constexpr uint32_t kLengthOffset = 4;
constexpr uint32_t kBodyOffset = 8;  // compression starts after signature, version and length
constexpr uint8_t kFirstCompressedVersion = 6;

// The frame rate is an unsigned 8.8 value: 256 steps per frame per second.
constexpr float kFrameRateScale = 256.0f;
// Rates must stay below 256 so that the scaled value fits in 16 bits, since 256 * 256 would be
// 65536.
constexpr float kFrameRateLimit = 65536.0f / kFrameRateScale;

// "#" and the decimal value of each byte, run together: how the log shows a bad signature.
std::string ByteValues(std::initializer_list<uint8_t> bytes) {
    std::string text;
    for (uint8_t byte : bytes) text.append("#").append(std::to_string(byte));
    return text;
}

bool WriteFrameRate(tSWFStream& stream, float rate) {
    // The negated range test rejects NaN as well as negative or too-large rates.
    if (!(rate >= 0.0f && rate < kFrameRateLimit)) return false;
    // The value is truncated: 29.97 * 256 = 7672.32 is stored as 7672, which reads back as
    // 29.96875.
    return stream.WriteU16(static_cast<uint16_t>(rate * kFrameRateScale));
}

}  // namespace

tHeaderItem::tHeaderItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style), frameRect_(std::make_unique<tRectItem>(owner, kAnyStyle)) {}

void tHeaderItem::SetVersion(uint8_t version) {
    if (version == version_) return;
    version_ = version;
    if (compressed_ && version < kFirstCompressedVersion) Debugger().Log(this, ecInvalidVersion, lkWarning, version);
}

bool tHeaderItem::ReadSignature(tSWFStream& stream) {
    const uint8_t mark = stream.U8();
    if (mark != kCompressedMark && mark != kPlainMark) {
        Debugger().Log(this, ecInvalidCompressionFlag, lkError, 0, ByteValues({mark}));
        return false;
    }
    compressed_ = mark == kCompressedMark;
    const uint16_t tail = stream.U16();
    if (tail != kSignatureTail) {
        // The bytes go low byte first, the order in which they appear in the file.
        const auto first = static_cast<uint8_t>(tail & 0xFF), second = static_cast<uint8_t>(tail >> 8);
        Debugger().Log(this, ecInvalidFileHeader, lkError, 0, ByteValues({first, second}));
        return false;
    }
    return true;
}

// A "C" movie is inflated in place; an "F" movie shorter than its declared length
// may still be a compressed one with the wrong mark, so it gets the same attempt.
void tHeaderItem::InflateBody(tSWFStream& stream) {
    // The size is signed and 64-bit, so a declared length under 8 gives a negative size instead of
    // wrapping; a length of 1000 expects 992 body bytes.
    const int64_t expectedSize = static_cast<int64_t>(fileLength_) - kBodyOffset;
    const uint32_t storedBody = stream.Size() - stream.Position();
    if (compressed_) {
        if (!DecompressTail(stream, storedBody, expectedSize)) {
            // From here on the movie counts as plain, so a later MakeCompleteSWF writes it
            // uncompressed unless Compressed is set again.
            compressed_ = false;
            Debugger().Log(this, ecCantDecompress, lkWarning, os::LastErrorCode());
            Debugger().LogSystemError(this);
        }
    } else if (stream.Size() < fileLength_ && DecompressTail(stream, storedBody, expectedSize)) {
        compressed_ = true;
        Debugger().Log(this, ecCompressedWithoutFlag, lkWarning);
    }
}

bool tHeaderItem::Read(tSWFStream& stream) {
    if (!ReadSignature(stream)) return false;
    SetVersion(stream.U8());
    fileLength_ = stream.U32();
    InflateBody(stream);
    if (fileLength_ != stream.Size()) {
        Debugger().Log(this, ecFileLengthMismatch, lkWarning, static_cast<int32_t>(fileLength_));
    }
    frameRect_->Read(stream);
    frameRate_ = stream.U16() / kFrameRateScale;
    // At least one byte must follow the header for the tags; a header that ends exactly at the end
    // of the stream counts as corrupt.
    if (stream.Remaining() > 0) return true;
    Debugger().Log(this, ecFileCorrupted, lkError, stream.Remaining());
    return false;
}

bool tHeaderItem::Write(tSWFStream& stream) {
    return stream.WriteU32(static_cast<uint32_t>(version_) << 24 | kPlainSignature) && stream.WriteU32(0) &&
           frameRect_->Write(stream) && WriteFrameRate(stream, frameRate_);
}

bool tHeaderItem::MakeCompleteSWF(tSWFStream& stream) {
    if (stream.Size() < kBodyOffset) return false;
    stream.SetPosition(kLengthOffset);
    stream.SetBitsLeft(8);
    // The length is written before compressing, so it is the uncompressed size, as FileLength
    // describes.
    const bool lengthWritten = stream.WriteU32(stream.Size());
    if (compressed_) {
        stream.SetPosition(kBodyOffset);
        if (CompressTail(stream, stream.Size() - kBodyOffset)) {
            stream.SetPosition(0);
            stream.WriteU8(kCompressedMark);
        } else {
            Debugger().Log(this, ecZLibNotApplied, lkWarning);
        }
    }
    stream.SetPosition(0);
    stream.SetBitsLeft(8);
    // A failed compression does not make the result false; only the length write and the stream
    // state count.
    return lengthWritten && stream.IsOK();
}

void tHeaderItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& header = static_cast<tHeaderItem&>(copy);
    header.compressed_ = compressed_;
    header.version_ = version_;
    header.fileLength_ = fileLength_;
    frameRect_->MakeCopy(copy.Owner(), frameRect_->ItemStyle(), header.frameRect_);
    header.frameRate_ = frameRate_;
}

}  // namespace swf
