/*
 * Lists every no-payload action code with a class reference of its own, all built on
 * tNoPayloadAction from one table of codes and class names. RowClassRefs makes the references
 * once, in table order, so reference i belongs to row i and the loop can pair them by index.
 */
#include "swf/actions/A_NoPayload.h"

namespace swf {

namespace {

// One row per class, giving its code and class name; a row's position sets the position of its
// reference.
constexpr tClassRow kNoPayloadActions[] = {
    {0x04, "tNextFrameAction"},      {0x05, "tPreviousFrameAction"},  {0x06, "tPlayAction"},
    {0x07, "tStopAction"},           {0x08, "tToggleQualityAction"},  {0x09, "tStopSoundsAction"},
    {0x0A, "tAddAction"},            {0x0B, "tSubtractAction"},       {0x0C, "tMultiplyAction"},
    {0x0D, "tDivideAction"},         {0x0E, "tEqualsAction"},         {0x0F, "tLessAction"},
    {0x10, "tAndAction"},            {0x11, "tOrAction"},             {0x12, "tNotAction"},
    {0x13, "tStringEqualsAction"},   {0x14, "tStringLengthAction"},   {0x15, "tStringExtractAction"},
    {0x17, "tPopAction"},            {0x18, "tToIntegerAction"},      {0x1C, "tGetVariableAction"},
    {0x1D, "tSetVariableAction"},    {0x20, "tSetTarget2Action"},     {0x21, "tStringAddAction"},
    {0x22, "tGetPropertyAction"},    {0x23, "tSetPropertyAction"},    {0x24, "tCloneSpriteAction"},
    {0x25, "tReMoveSpriteAction"},   {0x26, "tTraceAction"},          {0x27, "tStartDragAction"},
    {0x28, "tEndDragAction"},        {0x29, "tStringLessAction"},     {0x2A, "tThrowAction"},
    {0x2B, "tCastOpAction"},         {0x2C, "tImplementsOpAction"},   {0x30, "tRandomNumberAction"},
    {0x31, "tMBStringLengthAction"}, {0x32, "tCharToASCIIAction"},    {0x33, "tASCIIToCharAction"},
    {0x34, "tGetTimeAction"},        {0x35, "tMBStringExtractAction"}, {0x36, "tMBCharToASCIIAction"},
    {0x37, "tMBASCIIToCharAction"},  {0x3A, "tDeleteAction"},         {0x3B, "tDelete2Action"},
    {0x3C, "tDefineLocalAction"},    {0x3D, "tCallFunctionAction"},   {0x3E, "tReturnAction"},
    {0x3F, "tModuloAction"},         {0x40, "tNewObjectAction"},      {0x41, "tDefineLocal2Action"},
    {0x42, "tInitArrayAction"},      {0x43, "tInitObjectAction"},     {0x44, "tTypeOfAction"},
    {0x45, "tTargetPathAction"},     {0x46, "tEnumerateAction"},      {0x47, "tAdd2Action"},
    {0x48, "tLess2Action"},          {0x49, "tEquals2Action"},        {0x4A, "tToNumberAction"},
    {0x4B, "tToStringAction"},       {0x4C, "tPushDuplicateAction"},  {0x4D, "tStackSwapAction"},
    {0x4E, "tGetMemberAction"},      {0x4F, "tSetMemberAction"},      {0x50, "tIncrementAction"},
    {0x51, "tDecrementAction"},      {0x52, "tCallMethodAction"},     {0x53, "tNewMethodAction"},
    {0x54, "tInstanceOfAction"},     {0x55, "tEnumerate2Action"},     {0x60, "tBitAndAction"},
    {0x61, "tBitOrAction"},          {0x62, "tBitXorAction"},         {0x63, "tBitLShiftAction"},
    {0x64, "tBitRShiftAction"},      {0x65, "tBitURShiftAction"},     {0x66, "tStrictEqualsAction"},
    {0x67, "tGreaterAction"},        {0x68, "tStringGreaterAction"},  {0x69, "tExtendsAction"},
    {0x9E, "tCallAction"},
};

}  // namespace

// Builds a new vector on each call, but the references it points to are function-local statics
// that live until the program ends. For the row {0x07, "tStopAction"} the entry has Code 0x07 and
// a reference named tStopAction that creates a tNoPayloadAction holding that row.
std::vector<tActionClassEntry> NoPayloadActionClasses() {
    const auto& refs = RowClassRefs<tNoPayloadAction, kNoPayloadActions>();
    std::vector<tActionClassEntry> entries;
    entries.reserve(refs.size());
    for (size_t i = 0; i < refs.size(); ++i) {
        // Row numbers are 16-bit, but every code in this table is at most 0x9E, so the cast to a
        // byte keeps it whole.
        entries.push_back({static_cast<uint8_t>(kNoPayloadActions[i].Number), &refs[i]});
    }
    return entries;
}

}  // namespace swf
