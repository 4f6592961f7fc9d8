#pragma once

#include <QSize>
#include <QString>
#include <string>

class QLabel;
class QWidget;

namespace melvort {

// The caption line above a gauge, a bar graph or a time chart: name, unit and input
// expression, each shown on request. The label lies inside the element's frame.
struct TCaptionParts {
    std::string Name;
    std::string Unit;
    std::string Source;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
};

// "Druck in bar =#5": the name, " in " and the unit when the unit is shown and not empty,
// " =" and the input expression (also an empty one). Empty when nothing is shown.
std::string CaptionText(const TCaptionParts& parts);

// Whether any part of the caption is shown; without one the caption line is hidden.
bool HasCaption(const TCaptionParts& parts);

// "Lampe=#5", the caption a lamp or a picture draws: the name when shown, then "=" and the
// input expression when shown (also an empty one). Empty when neither is shown.
std::string NameSourceCaption(const TCaptionParts& parts);

// A caption label as the instruments create it: no automatic sizing, left-aligned and
// vertically centred, at (8, 8) with the element's size less 16, reading "name", hidden.
QLabel* CreateCaptionLabel(QWidget* element);

// Sets the label's text and shows it when `shown`, else hides it. Returns the caption
// height: the pixel height of "Qg" in the label's font when shown, else 0. The label
// takes that height.
int ApplyCaption(QLabel* label, bool shown, const QString& text);

// Places the caption label inside a frame of width `frameWidth`: left fw + 6, top fw + 3,
// width W - 2 fw - 6.
void PlaceCaptionLabel(QLabel* label, int elementWidth, int frameWidth);
// Places a chart's caption at the top and its plot in the rest of the element inside the
// frame; a caption of height 0 leaves the whole inside to the plot.
void PlaceCaptionAndPlot(QLabel* caption, int captionHeight, QWidget* plot, QSize elementSize,
                         int frameWidth);

}  // namespace melvort
