#include "PageBand.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QToolButton>
#include <QVariant>
#include <QWheelEvent>
#include <algorithm>

#include "app/Connection.h"

namespace melvort {
namespace {

constexpr int kCaptionTop = 72;
constexpr int kGroupGap = 6;

// Room between a button's caption and each of its edges.
constexpr int kCaptionPadding = 8;

// A ribbon group: controls above, a small grey caption at the bottom, a line at the right.
class Group : public QWidget {
  public:
    Group(QWidget* page, const QString& caption, int& x, int width) : QWidget(page) {
        label_ = new QLabel(caption, this);
        label_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        QFont f = label_->font();
        f.setPointSize(8);
        label_->setFont(f);
        // At least as wide as its caption.
        width = std::max(width, label_->fontMetrics().horizontalAdvance(caption) + 2 * kGroupGap);
        setGeometry(x, 0, width, TPageBand::kHeight);
        label_->setGeometry(0, kCaptionTop, width, 16);
        QPalette pal = label_->palette();
        pal.setColor(QPalette::WindowText, QColor(0x55, 0x55, 0x55));
        label_->setPalette(pal);
        line_ = new QFrame(page);
        line_->setFrameShape(QFrame::VLine);
        line_->setFrameShadow(QFrame::Sunken);
        line_->setGeometry(x + width + kGroupGap / 2 - 1, 6, 2, TPageBand::kHeight - 12);
        x += width + kGroupGap;
        setProperty("line", QVariant::fromValue<QObject*>(line_));
    }

    // Moves the group right by `shift`, then widens it to hold its controls with the margin
    // they have on the left; `shift` grows by the widening.
    void Fit(int& shift) {
        move(x() + shift, y());
        line_->move(line_->x() + shift, line_->y());
        int left = width();
        int right = 0;
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child != label_) {
                left = std::min(left, child->x());
                right = std::max(right, child->geometry().right() + 1);
            }
        }
        const int grow = right + std::max(left, 0) - width();
        if (grow > 0) {
            resize(width() + grow, height());
            label_->resize(width(), label_->height());
            line_->move(line_->x() + grow, line_->y());
            shift += grow;
        }
    }

  private:
    QLabel* label_;
    QFrame* line_;
};

// The groups of a page hold their controls; later groups move along.
void FitGroups(QWidget* page) {
    int shift = 0;
    for (QObject* child : page->children()) {
        if (auto* group = dynamic_cast<Group*>(child)) {
            group->Fit(shift);
        }
    }
}

// The width a button needs for its caption in the font in use.
int CaptionWidth(const QPushButton* b) {
    return b->fontMetrics().horizontalAdvance(b->text()) + 2 * kCaptionPadding;
}

// At least `w` wide, wider where the caption needs it.
QPushButton* Button(QWidget* parent, const QString& caption, int x, int y, int w, int h = 26) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(x, y, std::max(w, CaptionWidth(b)), h);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A small button that shows only a picture; its tooltip names it.
QPushButton* IconButton(QWidget* parent, const QString& picture, const QString& name, int x,
                        int y) {
    auto* b = new QPushButton(parent);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(name);
    b->setAccessibleName(name);
    b->setGeometry(x, y, 42, 28);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
    return b;
}

QWidget* NewPage() {
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    return page;
}

void AddHelp(QWidget* page, int& x, const QStringList& lines) {
    // A size smaller than the controls' and as wide as the longest line, so the page leaves
    // room for more groups.
    QFont font = page->font();
    font.setPointSize(8);
    const QFontMetrics metrics(font);
    int textWidth = 0;
    for (const QString& line : lines) {
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line.trimmed()));
    }
    const int memoWidth = textWidth + 16;  // the text edit's document margins
    Group* group = new Group(page, QStringLiteral("Hilfe"), x, memoWidth + 8);
    auto* memo = new QPlainTextEdit(group);
    memo->setFont(font);
    memo->setGeometry(4, 4, memoWidth, 66);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setReadOnly(true);
    memo->setEnabled(false);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setPlainText(lines.join(u'\n'));
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x30, 0x30, 0x30));
    memo->setPalette(pal);
    memo->setObjectName(QStringLiteral("help"));
}

TPageBand::ConnectButtons AddConnectGroup(QWidget* page, int& x) {
    Group* group = new Group(page, QStringLiteral("Schnittstelle"), x, 100);
    TPageBand::ConnectButtons buttons;
    buttons.connect = Button(group, QStringLiteral("Verbinden"), 6, 8, 88, 28);
    buttons.disconnect = Button(group, QStringLiteral("Trennen"), 6, 40, 88, 28);
    return buttons;
}

