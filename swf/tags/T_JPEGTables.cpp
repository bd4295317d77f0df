/*
 * Keeps the JPEG tables as one data item. Reading hands the rest of the tag body to it through
 * ReadRestInto, while writing lets the item write itself. The copy gets its own item.
 */
#include "swf/tags/T_JPEGTables.h"

namespace swf {

tJPEGTablesTag::tJPEGTablesTag(tSWF* owner, uint8_t style)
    : tTag(owner, style), data_(std::make_unique<tJPEGDataItem>(owner, style)) {}

bool tJPEGTablesTag::Read(tSWFStream& stream) { return ReadRestInto(stream, *data_); }

bool tJPEGTablesTag::Write(tSWFStream& stream) { return data_->Write(stream); }

void tJPEGTablesTag::CopyFieldsTo(tSWFObject& copy) const {
    tTag::CopyFieldsTo(copy);
    data_->MakeCopy(copy.Owner(), data_->ItemStyle(), static_cast<tJPEGTablesTag&>(copy).data_);
}

}  // namespace swf
