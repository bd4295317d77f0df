// What every image character shares: its identifier, and the opaque JPEG blocks
// the library carries without decoding them.
#pragma once

#include <cstdint>

#include "swf/tags/I_RestDump.h"

namespace swf {

class tDefinePicture : public tTag {
public:
    using tTag::tTag;

    uint16_t CharacterId() const { return characterId_; }
    void SetCharacterId(uint16_t value) { characterId_ = value; }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint16_t characterId_ = 0;
};

// JPEG data that relies on the movie's shared JPEGTables.
class tJPEGDataItem : public tDumpItem {
    SWF_CLASS(tJPEGDataItem)
public:
    using tDumpItem::tDumpItem;
};

// A complete JPEG stream with its own encoding tables.
class tJPEGDataWithTableItem : public tDumpItem {
    SWF_CLASS(tJPEGDataWithTableItem)
public:
    using tDumpItem::tDumpItem;
};

}  // namespace swf
