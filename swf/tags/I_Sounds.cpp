/*
 * Reads, writes and copies the bit-packed parameter records of the sound tags and the audio record
 * that joins parameters with sample bytes. Each parameter record starts with one byte of bit
 * fields. The sound parameters then add a sample count, whose width, and whether a LatencySeek
 * follows it, depend on the long-form flag and the format. tAudioDataItem owns both parts, forces
 * the long form, and handles the parameters before the samples, which take whatever is left.
 */
#include "swf/tags/I_Sounds.h"

#include "swf/tags/I_BitFields.h"

namespace swf {

bool tPlayBackParametersItem::Read(tSWFStream& stream) {
    // Four reserved bits, two rate bits, one size bit and one type bit make exactly one byte.
    if (!ReadReservedField(this, stream, reserved_, 4)) return false;
    rate_ = static_cast<uint8_t>(stream.UB(2));
    size_ = static_cast<uint8_t>(stream.UB(1));
    type_ = static_cast<uint8_t>(stream.UB(1));
    // The UB reads report no failure themselves, so the stream state is checked once at the end.
    return stream.IsOK();
}

bool tPlayBackParametersItem::Write(tSWFStream& stream) {
    return WriteBitField(stream, reserved_, 4) && WriteBitField(stream, rate_, 2) && WriteBitField(stream, size_, 1) &&
           WriteBitField(stream, type_, 1);
}

void tPlayBackParametersItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& parameters = static_cast<tPlayBackParametersItem&>(copy);
    parameters.reserved_ = reserved_;
    parameters.rate_ = rate_;
    parameters.size_ = size_;
    parameters.type_ = type_;
}

// The four bit fields also fill one byte, and the sample count follows on a byte boundary.
bool tSoundParametersItem::Read(tSWFStream& stream) {
    format_ = static_cast<uint8_t>(stream.UB(4));
    rate_ = static_cast<uint8_t>(stream.UB(2));
    size_ = static_cast<uint8_t>(stream.UB(1));
    type_ = static_cast<uint8_t>(stream.UB(1));
    if (longForm_) {
        stream.ReadU32(sampleCount_);
    } else {
        // In the short form the 16-bit value is widened into the 32-bit count.
        sampleCount_ = stream.U16();
        if (HasLatencySeek()) stream.ReadU16(latencySeek_);
    }
    return stream.IsOK();
}

bool tSoundParametersItem::Write(tSWFStream& stream) {
    if (!WriteBitField(stream, format_, 4) || !WriteBitField(stream, rate_, 2) || !WriteBitField(stream, size_, 1) ||
        !WriteBitField(stream, type_, 1)) {
        return false;
    }
    if (longForm_) return stream.WriteU32(sampleCount_);
    // A count that needs more than 16 bits, such as 70000, fails here instead of being cut to its
    // low bits.
    if (sampleCount_ > 0xFFFF || !stream.WriteU16(static_cast<uint16_t>(sampleCount_))) return false;
    // Only the short form with the MP3 format writes the extra 16-bit LatencySeek.
    return !HasLatencySeek() || stream.WriteU16(latencySeek_);
}

void tSoundParametersItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& parameters = static_cast<tSoundParametersItem&>(copy);
    parameters.longForm_ = longForm_;
    parameters.format_ = format_;
    parameters.rate_ = rate_;
    parameters.size_ = size_;
    parameters.type_ = type_;
    parameters.sampleCount_ = sampleCount_;
    parameters.latencySeek_ = latencySeek_;
}

tAudioDataItem::tAudioDataItem(tSWF* owner, uint8_t style)
    : tSWFItem(owner, style),
      parameters_(std::make_unique<tSoundParametersItem>(owner, style)),
      data_(std::make_unique<tSoundDataItem>(owner, style)) {
    // An audio record always uses the 32-bit count and never a LatencySeek.
    parameters_->SetLongForm(true);
}

bool tAudioDataItem::Read(tSWFStream& stream) {
    // The long form is forced again before each read and write, so a caller who cleared it through
    // SoundParameters still gets the 32-bit count.
    parameters_->SetLongForm(true);
    return parameters_->Read(stream) && data_->Read(stream);
}

bool tAudioDataItem::Write(tSWFStream& stream) {
    parameters_->SetLongForm(true);
    return parameters_->Write(stream) && data_->Write(stream);
}

void tAudioDataItem::CopyFieldsTo(tSWFObject& copy) const {
    tSWFItem::CopyFieldsTo(copy);
    auto& audio = static_cast<tAudioDataItem&>(copy);
    // Each part is copied in its own style into the copy's slot.
    parameters_->MakeCopy(copy.Owner(), parameters_->ItemStyle(), audio.parameters_);
    data_->MakeCopy(copy.Owner(), data_->ItemStyle(), audio.data_);
}

}  // namespace swf
