#pragma once

#include <QObject>
#include <functional>

namespace melvort {

// Runs `call` later in the thread of `receiver` (the user-interface thread for widgets),
// through Qt's posted-event queue. Receive threads hand their work to the widgets this way;
// nothing is run if the receiver is gone by then.
void PostToUserInterface(QObject* receiver, std::function<void()> call);

}  // namespace melvort
