#pragma once

#include <string>
#include <string_view>

#include "elements/Element.h"

class QLabel;

namespace melvort {

class TElementClasses;
class TPropertyList;
class TTerminal;

// The in/out channel ("E/A-Kanal"): every new result of its input expression is sent at once
// as a command to its output channel. The output is a sub-element whose Source names the
// channel. The sending happens in the thread that decoded the triggering command, under the
// decode lock, so a value is forwarded without waiting for the refresh tick. (Through a UDP
// port, the commands caused by one received batch leave together at the end of its decode.)
class TKXInOut : public TKXElement {
    Q_OBJECT
  public:
    static constexpr const char* SectionName = "KXINOUT";

    // Registered by RegisterInstrument, which reads the private property declarations.
    template <class T>
    friend void RegisterInstrument(TElementClasses& classes, QString addCaption);

    // A new in/out on the current sheet at 0, 0, 120 x 60, grey, named "E/A-Kanal".
    TKXInOut();

    void SetValue(double value) override;
    void SetString(std::string_view text) override;
    void ResetValue() override {}
    void UpdateCaption() override;
    void SourceChanged() override;
    void PanelResize() override;
    // Marks an output that is also read by the input: a loop with a device that returns
    // what it receives.
    QString TipNote() const override;
    void ShowCompileState() override;
    void HideCompileState() override;
    TKXElement* Clone() override;

    const std::string& GetOutSource() const;
    void SetOutSource(const std::string& source);
    // Why the output does not compile; empty when it does.
    const std::string& GetOutError() const;
    bool GetShowDenom() const { return FShowDenom; }
    void SetShowDenom(bool show);
    bool GetHideInRun() const { return HideInRun; }
    void SetHideInRun(bool hide) { HideInRun = hide; }

    TKXElement* Output() const { return output_; }
    QLabel* NameLabel() const { return nameLabel_; }
    QLabel* InputLabel() const { return inputLabel_; }
    QLabel* OutputLabel() const { return outputLabel_; }
    QLabel* Arrow() const { return arrow_; }

  private:
    static void DeclareProperties(TPropertyList& list);

    // Sends when connected and both input and output compiled.
    bool CanForward() const;
    void Forward(char type, std::string_view payload);

    TTerminal* terminal_ = nullptr;
    TKXElement* output_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* inputLabel_ = nullptr;
    QLabel* outputLabel_ = nullptr;
    QLabel* arrow_ = nullptr;
    bool FShowDenom = false;
};

}  // namespace melvort
