// Raw byte blocks inside records: plain, and zlib-compressed with an expected size.
#pragma once

#include <cstdint>

#include "swf/core/F_Base.h"

namespace swf {

class tDumpItem : public tSWFItem {
    SWF_CLASS(tDumpItem)
public:
    using tSWFItem::tSWFItem;

    // Bytes to read, set by the owning record before Read.
    virtual uint32_t DumpSize() const { return dumpSize_; }
    virtual void SetDumpSize(uint32_t size) { dumpSize_ = size; }
    virtual tSWFStream& Data() { return data_; }
    // Keeps a copy of the bytes; none empties the block.
    virtual void SetData(const tSWFStream* data);

    // The bytes as they are held now, without any conversion.
    const tSWFStream& StoredData() const { return data_; }

    bool IsEmpty() const override { return data_.Size() == 0; }
    void MakeEmpty() override { data_.SetSize(0); }
    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

    tSWFStream data_;

private:
    uint32_t dumpSize_ = 0;
};

// Bytes left in the stream; none once a read has run past its end.
inline uint32_t BytesLeft(const tSWFStream& stream) {
    const int32_t remaining = stream.Remaining();
    return remaining > 0 ? static_cast<uint32_t>(remaining) : 0;
}

// Reads every byte left in the stream into a block of any class.
bool ReadRestInto(tSWFStream& stream, tDumpItem& block);

class tZDumpItem : public tDumpItem {
    SWF_CLASS(tZDumpItem)
public:
    using tDumpItem::tDumpItem;

    bool Compressed() const { return compressed_; }
    // Compresses or inflates the block in place; false (block unchanged) on failure.
    bool SetCompressed(bool compressed);
    int32_t UncompressedSize() const { return uncompressedSize_; }
    void SetUncompressedSize(int32_t size) { uncompressedSize_ = size; }
    bool DecompressOnRead() const { return decompressOnRead_; }
    void SetDecompressOnRead(bool value) { decompressOnRead_ = value; }

    // The inflated bytes whenever the expected size is known.
    tSWFStream& Data() override;
    void SetData(const tSWFStream* data) override;

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool compressed_ = true;
    int32_t uncompressedSize_ = -1;  // -1: unknown
    bool decompressOnRead_ = true;
};

}  // namespace swf