// A check box inside a coloured frame that tells whether the page's view is active.
QCheckBox* AddActiveBox(QWidget* group, const QString& caption, QFrame*& frame) {
    frame = new QFrame(group);
    frame->setGeometry(6, 8, 128, 28);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* box = new QCheckBox(caption, frame);
    box->setGeometry(8, 4, 116, 20);
    box->setFocusPolicy(Qt::NoFocus);
    TPageBand::SetStatusFrameColor(frame, false, false);
    return box;
}

// A thin bar above a field on which the send indicator runs.
QWidget* IndicatorBar(QWidget* parent, int x, int y, int w) {
    auto* bar = new QWidget(parent);
    bar->setGeometry(x, y, w, 6);
    return bar;
}

// A click on a slider's groove puts the handle there, as in a media player, instead of
// stepping a page towards the click.
class TClickToPlaceStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons) {
            return Qt::LeftButton;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

TPageBand::TPageBand(QWidget* parent) : QStackedWidget(parent) {
    for (QWidget* page : {BuildRunPage(), BuildEditPage(), BuildConsolePage(), BuildTerminalPage(),
                          BuildInterfacePage()}) {
        FitGroups(page);
        FitContent(page);
        addWidget(page);
    }
    auto arrow = [this](Qt::ArrowType type, int step) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAccessibleName(step < 0 ? QStringLiteral("Nach links")
                                      : QStringLiteral("Nach rechts"));
        connect(b, &QToolButton::clicked, this, [this, step] { ScrollBy(step); });
        b->hide();
        return b;
    };
    scrollLeft = arrow(Qt::LeftArrow, -kScrollStep);
    scrollRight = arrow(Qt::RightArrow, kScrollStep);
    connect(this, &QStackedWidget::currentChanged, this, [this] { UpdateScroll(); });
}

int TPageBand::ContentWidth(const QWidget* page) {
    return page->property("contentWidth").toInt();
}

int TPageBand::Offset() const {
    const QWidget* page = currentWidget();
    return page != nullptr ? page->property("scrollOffset").toInt() : 0;
}

// The width the page's groups take at no scrolling, with the margin of the first group on
// the right as well.
void TPageBand::FitContent(QWidget* page) {
    const int offset = page->property("scrollOffset").toInt();
    int right = 0;
    for (QObject* child : page->children()) {
        // A group hidden for now (the replay's transport) takes no room.
        if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isHidden()) {
            right = std::max(right, w->geometry().right() + 1 + offset);
        }
    }
    page->setProperty("contentWidth", right + 4);
}

void TPageBand::ScrollBy(int dx) {
    QWidget* page = currentWidget();
    if (page == nullptr) {
        return;
    }
    const int most = std::max(0, ContentWidth(page) - width());
    const int before = page->property("scrollOffset").toInt();
    const int after = std::clamp(before + dx, 0, most);
    if (after != before) {
        for (QObject* child : page->children()) {
            if (auto* w = qobject_cast<QWidget*>(child)) {
                w->move(w->x() - (after - before), w->y());
            }
        }
        page->setProperty("scrollOffset", after);
    }
    UpdateArrows();
}

void TPageBand::UpdateScroll() {
    ScrollBy(0);  // keeps the offset within what a wider band still needs
}

void TPageBand::UpdateArrows() {
    const QWidget* page = currentWidget();
    const int offset = Offset();
    const bool wide = page != nullptr && ContentWidth(page) > width();
    const int side = kArrowWidth;
    scrollLeft->setGeometry(0, 0, side, kHeight);
    scrollRight->setGeometry(width() - side, 0, side, kHeight);
    scrollLeft->setVisible(wide && offset > 0);
    scrollRight->setVisible(wide && offset < ContentWidth(page) - width());
    scrollLeft->raise();
    scrollRight->raise();
}

void TPageBand::resizeEvent(QResizeEvent* event) {
    QStackedWidget::resizeEvent(event);
    UpdateScroll();
}

void TPageBand::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const int steps = (delta.y() != 0 ? -delta.y() : -delta.x()) / 120;
    if (steps != 0) {
        ScrollBy(steps * kScrollStep);
    }
    event->accept();
}

void TPageBand::SetStatusFrameColor(QFrame* frame, bool active, bool connected) {
    QColor c = !active ? QColor(0x82, 0x82, 0x82)
                       : (connected ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0xFF, 0x00));
    // Only the frame itself is coloured, not the check box inside it.
    frame->setObjectName(QStringLiteral("statusFrame"));
    frame->setStyleSheet(
        QStringLiteral("QFrame#statusFrame { border: 2px solid %1; }").arg(c.name()));
    frame->setProperty("statusColor", c.name());
}

