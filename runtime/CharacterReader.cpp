#include "runtime/CharacterReader.h"

#include "swf/core/I_Records.h"

namespace flashrt {

bool ReadMatrix(swf::tSWFStream& body, TMatrix& matrix) {
    swf::tMatrixItem item(nullptr, swf::kAnyStyle);
    if (!item.Read(body)) return false;
    matrix = TMatrix{item.ScaleX(), item.RotateSkew0(), item.RotateSkew1(), item.ScaleY(),
                     double(item.TranslateX()), double(item.TranslateY())};
    return true;
}

bool ReadColorTransform(swf::tSWFStream& body, bool withAlpha, TColorTransform& transform) {
    swf::tCXFormItem item(nullptr, swf::kAnyStyle);
    item.SetHasAlpha(withAlpha);
    if (!item.Read(body)) return false;
    // Absent multiply terms read as 1 (the library's marker), meaning unchanged.
    auto mult = [](int32_t raw) { return raw == 1 ? 1.0 : raw / 256.0; };
    transform.Mult[0] = mult(item.RedMult());
    transform.Mult[1] = mult(item.GreenMult());
    transform.Mult[2] = mult(item.BlueMult());
    transform.Mult[3] = withAlpha ? mult(item.AlphaMult()) : 1.0;
    transform.Add[0] = item.RedAdd();
    transform.Add[1] = item.GreenAdd();
    transform.Add[2] = item.BlueAdd();
    transform.Add[3] = withAlpha ? item.AlphaAdd() : 0.0;
    return true;
}

bool ReadCharacterTag(uint16_t, swf::tSWFStream&, TMovieModel&, TDisplayReadState&) { return false; }

}  // namespace flashrt
