#pragma once

#include <QString>

#include "ports/PortFailure.h"

namespace melvort {

// The words the user reads for a port's failure in the port box, the connection status and
// the console: the place first, then the reason ("TCP 192.168.1.50:23: Verbindung
// abgelehnt", "UDP 0.0.0.0:15006 bereits belegt"). Empty when the port has not failed.
QString PortFailureText(const TPortFailure& failure);

// The reason alone, as it follows a place of the kind `place` ("Verbindung abgelehnt").
QString PortReasonText(const TFailureReason& reason, TPortPlace place);

}  // namespace melvort
