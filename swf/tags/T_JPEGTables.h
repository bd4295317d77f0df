// JPEGTables: the encoding tables shared by every DefineBits image of a movie.
#pragma once

#include <memory>

#include "swf/tags/I_Pictures.h"

namespace swf {

class tJPEGTablesTag : public tTag {
    SWF_CLASS(tJPEGTablesTag)
public:
    tJPEGTablesTag(tSWF* owner, uint8_t style);

    tJPEGDataItem& JPEGData() const { return *data_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<tJPEGDataItem> data_;
};

}  // namespace swf
