// The movie header: signature and compression, version, file length, frame
// rectangle and frame rate. Reading inflates a compressed movie in place.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/F_Base.h"
#include "swf/core/I_Records.h"

namespace swf {

class tHeaderItem : public tSWFItem {
    SWF_CLASS(tHeaderItem)
public:
    tHeaderItem(tSWF* owner, uint8_t style);

    bool Compressed() const { return compressed_; }
    void SetCompressed(bool compressed) { compressed_ = compressed; }
    uint8_t Version() const { return version_; }
    // Compressed movies need version 6 or later: an older one is worth a warning.
    void SetVersion(uint8_t version);
    // Length of the whole movie in uncompressed form, header included.
    uint32_t FileLength() const { return fileLength_; }
    void SetFileLength(uint32_t length) { fileLength_ = length; }
    tRectItem* FrameRect() const { return frameRect_.get(); }
    float FrameRate() const { return frameRate_; }
    void SetFrameRate(float rate) { frameRate_ = rate; }

    // Reads the header at the stream's position (the start of the file); a compressed
    // body is inflated in place, so the stream holds the uncompressed movie afterwards.
    bool Read(tSWFStream& stream) override;
    // Writes an uncompressed header with a placeholder length (see MakeCompleteSWF).
    bool Write(tSWFStream& stream) override;
    // Run after the tags are written: fills in the file length and compresses the
    // body when Compressed is set. The stream must hold the whole file from offset 0.
    bool MakeCompleteSWF(tSWFStream& stream);

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    bool ReadSignature(tSWFStream& stream);
    void InflateBody(tSWFStream& stream);

    bool compressed_ = true;
    uint8_t version_ = 6;
    uint32_t fileLength_ = 0;
    std::unique_ptr<tRectItem> frameRect_;
    float frameRate_ = 12.0f;
};

}  // namespace swf
