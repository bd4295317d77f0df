// DefineFunction2 (0x8E): a function with register parameters and preload flags,
// whose body is the next codeSize bytes of actions.
#pragma once

#include <array>
#include <memory>

#include "swf/actions/A_DefineFunction.h"
#include "swf/core/I_Strings.h"

namespace swf {

// One parameter: the register it lives in (0: none) and its name.
class tRegisterParam : public tSWFItem {
    SWF_CLASS(tRegisterParam)
public:
    tRegisterParam(tSWF* owner, uint8_t style) : tSWFItem(owner, style), name_(owner, style) {}

    uint8_t Register() const { return register_; }
    void SetRegister(uint8_t value) { register_ = value; }
    t0TrmStringItem& ParamName() { return name_; }
    const t0TrmStringItem& ParamName() const { return name_; }

    bool Read(tSWFStream& stream) override { return stream.ReadU8(register_) && name_.Read(stream); }
    bool Write(tSWFStream& stream) override { return stream.WriteU8(register_) && name_.Write(stream); }

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t register_ = 0;
    t0TrmStringItem name_;
};

// The parameters; their number is a field of the action, not of the list.
class tRegisterParamS : public tSWFItemsDefineCountable {
    SWF_CLASS(tRegisterParamS)
public:
    tRegisterParamS(tSWF* owner, uint8_t style) : tSWFItemsDefineCountable(owner, style, tRegisterParam::Class()) {}
    tRegisterParam* Param(int32_t index) const { return ItemAs<tRegisterParam>(index); }
};

class tDefineFunction2Action : public tFunctionAction {
    SWF_CLASS(tDefineFunction2Action)
public:
    // The eight flag bits in the order they are stored.
    enum tFlag : int32_t {
        fPreloadParent,
        fPreloadRoot,
        fSuppressSuper,
        fPreloadSuper,
        fSuppressArguments,
        fPreloadArguments,
        fSuppressThis,
        fPreloadThis,
        kFlagCount
    };

    tDefineFunction2Action(tSWF* owner, uint8_t style);

    uint8_t RegisterCount() const { return registerCount_; }
    void SetRegisterCount(uint8_t value) { registerCount_ = value; }
    // A flag is written as set only when its byte is exactly 1.
    uint8_t Flag(tFlag flag) const { return flags_[static_cast<size_t>(flag)]; }
    void SetFlag(tFlag flag, uint8_t value) { flags_[static_cast<size_t>(flag)] = value; }
    uint32_t Reserved() const { return reserved_; }
    void SetReserved(uint32_t value) { reserved_ = value; }
    uint8_t PreloadGlobal() const { return preloadGlobal_; }
    void SetPreloadGlobal(uint8_t value) { preloadGlobal_ = value; }
    tRegisterParamS& Params() { return *params_; }
    const tRegisterParamS& Params() const { return *params_; }

    bool Read(tSWFStream& stream) override;
    bool Write(tSWFStream& stream) override;

protected:
    void CopyFieldsTo(tSWFObject& copy) const override;

private:
    uint8_t registerCount_ = 0;
    std::array<uint8_t, kFlagCount> flags_{};
    uint32_t reserved_ = 0;
    uint8_t preloadGlobal_ = 0;
    std::unique_ptr<tRegisterParamS> params_;
};

}  // namespace swf
