// Root of every class of the SWF library: each object knows the name it has in
// the library's own vocabulary ("tTagsItem"), which is what the message log prints.
#pragma once

namespace swf {

class tObject {
public:
    virtual ~tObject() = default;
    virtual const char* ClassName() const = 0;

protected:
    tObject() = default;
    tObject(const tObject&) = default;
    tObject& operator=(const tObject&) = default;
};

}  // namespace swf
