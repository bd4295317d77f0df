/*
 * Both stream head tags read the playback parameters, then the sound parameters in their short
 * form. Read also sets the tag code from the class: 18 or 45 for the two subclasses, while the
 * base class keeps its current code.
 */
#include "swf/tags/T_SoundStreamHead.h"

namespace swf {

tDefineSoundStreamHeadTag::tDefineSoundStreamHeadTag(tSWF* owner, uint8_t style)
    : tTag(owner, style),
      playback_(std::make_unique<tPlayBackParametersItem>(owner, style)),
      parameters_(std::make_unique<tSoundParametersItem>(owner, style)) {}

bool tDefineSoundStreamHeadTag::Read(tSWFStream& stream) {
    // Keeps the code in step with the class; for example, a tSoundStreamHead2Tag that has been
    // read has code 45.
    SetTagCode(CodeOfClass());
    // The short form is forced before both Read and Write, so the parameters always use it.
    parameters_->SetLongForm(false);
    return playback_->Read(stream) && parameters_->Read(stream);
}

bool tDefineSoundStreamHeadTag::Write(tSWFStream& stream) {
    parameters_->SetLongForm(false);
    return playback_->Write(stream) && parameters_->Write(stream);
}

void tDefineSoundStreamHeadTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    auto& tag = static_cast<tDefineSoundStreamHeadTag&>(copy);
    playback_->MakeCopy(copy.Owner(), playback_->ItemStyle(), tag.playback_);
    parameters_->MakeCopy(copy.Owner(), parameters_->ItemStyle(), tag.parameters_);
}

}  // namespace swf
