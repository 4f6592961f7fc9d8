/*
 * Builds caption texts and places the caption label, for a chart together with its plot.
 * ApplyCaption comes first, as it sets the label height that PlaceCaptionLabel keeps and returns
 * the height that layouts reserve.
 */
#include "Caption.h"

#include <QLabel>
#include <algorithm>

#include "elements/Workspace.h"

namespace melvort {

std::string CaptionText(const TCaptionParts& parts) {
    std::string text;
    if (!HasCaption(parts)) {
        return text;
    }
    if (parts.ShowName) {
        text += parts.Name;
    }
    // An empty unit adds nothing, yet HasCaption still counts it as shown, so a blank caption line
    // can remain.
    if (parts.ShowUnit && !parts.Unit.empty()) {
        text += " in ";
        text += parts.Unit;
    }
    if (parts.ShowSource) {
        text += " =";
        text += parts.Source;
    }
    return text;
}

std::string NameSourceCaption(const TCaptionParts& parts) {
    std::string text;
    if (parts.ShowName) {
        text += parts.Name;
    }
    if (parts.ShowSource) {
        text += '=';
        text += parts.Source;
    }
    return text;
}

bool HasCaption(const TCaptionParts& parts) {
    return parts.ShowName || parts.ShowUnit || parts.ShowSource;
}

QLabel* CreateCaptionLabel(QWidget* element) {
    auto* label = new QLabel(QStringLiteral("name"), element);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(8, 8, std::max(0, element->width() - 16),
                       std::max(0, element->height() - 16));
    label->hide();
    return label;
}

int ApplyCaption(QLabel* label, bool shown, const QString& text) {
    // The old text stays in the hidden label; the returned 0 tells the layout to reserve no space.
    if (!shown) {
        label->hide();
        return 0;
    }
    label->setText(text);
    const int height = WS().TextMeasure.TextHeight(label->font());
    label->resize(label->width(), height);
    label->show();
    return height;
}

void PlaceCaptionLabel(QLabel* label, int elementWidth, int frameWidth) {
    label->setGeometry(frameWidth + 6, frameWidth + 3,
                       std::max(0, elementWidth - 2 * frameWidth - 6), label->height());
}

void PlaceCaptionAndPlot(QLabel* caption, int captionHeight, QWidget* plot, QSize elementSize,
                         int frameWidth) {
    const int fw = frameWidth;
    const int w = std::max(0, elementSize.width() - 2 * fw);
    PlaceCaptionLabel(caption, elementSize.width(), fw);
    if (captionHeight == 0) {
        plot->setGeometry(fw, fw, w, std::max(0, elementSize.height() - 2 * fw));
    } else {
        // With an element of 200 x 100, frame 2 and caption height 14, the plot starts at y = 21
        // and is 76 high. It ends at 97, one pixel short of the frame.
        plot->setGeometry(fw, fw + captionHeight + 5, w,
                          std::max(0, elementSize.height() - 2 * fw - captionHeight - 6));
    }
}

}  // namespace melvort
