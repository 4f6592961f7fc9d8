#include "ChannelTable.h"

#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "core/CompilePass.h"
#include "core/Terminal.h"
#include "elements/EditMode.h"
#include "elements/Element.h"
#include "elements/Workspace.h"
#include "properties/PropertyEditor.h"

namespace melvort {
namespace {

constexpr unsigned kBarColor = 0xE0E0E0;
constexpr unsigned kHoverColor = 0xE7EFFE;     // $FEEFE7 with red in the low byte
constexpr unsigned kSelectedColor = 0xAAC7FB;  // $FBC7AA
constexpr int kTitleHeight = 25;
constexpr unsigned kPanelColor = 0xF0F0F0;

void Fill(QWidget* w, unsigned rgb) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(rgb));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

void AddOnce(std::vector<int>& list, int channel) {
    if (std::find(list.begin(), list.end(), channel) == list.end()) {
        list.push_back(channel);
    }
}

}  // namespace

TChTitel::TChTitel(const QString& text, QWidget* parent) : QWidget(parent) {
    resize(TChannelSet::kWidth, kTitleHeight);
    Fill(this, kBarColor);
    Label = new QLabel(text, this);
    QFont bold = Label->font();
    bold.setBold(true);
    Label->setFont(bold);
    Label->move(10, 2);
    Label->adjustSize();
}

TChannelSet::TChannelSet(int channel, TKind kind, QWidget* parent)
    : QWidget(parent), FChannel(channel), FKind(kind) {
    resize(kWidth, kHeight);
    Paint(kBarColor);
    Label = new QLabel(QStringLiteral("#%1").arg(channel), this);
    Label->move(10, 4);
    Label->adjustSize();
    // Hover and clicks on the label count as on the row.
    Label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
}

void TChannelSet::Paint(unsigned rgb) {
    Fill(this, rgb);
}

void TChannelSet::SetSelected(bool selected) {
    FSelected = selected;
    Paint(selected ? kSelectedColor : kBarColor);
}

void TChannelSet::enterEvent(QEnterEvent*) {
    if (!FSelected) {
        Paint(kHoverColor);
    }
}

void TChannelSet::leaveEvent(QEvent*) {
    if (!FSelected) {
        Paint(kBarColor);
    }
}

void TChannelSet::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked(this);
    }
}

TChannelTable::TChannelTable(TTerminal& terminal, TCompilePass& compilePass, Workspace& workspace,
                             QWidget* parent)
    : TRetranslating<QScrollArea>(parent),
      FTerminal(terminal),
      FCompilePass(compilePass),
      FWorkspace(workspace) {
    setObjectName(QStringLiteral("channelList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FContent = new QWidget;
    Fill(FContent, kPanelColor);
    Fill(viewport(), kPanelColor);
    FInputTitle = new TChTitel(QString(), FContent);
    FOutputTitle = new TChTitel(QString(), FContent);
    setWidget(FContent);
    RetranslateUi();
    hide();
}

void TChannelTable::RetranslateUi() {
    FInputTitle->Label->setText(tr("Verwendete Eingangskanäle"));
    FInputTitle->Label->adjustSize();
    FOutputTitle->Label->setText(tr("Verwendete Ausgangskanäle"));
    FOutputTitle->Label->adjustSize();
}

void TChannelTable::Clear() {
    FSelected = nullptr;
    for (TChannelSet* row : FInputs) {
        delete row;
    }
    for (TChannelSet* row : FOutputs) {
        delete row;
    }
    FInputs.clear();
    FOutputs.clear();
}

void TChannelTable::Collect(std::vector<int>& inputs, std::vector<int>& outputs) const {
    FWorkspace.ForEachElement([&](TKXElementCore& element) {
        if (!element.CompiledOk) {
            return;
        }
        for (int32_t channel : element.Channels) {
            AddOnce(inputs, channel);
        }
        if (element.OutChannel != 0) {
            AddOnce(outputs, element.OutChannel);
        }
    });
    std::sort(inputs.begin(), inputs.end());
    std::sort(outputs.begin(), outputs.end());
}

void TChannelTable::Layout(const std::vector<int>& inputs, const std::vector<int>& outputs) {
    FInputTitle->move(0, 0);
    int top = 26;
    for (int channel : inputs) {
        auto* row = new TChannelSet(channel, TChannelSet::kInput, FContent);
        row->move(0, top);
        top += TChannelSet::kHeight + 1;
        FInputs.push_back(row);
    }
    // Each row ends one pixel above the next; the output title keeps 2 pixels.
    const int inputsEnd = FInputs.empty() ? 25 : top - 1;
    FOutputTitle->move(0, inputsEnd + 2);
    top = inputsEnd + 28;
    for (int channel : outputs) {
        auto* row = new TChannelSet(channel, TChannelSet::kOutput, FContent);
        row->move(0, top);
        top += TChannelSet::kHeight + 1;
        FOutputs.push_back(row);
    }
    for (TChannelSet* row : FInputs) {
        connect(row, &TChannelSet::clicked, this, &TChannelTable::RowClicked);
        row->show();
    }
    for (TChannelSet* row : FOutputs) {
        connect(row, &TChannelSet::clicked, this, &TChannelTable::RowClicked);
        row->show();
    }
    FContent->resize(TChannelSet::kWidth, top);
}

void TChannelTable::ShowList() {
    Clear();
    FCompilePass.CompileAll();
    std::vector<int> inputs;
    std::vector<int> outputs;
    Collect(inputs, outputs);
    Layout(inputs, outputs);
    TPropertyEditor::HidePanel();
    show();
    raise();
}

void TChannelTable::HideList() {
    hide();
    if (FSelected != nullptr) {
        FSelected->SetSelected(false);
    }
    FSelected = nullptr;
}

void TChannelTable::RowClicked(TChannelSet* row) {
    if (FSelected != nullptr) {
        FSelected->SetSelected(false);
    }
    FSelected = row;
    row->SetSelected(true);
    const TKanal& kanal = FTerminal.Kanal[static_cast<size_t>(row->Channel())];
    const auto& users = row->Kind() == TChannelSet::kInput ? kanal.Readers : kanal.Writers;
    UnmarkAll();
    for (TKXElementCore* user : users) {
        auto* element = dynamic_cast<TKXElement*>(user);
        if (element == nullptr) {
            continue;
        }
        if (element->IsSubElement && element->MainElement() != nullptr) {
            element = element->MainElement();
        }
        if (element->EditComp() != nullptr) {
            MarkElement(element->EditComp());
        }
    }
}

}  // namespace melvort