QWidget* TPageBand::BuildRunPage() {
    QWidget* page = NewPage();
    int x = 4;
    runConnect = AddConnectGroup(page, x);

    Group* values = new Group(page, QStringLiteral("Instrumente"), x, 100);
    resetValues = Button(values, QStringLiteral("Werte löschen"), 6, 8, 88, 28);
    recordToggle = Button(values, QStringLiteral("Mitschnitt"), 6, 40, 88, 28);
    recordToggle->setCheckable(true);
    recordToggle->setObjectName(QStringLiteral("recordToggle"));

    Group* manual = new Group(page, QStringLiteral("Manuelle Befehle"), x, 420);
    auto addField = [manual](const QString& caption, const QString& text, int left,
                             QLineEdit*& field, QPushButton*& button, QWidget*& bar,
                             const char* name) {
        auto* label = new QLabel(caption, manual);
        label->setGeometry(left, 6, 60, 16);
        bar = IndicatorBar(manual, left, 22, 196);
        field = new QLineEdit(text, manual);
        field->setGeometry(left, 30, 160, 26);
        field->setObjectName(QString::fromLatin1(name));
        button = new QPushButton(manual);
        button->setGeometry(left + 164, 28, 30, 30);
        button->setFocusPolicy(Qt::NoFocus);
    };
    addField(QStringLiteral("Eingang"), QStringLiteral("#1F10;"), 6, receiveField, receiveButton,
             receiveBar, "receiveField");
    addField(QStringLiteral("Ausgang"), QStringLiteral("#25STest;"), 214, sendField, sendButton,
             sendBar, "sendField");

    Group* view = new Group(page, QStringLiteral("Anzeige"), x, 130);
    compileState = new QCheckBox(QStringLiteral("Kompilierstatus"), view);
    compileState->setGeometry(8, 12, 120, 22);
    compileState->setChecked(true);
    compileState->setFocusPolicy(Qt::NoFocus);
    auto* refreshLabel = new QLabel(QStringLiteral("Aktualisierung"), view);
    refreshLabel->adjustSize();
    refreshLabel->move(8, 44);
    refreshInterval = new QComboBox(view);
    for (int ms : TConnection::kRefreshChoices) {
        refreshInterval->addItem(QStringLiteral("%1 ms").arg(ms), ms);
    }
    refreshInterval->adjustSize();
    refreshInterval->move(refreshLabel->x() + refreshLabel->width() + 6, 40);
    refreshInterval->setFocusPolicy(Qt::NoFocus);
    refreshLabel->move(
        refreshLabel->x(),
        refreshInterval->y() + (refreshInterval->height() - refreshLabel->height()) / 2);

    BuildTransport(new Group(page, QStringLiteral("Wiedergabe"), x, 420));
    return page;
}

void TPageBand::BuildTransport(QWidget* group) {
    replayGroup = group;
    replayPlay = Button(group, QStringLiteral("Pause"), 6, 8, 76, 28);
    replayPlay->setCheckable(true);  // checked: paused
    replayPlay->setObjectName(QStringLiteral("replayPlay"));
    replaySpeed = new QComboBox(group);
    const std::pair<const char*, double> speeds[] = {{"0,1×", 0.1},
                                                     {"0,5×", 0.5},
                                                     {"1×", 1},
                                                     {"2×", 2},
                                                     {"10×", 10},
                                                     {"100×", 100},
                                                     {"so schnell wie möglich", 0}};
    for (const auto& [caption, speed] : speeds) {
        replaySpeed->addItem(QString::fromUtf8(caption), speed);
    }
    replaySpeed->setCurrentIndex(2);
    replaySpeed->adjustSize();
    replaySpeed->move(88, 9);
    replaySpeed->setFocusPolicy(Qt::NoFocus);
    replayLoop = new QCheckBox(QStringLiteral("Schleife"), group);
    replayLoop->adjustSize();
    replayLoop->move(replaySpeed->x() + replaySpeed->width() + 8, 13);
    replayLoop->setFocusPolicy(Qt::NoFocus);
    replaySlider = new QSlider(Qt::Horizontal, group);
    replaySlider->setGeometry(6, 44, 300, 22);
    replaySlider->setTracking(false);  // jumps when let go, not at every pixel of a drag
    auto* placing = new TClickToPlaceStyle;
    placing->setParent(replaySlider);
    replaySlider->setStyle(placing);
    replaySlider->setFocusPolicy(Qt::NoFocus);
    replayTime = new QLabel(QStringLiteral("00:00.0 / 00:00"), group);
    replayTime->setObjectName(QStringLiteral("replayTime"));
    replayTime->setMinimumWidth(
        replayTime->fontMetrics().horizontalAdvance(QStringLiteral("000:00.0 / 000:00")) + 4);
    replayTime->adjustSize();
    replayTime->move(312, 47);
    ShowTransport(false);
}

