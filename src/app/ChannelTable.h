#pragma once

#include <QScrollArea>
#include <QWidget>
#include <vector>

#include "properties/Retranslating.h"

class QLabel;

namespace melvort {

class TCompilePass;
class TTerminal;
class Workspace;

// A title bar of the channel list.
class TChTitel : public QWidget {
    Q_OBJECT
  public:
    TChTitel(const QString& text, QWidget* parent);
    QLabel* Label = nullptr;
};

// One row of the channel list: "#" and the channel number. Hovering and selecting colour it;
// a click reports it.
class TChannelSet : public QWidget {
    Q_OBJECT
  public:
    enum TKind { kInput = 1, kOutput = 2 };
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 25;

    TChannelSet(int channel, TKind kind, QWidget* parent);

    int Channel() const { return channel_; }
    TKind Kind() const { return kind_; }
    bool Selected() const { return selected_; }
    void SetSelected(bool selected);
    QLabel* Label = nullptr;

  signals:
    void clicked(TChannelSet* row);

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Paint(unsigned rgb);

    int channel_;
    TKind kind_;
    bool selected_ = false;
};

// The channel list ("Kanalliste"): the channels that element inputs read and those that
// output elements send on, each once and ascending. A click on a row marks, in edit mode,
// the elements using that channel. Rebuilt on every Show; hidden on any page switch.
class TChannelTable : public TRetranslating<QScrollArea> {
    Q_OBJECT
  public:
    TChannelTable(TTerminal& terminal, TCompilePass& compilePass, Workspace& workspace,
                  QWidget* parent);

    // Compiles all inputs, rebuilds both lists and shows the panel.
    void ShowList();
    // Hides the panel and forgets the selected row.
    void HideList();
    void RowClicked(TChannelSet* row);

    const std::vector<TChannelSet*>& Inputs() const { return inputs_; }
    const std::vector<TChannelSet*>& Outputs() const { return outputs_; }
    TChTitel* InputTitle() const { return inputTitle_; }
    TChTitel* OutputTitle() const { return outputTitle_; }
    TChannelSet* SelectedRow() const { return selected_; }

  protected:
    void RetranslateUi() override;

  private:
    void Clear();
    void Collect(std::vector<int>& inputs, std::vector<int>& outputs) const;
    void Layout(const std::vector<int>& inputs, const std::vector<int>& outputs);

    TTerminal& terminal_;
    TCompilePass& compilePass_;
    Workspace& workspace_;
    QWidget* content_ = nullptr;
    TChTitel* inputTitle_ = nullptr;
    TChTitel* outputTitle_ = nullptr;
    std::vector<TChannelSet*> inputs_;
    std::vector<TChannelSet*> outputs_;
    TChannelSet* selected_ = nullptr;
};

}  // namespace melvort
