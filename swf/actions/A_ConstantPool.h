// ConstantPool (0x88): the strings that later push values refer to by index.
#pragma once

#include <memory>

#include "swf/core/F_Base.h"
#include "swf/core/I_Dumps.h"
#include "swf/core/I_Strings.h"

namespace swf {

class tConstantPoolAction : public tAction {
    SWF_CLASS(tConstantPoolAction)
public:
    tConstantPoolAction(tSWF* owner, uint8_t style)
        : tAction(owner, style), strings_(std::make_unique<t0TrmStringsItem>(owner, style)), rest_(owner, style) {}

    t0TrmStringsItem& Strings() { return *strings_; }
    const t0TrmStringsItem& Strings() const { return *strings_; }
    // Bytes found after the last string, kept so that they are written back.
    tDumpItem& Rest() { return rest_; }
    const tDumpItem& Rest() const { return rest_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    std::unique_ptr<t0TrmStringsItem> strings_;
    tDumpItem rest_;
};

}  // namespace swf
