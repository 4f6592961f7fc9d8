/*
 * Shows which channels the compiled elements read and write, as two titled lists of rows, and
 * marks the elements behind a clicked row. ShowList rebuilds everything each time: it deletes the
 * old rows, compiles all elements, collects their channels without duplicates in ascending order
 * and lays out new rows. A click travels from the row's mouse release through its signal to
 * RowClicked, which moves the selection and looks up the channel's readers or writers in the
 * terminal. selected_ points into the current rows, so it must be reset whenever they are deleted.
 */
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
// Layout places the rows with plain numbers (25, 26, 28) that assume this height; change them
// together.
constexpr int kTitleHeight = 25;
constexpr unsigned kPanelColor = 0xF0F0F0;

void Fill(QWidget* w, unsigned rgb) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(rgb));
    w->setPalette(palette);
    // A plain widget paints its palette's window colour only with this switched on.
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
    : QWidget(parent), channel_(channel), kind_(kind) {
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
    selected_ = selected;
    // Deselecting gives the bar colour even if the mouse is over the row; the hover colour returns
    // with the next enter event.
    Paint(selected ? kSelectedColor : kBarColor);
}

void TChannelSet::enterEvent(QEnterEvent*) {
    if (!selected_) {
        Paint(kHoverColor);
    }
}

void TChannelSet::leaveEvent(QEvent*) {
    if (!selected_) {
        Paint(kBarColor);
    }
}

void TChannelSet::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts on release and only inside the row, so dragging off the row before letting go
    // cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked(this);
    }
}

TChannelTable::TChannelTable(TTerminal& terminal, TCompilePass& compilePass, Workspace& workspace,
                             QWidget* parent)
    : TRetranslating<QScrollArea>(parent),
      terminal_(terminal),
      compilePass_(compilePass),
      workspace_(workspace) {
    setObjectName(QStringLiteral("channelList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget;
    Fill(content_, kPanelColor);
    Fill(viewport(), kPanelColor);
    inputTitle_ = new TChTitel(QString(), content_);
    outputTitle_ = new TChTitel(QString(), content_);
    // The scroll area takes ownership of content_, which was created without a parent; the titles
    // and rows go with it.
    setWidget(content_);
    RetranslateUi();
    hide();
}

void TChannelTable::RetranslateUi() {
    inputTitle_->Label->setText(tr("Verwendete Eingangskanäle"));
    inputTitle_->Label->adjustSize();
    outputTitle_->Label->setText(tr("Verwendete Ausgangskanäle"));
    outputTitle_->Label->adjustSize();
}

void TChannelTable::Clear() {
    // Cleared before the rows go, as it points to one of them. The rows are deleted at once, so
    // this must not run from within a row's own clicked signal.
    selected_ = nullptr;
    for (TChannelSet* row : inputs_) {
        delete row;
    }
    for (TChannelSet* row : outputs_) {
        delete row;
    }
    inputs_.clear();
    outputs_.clear();
}

void TChannelTable::Collect(std::vector<int>& inputs, std::vector<int>& outputs) const {
    workspace_.ForEachElement([&](TKXElementCore& element) {
        // An element that did not compile contributes nothing, not even its output channel.
        if (!element.CompiledOk) {
            return;
        }
        for (int32_t channel : element.Channels) {
            AddOnce(inputs, channel);
        }
        // Channel 0 as output stands for none, whereas the input list takes channels as they come.
        if (element.OutChannel != 0) {
            AddOnce(outputs, element.OutChannel);
        }
    });
    std::sort(inputs.begin(), inputs.end());
    std::sort(outputs.begin(), outputs.end());
}

void TChannelTable::Layout(const std::vector<int>& inputs, const std::vector<int>& outputs) {
    inputTitle_->move(0, 0);
    int top = 26;
    for (int channel : inputs) {
        auto* row = new TChannelSet(channel, TChannelSet::kInput, content_);
        row->move(0, top);
        top += TChannelSet::kHeight + 1;
        inputs_.push_back(row);
    }
    // Each row ends one pixel above the next; the output title keeps 2 pixels.
    const int inputsEnd = inputs_.empty() ? 25 : top - 1;
    outputTitle_->move(0, inputsEnd + 2);
    top = inputsEnd + 28;
    for (int channel : outputs) {
        auto* row = new TChannelSet(channel, TChannelSet::kOutput, content_);
        row->move(0, top);
        top += TChannelSet::kHeight + 1;
        outputs_.push_back(row);
    }
    for (TChannelSet* row : inputs_) {
        connect(row, &TChannelSet::clicked, this, &TChannelTable::RowClicked);
        // Children added to a parent that is already visible stay hidden until shown explicitly.
        row->show();
    }
    for (TChannelSet* row : outputs_) {
        connect(row, &TChannelSet::clicked, this, &TChannelTable::RowClicked);
        row->show();
    }
    content_->resize(TChannelSet::kWidth, top);
}

void TChannelTable::ShowList() {
    Clear();
    // Must come before Collect, which reads the channels and the success flag that compiling
    // leaves in the elements.
    compilePass_.CompileAll();
    std::vector<int> inputs;
    std::vector<int> outputs;
    Collect(inputs, outputs);
    Layout(inputs, outputs);
    workspace_.Panel.HidePanel();
    show();
    raise();
}

void TChannelTable::HideList() {
    hide();
    if (selected_ != nullptr) {
        selected_->SetSelected(false);
    }
    // The rows themselves stay until the next ShowList replaces them.
    selected_ = nullptr;
}

void TChannelTable::RowClicked(TChannelSet* row) {
    if (selected_ != nullptr) {
        selected_->SetSelected(false);
    }
    selected_ = row;
    row->SetSelected(true);
    const TKanal& kanal = terminal_.Kanal[static_cast<size_t>(row->Channel())];
    // A channel that is both read and written has a row in each list, so the row's kind decides
    // whose elements are marked.
    const auto& users = row->Kind() == TChannelSet::kInput ? kanal.Readers : kanal.Writers;
    UnmarkAll();
    for (TKXElementCore* user : users) {
        auto* element = dynamic_cast<TKXElement*>(user);
        if (element == nullptr) {
            continue;
        }
        // A part of a compound element is marked through its main element. Several parts may use
        // the same channel, so one main element can come up more than once.
        if (element->IsSubElement && element->MainElement() != nullptr) {
            element = element->MainElement();
        }
        if (element->EditComp() != nullptr) {
            MarkElement(element->EditComp());
        }
    }
}

}  // namespace melvort
