#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

#include "core/FontSpec.h"
#include "elements/Element.h"

namespace melvort {

// What a kept picture of an instrument's frame and caption depends on: the LED's overlay and
// the picture display's back and caption layers are drawn again only when it changes.
struct TFrameCaptionKey {
    QSize Size;
    qreal Ratio = 0;
    TColor Pen = 0;
    int32_t FrameWidth = -1;
    QString Caption;
    TFontSpec Font;
    bool operator==(const TFrameCaptionKey&) const = default;

    // The key of `element` as it is drawn now, with its caption text and font.
    static TFrameCaptionKey Of(const TKXElement& element, const QString& caption,
                               const TFontSpec& font) {
        return {element.size(),
                element.devicePixelRatioF(),
                element.PenColor(),
                element.GetFrameWidth(),
                caption,
                font};
    }
};

}  // namespace melvort
