// The SWF library over arbitrary bytes: read a movie, write it, read the written
// movie again and write that, deep-copy it, build its statistics and walk and
// rewrite every action list. Nothing may crash, leak or run away, and the copy of
// a copy must equal the copy.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>
#include <cstring>

#include "swf/actions/I_Actions.h"
#include "swf/core/F_Debugger.h"
#include "swf/core/SWF.h"
#include "swf/core/SWFTable.h"
#include "swf/tags/T_DefineSprite.h"
#include "swf/tags/T_DoAction.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

void WalkActions(swf::tActionsItem& actions) {
    for (int32_t i = 0; i < actions.Count(); ++i) {
        actions.OffsetToIndex(i, 0);
        actions.IndexToOffset(i, actions.Count() - 1);
    }
    swf::tSWFStream out;
    actions.Write(out);
    const std::unique_ptr<swf::tActionsItem> copy = actions.MakeCopy<swf::tActionsItem>(nullptr, actions.ItemStyle());
    if (copy) copy->Write(out);
}

void WalkTags(swf::tTagsItem& tags) {
    for (int32_t i = 0; i < tags.Count(); ++i) {
        swf::tTag* tag = tags.Tag(i);
        if (auto* doAction = dynamic_cast<swf::tDoActionTag*>(tag)) WalkActions(doAction->Actions());
        if (auto* initAction = dynamic_cast<swf::tDoInitActionsTag*>(tag)) WalkActions(initAction->Actions());
        if (auto* sprite = dynamic_cast<swf::tDefineSpriteTag*>(tag)) WalkTags(sprite->Tags());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    swf::tSWFStream input;
    input.WriteBytes(data, static_cast<uint32_t>(size));
    input.SetPosition(0);
    swf::tSWF document;
    if (document.Read(input)) {
        swf::tSWFTable table(document.Tags());
        table.HostCounts();
        WalkTags(*document.Tags());
        std::unique_ptr<swf::tSWF> copy = document.MakeCopy<swf::tSWF>(nullptr, document.ItemStyle());
        swf::tSWFStream first;
        if (copy && copy->Write(first)) {
            // Reading inflates the stream in place: compare against the bytes as written.
            const std::vector<uint8_t> written(first.Memory(), first.Memory() + first.Size());
            first.SetPosition(0);
            swf::tSWF again;
            swf::tSWFStream second;
            Check(again.Read(first), "the written movie reads");
            if (again.Write(second)) {
                Check(second.Size() == written.size() && std::memcmp(second.Memory(), written.data(), written.size()) == 0,
                      "the copy of a copy equals the copy");
            }
        }
    }
    swf::Debugger().Clear();
    return 0;
}
