/*
 * Gives the anchors that suit an alignment: alTop leaves out akBottom, so AlignChild keeps the
 * control's height instead of stretching it.
 */
#include "paneldesc/components/ControlTypes.h"

TAnchors NaturalAnchors(TAlign align) {
    switch (align) {
    case alTop: return SetOf(akLeft, akTop, akRight);
    case alBottom: return SetOf(akLeft, akRight, akBottom);
    case alLeft: return SetOf(akLeft, akTop, akBottom);
    case alRight: return SetOf(akTop, akRight, akBottom);
    case alClient: return AllAnchors;
    case alNone:
    case alCustom: break;
    }
    return SetOf(akLeft, akTop);
}
