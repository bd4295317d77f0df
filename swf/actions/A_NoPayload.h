// The actions that are a code alone (and Call, whose long record is always empty).
// They share one class; each code keeps its own class name and class reference.
#pragma once

#include <vector>

#include "swf/actions/F_ClassRows.h"
#include "swf/core/F_Base.h"

namespace swf {

class tNoPayloadAction : public tAction {
public:
    tNoPayloadAction(tSWF* owner, uint8_t style, const tClassRow& row) : tAction(owner, style), row_(&row) {}

    const char* ClassName() const override { return row_->Name; }
    std::unique_ptr<tSWFObject> NewInstance(tSWF* owner, uint8_t style) const override {
        return std::make_unique<tNoPayloadAction>(owner, style, *row_);
    }
    // The code this class stands for (ActionCode is the one it was read with).
    uint8_t ClassCode() const { return static_cast<uint8_t>(row_->Number); }

private:
    const tClassRow* row_;
};

struct tActionClassEntry {
    uint8_t Code;
    const tSWFClassRef* Class;
};

// Every code of this family with its class reference.
std::vector<tActionClassEntry> NoPayloadActionClasses();

}  // namespace swf
