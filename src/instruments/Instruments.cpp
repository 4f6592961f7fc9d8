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
// picture, in/out channel, bar graph. Each instrument registers itself at its place in this
// list.
void RegisterElementClasses(TElementClasses& classes) {
    TKXAnalogDisp::Register(classes);
    TKXNumericDisp::Register(classes);
    TKXTimeChart::Register(classes);
    TKXMultiTimeChart::Register(classes);
    TKXRemoteLabel::Register(classes);
    TKXStringSend::Register(classes);
    TKXButton::Register(classes);
    TKXSwitch::Register(classes);
    TKXled::Register(classes);
    TKXFileRec::Register(classes);
    TKXPicture::Register(classes);
    TKXInOut::Register(classes);
    TKXBargraph::Register(classes);
}

}  // namespace melvort
