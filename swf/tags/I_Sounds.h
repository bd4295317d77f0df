// Records of the sound tags: playback and sound parameters, and the sample data
// the library holds as opaque bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/F_Base.h"
#include "swf/tags/I_RestDump.h"

namespace swf {

// Compression value whose stream headers carry a LatencySeek.
constexpr uint8_t kSoundFormatMP3 = 2;

// The one-byte playback settings: four reserved bits, then rate (2 bits), size (1 bit) and type (1
// bit).
class tPlayBackParametersItem : public tSWFItem {
    SWF_CLASS(tPlayBackParametersItem)
public:
    using tSWFItem::tSWFItem;

    // Values are held in whole bytes; Write passes each one to WriteBitField with its width, 4, 2,
    // 1 or 1.
    uint8_t Reserved() const { return reserved_; }
    void SetReserved(uint8_t value) { reserved_ = value; }
    uint8_t PlaybackSoundRate() const { return rate_; }
    void SetPlaybackSoundRate(uint8_t value) { rate_ = value; }
    uint8_t PlaybackSoundSize() const { return size_; }
    void SetPlaybackSoundSize(uint8_t value) { size_ = value; }
    uint8_t PlaybackSoundType() const { return type_; }
    void SetPlaybackSoundType(uint8_t value) { type_ = value; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t reserved_ = 0, rate_ = 0, size_ = 0, type_ = 0;
};

// DefineSound stores a 32-bit sample count (the long form); stream heads store
// a 16-bit one and, for MP3, a LatencySeek (the short form).
class tSoundParametersItem : public tSWFItem {
    SWF_CLASS(tSoundParametersItem)
public:
    using tSWFItem::tSWFItem;

    bool LongForm() const { return longForm_; }
    void SetLongForm(bool value) { longForm_ = value; }
    // In the stream, the format takes 4 bits, the rate 2 bits, and the size and type 1 bit each.
    uint8_t SoundFormat() const { return format_; }
    void SetSoundFormat(uint8_t value) { format_ = value; }
    uint8_t SoundRate() const { return rate_; }
    void SetSoundRate(uint8_t value) { rate_ = value; }
    uint8_t SoundSize() const { return size_; }
    void SetSoundSize(uint8_t value) { size_ = value; }
    uint8_t SoundType() const { return type_; }
    void SetSoundType(uint8_t value) { type_ = value; }
    // Holds the full 32 bits in either form, but the short form can only write values up to 65535.
    uint32_t SampleCount() const { return sampleCount_; }
    void SetSampleCount(uint32_t value) { sampleCount_ = value; }
    uint16_t LatencySeek() const { return latencySeek_; }
    void SetLatencySeek(uint16_t value) { latencySeek_ = value; }
    // True only in the short form with format 2; a long-form record never carries LatencySeek,
    // even for MP3.
    bool HasLatencySeek() const { return !longForm_ && format_ == kSoundFormatMP3; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    // Chooses the width of the sample count and whether LatencySeek can be present; it starts as
    // the short form and is copied with the other fields.
    bool longForm_ = false;
    uint8_t format_ = 0, rate_ = 0, size_ = 0, type_ = 0;
    uint32_t sampleCount_ = 0;
    uint16_t latencySeek_ = 0;
};

// The sample bytes, read as everything left in the body after the parameters.
class tSoundDataItem : public tRestDumpItem {
    SWF_CLASS(tSoundDataItem)
public:
    using tRestDumpItem::tRestDumpItem;
};

// Sound parameters in the long form, followed by the sample data.
class tAudioDataItem : public tSWFItem {
    SWF_CLASS(tAudioDataItem)
public:
    tAudioDataItem(tSWF* owner, uint8_t style);

    // Both parts are created by the constructor, so these references are valid on a newly made
    // item.
    tSoundParametersItem& SoundParameters() const { return *parameters_; }
    tSoundDataItem& SoundData() const { return *data_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tSoundParametersItem> parameters_;
    std::unique_ptr<tSoundDataItem> data_;
};

}  // namespace swf
