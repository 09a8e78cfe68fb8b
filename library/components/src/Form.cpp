/*
 * Sets up a form's defaults and keeps its client area when the frame changes.
 */
#include "paneldesc/components/Form.h"
#include "paneldesc/components/Wrap.h"

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    // A form starts out following no parent value.
    for (int which = 0; which < ParentValueCount; ++which) SetParentFlag(static_cast<TParentValue>(which), false);
    SetColor(clBtnFace);
    SetCtl3D(true);
    SetParentFlag(pvColor, false);
    SetBounds(0, 0, 320, 240);
}

void TForm::SetFrameSize(std::int32_t width, std::int32_t height) {
    // Read before the frame changes: a client width of 300 with a new frame of 16 gives a width of
    // 316.
    std::int32_t clientWidth = ClientWidth();
    std::int32_t clientHeight = ClientHeight();
    FFrameWidth = width;
    FFrameHeight = height;
    SetBounds(GetLeft(), GetTop(), Wrap32(std::int64_t(clientWidth) + width),
              Wrap32(std::int64_t(clientHeight) + height));
}
