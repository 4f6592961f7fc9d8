#pragma once

#include <qcustomplot.h>

namespace melvort {

// QCustomPlot keeps a layer's drawing and its picture to itself; a plot that draws part of a
// layer, or paints only the pictures that show something, needs both.
struct TLayerAccess : QCPLayer {
    static void Draw(QCPLayer* layer, QCPPainter* painter) {
        (layer->*&TLayerAccess::draw)(painter);
    }
    static QSharedPointer<QCPAbstractPaintBuffer> Picture(QCPLayer* layer) {
        return (layer->*&TLayerAccess::mPaintBuffer).toStrongRef();
    }
};

}  // namespace melvort
