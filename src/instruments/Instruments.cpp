#include "Instruments.h"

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

namespace melvort {

// Order of the classes, which is the order of the add buttons: analog gauge, numeric display,
// time chart, multi time chart, remote label, string send, button, switch, LED, file recorder,
// picture, in/out channel, bar graph; each with the caption of its add button.
void RegisterElementClasses(TElementClasses& classes) {
    RegisterInstrument<TKXAnalogDisp>(classes, QStringLiteral("Analoganzeige"));
    RegisterInstrument<TKXNumericDisp>(classes, QStringLiteral("Digitalanzeige"));
    RegisterInstrument<TKXTimeChart>(classes, QStringLiteral("Zeitdiagramm"));
    RegisterInstrument<TKXMultiTimeChart>(classes, QStringLiteral("Mehrfachzeitdiagramm"));
    RegisterInstrument<TKXRemoteLabel>(classes, QStringLiteral("Fernanzeige"));
    RegisterInstrument<TKXStringSend>(classes, QStringLiteral("Zeichenausgabe"));
    RegisterInstrument<TKXButton>(classes, QStringLiteral("Taster"));
    RegisterInstrument<TKXSwitch>(classes, QStringLiteral("Schalter"));
    RegisterInstrument<TKXled>(classes, QStringLiteral("LED"));
    RegisterInstrument<TKXFileRec>(classes, QStringLiteral("Dateirekorder"));
    RegisterInstrument<TKXPicture>(classes, QStringLiteral("Bildanzeige"));
    RegisterInstrument<TKXInOut>(classes, QStringLiteral("E/A-Kanal"));
    RegisterInstrument<TKXBargraph>(classes, QStringLiteral("Balken"));
}

}  // namespace melvort