void TPageBand::ShowTransport(bool shown) {
    replayGroup->setVisible(shown);
    if (auto* line = qobject_cast<QWidget*>(replayGroup->property("line").value<QObject*>())) {
        line->setVisible(shown);
    }
    QWidget* page = replayGroup->parentWidget();
    FitContent(page);
    if (scrollLeft == nullptr) {
        return;  // still building
    }
    UpdateScroll();
    // The transport lies at the page's end: it comes into view when a replay starts.
    if (shown && currentWidget() == page) {
        ScrollBy(replayGroup->geometry().right() + 1 + kArrowWidth - width());
    }
}

QWidget* TPageBand::BuildEditPage() {
    QWidget* page = NewPage();
    int x = 4;
    Group* edit = new Group(page, QStringLiteral("Bearbeiten"), x, 100);
    editRemove = Button(edit, QStringLiteral("Entfernen"), 6, 8, 88, 28);
    undoButton = IconButton(edit, QStringLiteral(":/icons/rueckgaengig.png"),
                            QStringLiteral("Rückgängig"), 6, 40);
    redoButton = IconButton(edit, QStringLiteral(":/icons/wiederholen.png"),
                            QStringLiteral("Wiederholen"), 52, 40);
    editAddGroup_ = new Group(page, QStringLiteral("Instrumente Hinzufügen"), x, 100);
    Group* tools = new Group(page, QStringLiteral("Hilfsmittel"), x, 100);
    channelList = Button(tools, QStringLiteral("Kanalliste"), 6, 8, 88, 28);
    background = Button(tools, QStringLiteral("Hintergrund"), 6, 40, 88, 28);
    return page;
}

void TPageBand::SetElementCaptions(const QStringList& captions) {
    for (QPushButton* b : addButtons) {
        delete b;
    }
    addButtons.clear();
    for (const QString& caption : captions) {
        addButtons.push_back(Button(editAddGroup_, caption, 0, 0, kAddButtonWidth, 28));
    }
    LayOutAddButtons();
    FitGroups(editAddGroup_->parentWidget());
    FitContent(editAddGroup_->parentWidget());
    UpdateScroll();
}

// Two rows, each button as wide as its caption needs (at least kAddButtonWidth). The first
// row takes as many buttons, in class order, as keeps the wider row narrowest; the narrower
// row's buttons then share out the difference, so both rows end at one edge.
void TPageBand::LayOutAddButtons() {
    constexpr int kLeft = 4;
    constexpr int kGap = 3;
    const int n = static_cast<int>(addButtons.size());
    auto rowWidth = [this](int from, int to) {
        int w = 0;
        for (int i = from; i < to; ++i) {
            w += addButtons[static_cast<size_t>(i)]->width() + (i > from ? kGap : 0);
        }
        return w;
    };
    int split = (n + 1) / 2;
    for (int k = 0; k <= n; ++k) {
        if (std::max(rowWidth(0, k), rowWidth(k, n)) <
            std::max(rowWidth(0, split), rowWidth(split, n))) {
            split = k;
        }
    }
    const int width = std::max(rowWidth(0, split), rowWidth(split, n));
    auto place = [&](int from, int to, int top) {
        const int count = to - from;
        if (count <= 0) {
            return;
        }
        const int spare = width - rowWidth(from, to);
        int x = kLeft;
        for (int i = from; i < to; ++i) {
            QPushButton* b = addButtons[static_cast<size_t>(i)];
            const int share = spare / count + ((i - from) < spare % count ? 1 : 0);
            b->setGeometry(x, top, b->width() + share, 28);
            b->show();
            x += b->width() + kGap;
        }
    };
    place(0, split, 6);
    place(split, n, 38);
}

