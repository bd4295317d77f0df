// Protect: asks editors not to import the movie; its body (a password hash, or
// nothing) is held as bytes.
#pragma once

#include <memory>

#include "swf/tags/I_RestDump.h"

namespace swf {

class tProtectTag : public tTag {
    SWF_CLASS(tProtectTag)
public:
    tProtectTag(tSWF* owner, uint8_t style);

    tRestDumpItem& Dump() const { return *dump_; }

    bool Read(tSWFStream& stream) override { return dump_->Read(stream); }
    bool Write(tSWFStream& stream) override { return dump_->Write(stream); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tRestDumpItem> dump_;
};

}  // namespace swf
