// tSWF: a whole movie in memory, its header followed by the top-level tag list.
#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/F_Base.h"
#include "swf/core/I_Header.h"
#include "swf/core/I_Tags.h"

namespace swf {

class tSWFTable;

// The version records take as "any version" when they belong to no document.
constexpr uint8_t kNewestVersion = 255;

class tSWF : public tSWFObject {
    SWF_OBJECT_CLASS(tSWF)
public:
    explicit tSWF(tSWF* owner = nullptr, uint8_t style = kAnyStyle);
    ~tSWF() override;

    tHeaderItem* Header() const { return header_.get(); }
    tTagsItem* Tags() const { return tags_.get(); }
    // A statistics table the user keeps with the document; not owned.
    tSWFTable* Table() const { return table_; }
    void SetTable(tSWFTable* table) { table_ = table; }

    // The stream holds the complete file and stands at its start; afterwards it
    // holds the uncompressed movie and the tag bodies are read from it.
    bool Read(tSWFStream& stream) override;
    // Writes the complete file (compressed when the header says so) into an empty stream.
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    tSWFTable* table_ = nullptr;
    std::unique_ptr<tHeaderItem> header_;
    std::unique_ptr<tTagsItem> tags_;
};

// Version of the document an object belongs to (kNewestVersion when it belongs to none),
// for records whose layout depends on it.
uint8_t DocumentVersion(const tSWFObject& item);

}  // namespace swf
