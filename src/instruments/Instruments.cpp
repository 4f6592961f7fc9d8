#include "Instruments.h"

#include <QCoreApplication>

#include "elements/ElementClass.h"
#include "instruments/AnalogDisp.h"
#include "instruments/Bargraph.h"
#include "instruments/Button.h"
#include "instruments/FileRec.h"
#include "instruments/InOut.h"
#include "instruments/Led.h"
#include "instruments/MultiTimeChart.h"
#include "instruments/NumericDisp.h"
#include "instruments/Picture.h"
#include "instruments/RemoteLabel.h"
#include "instruments/StringSend.h"
#include "instruments/Switch.h"
#include "instruments/TimeChart.h"
#include "instruments/XYChart.h"

namespace melvort {

// Order of the classes, which is the order of the add buttons: analog gauge, numeric display,
// time chart, multi time chart, XY chart, remote label, string send, button, switch, LED, file
// recorder, picture, in/out channel, bar graph; each with the caption of its add button, a German
// source text that the band translates where it shows it.
void RegisterElementClasses(TElementClasses& classes) {
    RegisterInstrument<TKXAnalogDisp>(classes,
                                      QT_TRANSLATE_NOOP("melvort::TElementClass", "Analoganzeige"));
    RegisterInstrument<TKXNumericDisp>(
        classes, QT_TRANSLATE_NOOP("melvort::TElementClass", "Digitalanzeige"));
    RegisterInstrument<TKXTimeChart>(classes,
                                     QT_TRANSLATE_NOOP("melvort::TElementClass", "Zeitdiagramm"));
    RegisterInstrument<TKXMultiTimeChart>(
        classes, QT_TRANSLATE_NOOP("melvort::TElementClass", "Mehrfachzeitdiagramm"));
    RegisterInstrument<TKXXYChart>(classes,
                                   QT_TRANSLATE_NOOP("melvort::TElementClass", "XY-Diagramm"));
    RegisterInstrument<TKXRemoteLabel>(classes,
                                       QT_TRANSLATE_NOOP("melvort::TElementClass", "Fernanzeige"));
    RegisterInstrument<TKXStringSend>(
        classes, QT_TRANSLATE_NOOP("melvort::TElementClass", "Zeichenausgabe"));
    RegisterInstrument<TKXButton>(classes, QT_TRANSLATE_NOOP("melvort::TElementClass", "Taster"));
    RegisterInstrument<TKXSwitch>(classes, QT_TRANSLATE_NOOP("melvort::TElementClass", "Schalter"));
    RegisterInstrument<TKXled>(classes, QT_TRANSLATE_NOOP("melvort::TElementClass", "LED"));
    RegisterInstrument<TKXFileRec>(classes,
                                   QT_TRANSLATE_NOOP("melvort::TElementClass", "Dateirekorder"));
    RegisterInstrument<TKXPicture>(classes,
                                   QT_TRANSLATE_NOOP("melvort::TElementClass", "Bildanzeige"));
    RegisterInstrument<TKXInOut>(classes, QT_TRANSLATE_NOOP("melvort::TElementClass", "E/A-Kanal"));
    RegisterInstrument<TKXBargraph>(classes, QT_TRANSLATE_NOOP("melvort::TElementClass", "Balken"));
}

}  // namespace melvort
