#include "ManualCommands.h"

#include <QLineEdit>
#include <string>

#include "app/PageBand.h"
#include "core/CompilePass.h"
#include "core/Framing.h"
#include "core/Terminal.h"
#include "instruments/Anim.h"

namespace melvort {
namespace {

constexpr int kSent = 1;
constexpr int kNotSent = 2;
constexpr int kRefused = 3;

// The routing channel of typed commands: a broadcast channel that no port filter blocks.
constexpr int kManualSendChannel = 1;

}  // namespace

TManualCommands::TManualCommands(TTerminal& terminal, TCompilePass& compilePass, TPageBand& band)
    : terminal_(terminal), compilePass_(compilePass), band_(band) {}

void TManualCommands::Receive() {
    std::string command = band_.receiveField->text().toStdString();
    if (command.size() > kMaxCommandLength) {
        command.resize(kMaxCommandLength);
    }
    bool forwarded = false;
    {
        TDecodeLockGuard lock(terminal_.DecodeLock());
        terminal_.Decode(command, nullptr, forwarded);
    }
    TAnim::Start(band_.receiveBar, forwarded ? kSent : kRefused);
    // The command may have switched the sheet: the displays of the others are shown too.
    compilePass_.RefreshEverything();
}

void TManualCommands::Send() {
    bool sent = false;
    // Without a connection `sent` stays false and the bar gets kNotSent.
    if (terminal_.Connected.load()) {
        terminal_.Send(kManualSendChannel, band_.sendField->text().toStdString(), sent);
    }
    TAnim::Start(band_.sendBar, sent ? kSent : kNotSent);
}

}  // namespace melvort
