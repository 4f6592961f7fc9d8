#pragma once

namespace melvort {

class TCompilePass;
class TPageBand;
class TTerminal;

// The run page's manual fields: a typed command decoded as if the device had sent it, and a
// typed command sent to the device as it stands. Each shows its outcome on the bar above it.
class TManualCommands {
  public:
    TManualCommands(TTerminal& terminal, TCompilePass& compilePass, TPageBand& band);

    // Decodes the receive field's text (cut to 255 characters) without a port filter, then
    // refreshes the displays at once. Green bar when it reached an element, red otherwise.
    void Receive();
    // Sends the send field's text on the broadcast channel 1. Green when sent, yellow when
    // not connected or no port took it.
    void Send();

  private:
    TTerminal& terminal_;
    TCompilePass& compilePass_;
    TPageBand& band_;
};

}  // namespace melvort