void TPageBand::SetPortCaptions(const QStringList& captions) {
    for (QPushButton* b : portAddButtons) {
        delete b;
    }
    portAddButtons.clear();
    // Small buttons, as a ribbon stacks them: three to a column in the size of the group
    // captions, each column as wide as its widest caption needs, so that six kinds take two
    // columns and the page still shows every button at the default window size.
    constexpr int kRows = 3;
    constexpr int kTop = 5;
    constexpr int kHeight = 21;
    constexpr int kStep = kHeight + 1;
    constexpr int kMargin = 2;
    QFont small = portAddGroup_->font();
    small.setPointSize(8);
    int left = kMargin;
    for (int first = 0; first < captions.size(); first += kRows) {
        int width = 0;
        const int end = std::min<int>(first + kRows, static_cast<int>(captions.size()));
        for (int i = first; i < end; ++i) {
            auto* b = new QPushButton(captions[i], portAddGroup_);
            b->setFont(small);
            b->setFocusPolicy(Qt::NoFocus);
            width = std::max(width, b->fontMetrics().horizontalAdvance(b->text()) + 12);
            b->setGeometry(left, kTop + (i - first) * kStep, 0, kHeight);
            portAddButtons.push_back(b);
        }
        for (int i = first; i < end; ++i) {
            QPushButton* b = portAddButtons[static_cast<size_t>(i)];
            b->resize(width, kHeight);
            b->show();
        }
        left += width + kMargin;
    }
    FitGroups(portAddGroup_->parentWidget());
    FitContent(portAddGroup_->parentWidget());
    UpdateScroll();
}

// The console and terminal pages: connect buttons, the active check box in its status frame
// with "Anzeige Löschen", and the help text.
QWidget* TPageBand::BuildViewPage(const QString& activeCaption, ConnectButtons& connectButtons,
                                  QCheckBox*& active, QFrame*& status, QPushButton*& clear,
                                  const QStringList& help) {
    QWidget* page = NewPage();
    int x = 4;
    connectButtons = AddConnectGroup(page, x);
    Group* view = new Group(page, QStringLiteral("Anzeige"), x, 140);
    active = AddActiveBox(view, activeCaption, status);
    clear = Button(view, QStringLiteral("Anzeige Löschen"), 6, 40, 128, 28);
    AddHelp(page, x, help);
    return page;
}

QWidget* TPageBand::BuildConsolePage() {
    return BuildViewPage(
        QStringLiteral("Konsole aktiv"), consoleConnect, consoleActive, consoleStatus, consoleClear,
        {QStringLiteral("Wenn aktiviert, zeigt die Konsole alle Werte und Zeichenketten an, die "),
         QStringLiteral("über Kanal 0 eingehen. Kanal 0 ist reserviert für die Konsole."),
         QStringLiteral("Zeilenumbrüche werden mit \"\\n\" erzeugt."),
         QStringLiteral(
             "Bsp: \"#0F12,3;\" (=\"12,3\") oder \"#0SEins\\n;\" (=\"Eins\" mit Umbruch)")});
}

QWidget* TPageBand::BuildTerminalPage() {
    return BuildViewPage(
        QStringLiteral("Terminal aktiv"), terminalConnect, terminalActive, terminalStatus,
        terminalClear,
        {QStringLiteral("Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen jener "),
         QStringLiteral(
             "Schnittstelle an, welche in der Schnittstellenliste an erster Stelle steht."),
         QStringLiteral("Gültige Befehle werden im rechten Fenster aufgelistet."),
         QStringLiteral(
             "Das 'x' zeigt an, dass der Befehl an ein Instrument weitergeleitet wurde.")});
}

QWidget* TPageBand::BuildInterfacePage() {
    QWidget* page = NewPage();
    int x = 4;
    Group* edit = new Group(page, QStringLiteral("Bearbeiten"), x, 100);
    portRemove = Button(edit, QStringLiteral("Entfernen"), 6, 8, 88, 28);
    portAddGroup_ = new Group(page, QStringLiteral("Schnittstelle Hinzufügen"), x, 150);
    Group* action = new Group(page, QStringLiteral("Aktion"), x, 120);
    testConnections = Button(action, QStringLiteral("Verbindungstest"), 6, 8, 108, 28);
    autoReconnect = new QCheckBox(QStringLiteral("Automatisch wieder verbinden"), action);
    autoReconnect->adjustSize();
    autoReconnect->move(8, 44);
    autoReconnect->setChecked(true);
    autoReconnect->setFocusPolicy(Qt::NoFocus);
    AddHelp(
        page, x,
        {QStringLiteral("Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem "),
         QStringLiteral("Kanalfilter werden nur Befehle mit Kanälen innerhalb der "),
         QStringLiteral("angegebenen Bereiche entgegengenommen (Eingang) und gesendet "),
         QStringLiteral("(Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar).")});
    return page;
}

}  // namespace melvort
