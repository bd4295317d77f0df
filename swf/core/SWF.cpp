/*
 * Holds a movie as an owned header and top-level tag list. Reading parses the header and then the
 * tags; writing emits the header and the tags, after which the header's MakeCompleteSWF finishes
 * the file in the stream. Both stop at the first step that fails.
 */
#include "swf/core/SWF.h"

#include "swf/core/F_Debugger.h"

namespace swf {

tSWF::tSWF(tSWF* owner, uint8_t style)
    : tSWFObject(owner, style),
      header_(std::make_unique<tHeaderItem>(this, kAnyStyle)),
      tags_(std::make_unique<tTagsItem>(this, kAnyStyle)) {}

tSWF::~tSWF() = default;

bool tSWF::Read(tSWFStream& stream) {
    Debugger().Enter(this);
    const bool ok = header_->Read(stream) && tags_->Read(stream);
    Debugger().Leave();
    return ok;
}

bool tSWF::Write(tSWFStream& stream) {
    Debugger().Enter(this);
    const bool ok = header_->Write(stream) && tags_->Write(stream) && header_->MakeCompleteSWF(stream);
    Debugger().Leave();
    return ok;
}

void tSWF::CopyFieldsTo(tSWFObject& copy) const {
    tSWFObject::CopyFieldsTo(copy);
    auto& document = static_cast<tSWF&>(copy);
    tags_->MakeCopy(&document, kAnyStyle, document.tags_);
    header_->MakeCopy(&document, kAnyStyle, document.header_);
}

uint8_t DocumentVersion(const tSWFObject& item) {
    const tSWF* document = item.Owner();
    // An object without an owner is tested for being a document itself.
    if (document == nullptr) document = dynamic_cast<const tSWF*>(&item);
    return document != nullptr ? document->Header()->Version() : kNewestVersion;
}

}  // namespace swf
