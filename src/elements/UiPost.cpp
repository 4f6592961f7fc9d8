/*
 * Posts a callable to the receiver's event queue, with handoff marks set before posting and again
 * just before the call runs.
 */
#include "UiPost.h"

#include "core/ThreadHandoff.h"

namespace melvort {

void PostToUserInterface(QObject* receiver, std::function<void()> call) {
    handoff::Released();
    handoff::QueueWorkBegins();
    QMetaObject::invokeMethod(
        receiver,
        [call = std::move(call)] {
            handoff::Acquired();
            call();
        },
        Qt::QueuedConnection);
    handoff::QueueWorkEnds();
}

}  // namespace melvort
