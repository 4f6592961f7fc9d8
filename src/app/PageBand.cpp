#include "PageBand.h"

#include <QAbstractButton>
#include <QCoreApplication>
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

// The caption is 16 high and so ends at 88 of the band's 90 pixels. Controls have to end above 72.
constexpr int kCaptionTop = 72;
constexpr int kGroupGap = 6;

// Room between a button's caption and each of its edges.
constexpr int kCaptionPadding = 8;

// The band's widgets keep their German source texts (SetSourceText) and the least width the
// layout gives them, so that a change of language sets every text anew and widens what the
// words need. The help texts keep their lines, a combo box item its words.
constexpr char kContext[] = "melvort::TPageBand";
constexpr char kSourceLines[] = "sourceLines";
constexpr char kLeastWidth[] = "leastWidth";
constexpr int kItemSourceRole = Qt::UserRole + 1;

QString Tr(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

// A ribbon group: controls above, a small grey caption at the bottom, a line at the right.
class Group : public QWidget {
  public:
    Group(QWidget* page, const char* caption, int& x, int leastWidth)
        : QWidget(page), least_(leastWidth) {
        label_ = new QLabel(this);
        SetSourceText(label_, kContext, caption);
        label_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        QFont f = label_->font();
        f.setPointSize(8);
        label_->setFont(f);
        QPalette pal = label_->palette();
        pal.setColor(QPalette::WindowText, QColor(0x55, 0x55, 0x55));
        label_->setPalette(pal);
        line_ = new QFrame(page);
        line_->setFrameShape(QFrame::VLine);
        line_->setFrameShadow(QFrame::Sunken);
        setProperty("line", QVariant::fromValue<QObject*>(line_));
        Place(x);
    }

    void SetLeastWidth(int width) { least_ = width; }

    // Puts the group at `x`, as wide as the most of its least width, its caption and its
    // controls with the margin they have on the left; `x` moves on past it.
    void Place(int& x) {
        const int base = std::max(
            least_, label_->fontMetrics().horizontalAdvance(label_->text()) + 2 * kGroupGap);
        int left = base;
        int right = 0;
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child != label_) {
                left = std::min(left, child->x());
                right = std::max(right, child->geometry().right() + 1);
            }
        }
        const int width = std::max(base, right + std::max(left, 0));
        setGeometry(x, 0, width, TPageBand::kHeight);
        label_->setGeometry(0, kCaptionTop, width, 16);
        line_->setGeometry(x + width + kGroupGap / 2 - 1, 6, 2, TPageBand::kHeight - 12);
        x += width + kGroupGap;
    }

  private:
    QLabel* label_;
    QFrame* line_;
    int least_;
};

// The groups of a page, left to right, each as wide as it needs; a scrolled page stays
// scrolled by as much.
void PlaceGroups(QWidget* page) {
    int x = 4 - page->property("scrollOffset").toInt();
    for (QObject* child : page->children()) {
        if (auto* group = dynamic_cast<Group*>(child)) {
            group->Place(x);
        }
    }
}

// The width a button needs for its caption in the font in use.
int CaptionWidth(const QPushButton* b) {
    return b->fontMetrics().horizontalAdvance(b->text()) + 2 * kCaptionPadding;
}

// At least `least` wide, wider where the caption needs it.
void FitButton(QPushButton* b) {
    b->resize(std::max(b->property(kLeastWidth).toInt(), CaptionWidth(b)), b->height());
}

// At least `w` wide, wider where the caption needs it.
QPushButton* Button(QWidget* parent, const char* caption, int x, int y, int w, int h = 26) {
    auto* b = new QPushButton(parent);
    SetSourceText(b, kContext, caption);
    b->setProperty(kLeastWidth, w);
    b->setGeometry(x, y, w, h);
    FitButton(b);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A small button that shows only a picture; its tooltip names it.
QPushButton* IconButton(QWidget* parent, const QString& picture, const char* name, int x, int y) {
    auto* b = new QPushButton(parent);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(22, 22));
    SetSourceToolTip(b, kContext, name);
    b->setGeometry(x, y, 42, 28);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
    return b;
}

// A check box with its caption; `least` > 0 gives it a fixed place at least that wide, 0
// lets it take the size of its caption.
QCheckBox* CheckBox(QWidget* parent, const char* caption, int least) {
    auto* box = new QCheckBox(parent);
    SetSourceText(box, kContext, caption);
    box->setProperty(kLeastWidth, least);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

void FitCheckBox(QCheckBox* box) {
    const int least = box->property(kLeastWidth).toInt();
    if (least > 0) {
        box->resize(std::max(least, box->sizeHint().width()), box->height());
    } else {
        box->adjustSize();
    }
}

QLabel* Label(QWidget* parent, const char* caption) {
    auto* label = new QLabel(parent);
    SetSourceText(label, kContext, caption);
    return label;
}

QWidget* NewPage() {
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    return page;
}

// The help text's font: a size smaller than the controls', so the page leaves room for more
// groups.
QFont HelpFont(const QWidget* page) {
    QFont font = page->font();
    font.setPointSize(8);
    return font;
}

// The help text in the page's language, as wide as its longest line; its group follows.
void FitHelp(QPlainTextEdit* memo) {
    QStringList lines;
    for (const QByteArray& source : memo->property(kSourceLines).value<QByteArrayList>()) {
        lines << Tr(source.constData());
    }
    const QFontMetrics metrics(memo->font());
    int textWidth = 0;
    for (const QString& line : lines) {
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line.trimmed()));
    }
    const int memoWidth = textWidth + 16;  // the text edit's document margins
    memo->setGeometry(4, 4, memoWidth, 66);
    memo->setPlainText(lines.join(u'\n'));
    static_cast<Group*>(memo->parentWidget())->SetLeastWidth(memoWidth + 8);
}

void AddHelp(QWidget* page, int& x, const QByteArrayList& lines) {
    Group* group = new Group(page, QT_TRANSLATE_NOOP("melvort::TPageBand", "Hilfe"), x, 0);
    auto* memo = new QPlainTextEdit(group);
    memo->setFont(HelpFont(page));
    memo->setProperty(kSourceLines, QVariant::fromValue(lines));
    memo->setFrameShape(QFrame::NoFrame);
    memo->setReadOnly(true);
    memo->setEnabled(false);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x30, 0x30, 0x30));
    memo->setPalette(pal);
    memo->setObjectName(QStringLiteral("help"));
    FitHelp(memo);
}

TPageBand::ConnectButtons AddConnectGroup(QWidget* page, int& x) {
    Group* group =
        new Group(page, QT_TRANSLATE_NOOP("melvort::TPageBand", "Schnittstelle"), x, 100);
    TPageBand::ConnectButtons buttons;
    buttons.connect =
        Button(group, QT_TRANSLATE_NOOP("melvort::TPageBand", "Verbinden"), 6, 8, 88, 28);
    buttons.disconnect =
        Button(group, QT_TRANSLATE_NOOP("melvort::TPageBand", "Trennen"), 6, 40, 88, 28);
    return buttons;
}

// A check box inside a coloured frame that tells whether the page's view is active.
QCheckBox* AddActiveBox(QWidget* group, const char* caption, QFrame*& frame) {
    frame = new QFrame(group);
    frame->setGeometry(6, 8, 128, 28);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* box = CheckBox(frame, caption, 116);
    box->setGeometry(8, 4, 116, 20);
    TPageBand::SetStatusFrameColor(frame, false, false);
    return box;
}

// The frame around an active box holds it whole.
void FitActiveBox(QCheckBox* box) {
    FitCheckBox(box);
    QWidget* frame = box->parentWidget();
    frame->resize(std::max(128, box->geometry().right() + 1 + 4), frame->height());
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

TPageBand::TPageBand(QWidget* parent) : TRetranslating<QStackedWidget>(parent) {
    for (QWidget* page : {BuildRunPage(), BuildEditPage(), BuildConsolePage(), BuildTerminalPage(),
                          BuildInterfacePage()}) {
        PlaceGroups(page);
        FitContent(page);
        addWidget(page);
    }
    auto arrow = [this](Qt::ArrowType type, int step) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, step] { ScrollBy(step); });
        b->hide();
        return b;
    };
    scrollLeft = arrow(Qt::LeftArrow, -kScrollStep);
    scrollRight = arrow(Qt::RightArrow, kScrollStep);
    connect(this, &QStackedWidget::currentChanged, this, [this] { UpdateScroll(); });
    connect(replayPlay, &QPushButton::toggled, this, [this] { ShowPlayCaption(); });
    RetranslateUi();
}

// Every text of the band anew in the language installed now, then every size and place that
// follows from the texts, page by page.
void TPageBand::RetranslateUi() {
    scrollLeft->setAccessibleName(tr("Nach links"));
    scrollRight->setAccessibleName(tr("Nach rechts"));
    RetranslateSourceTexts(this);
    for (QComboBox* box : findChildren<QComboBox*>()) {
        for (int i = 0; i < box->count(); ++i) {
            const QVariant source = box->itemData(i, kItemSourceRole);
            if (source.isValid()) {
                box->setItemText(i, Tr(source.toByteArray().constData()));
            }
        }
    }
    ShowPlayCaption();
    LayOutTexts();
}

void TPageBand::ShowPlayCaption() {
    replayPlay->setText(replayPlay->isChecked() ? tr("Abspielen") : tr("Pause"));
}

void TPageBand::LayOutTexts() {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->property(kLeastWidth).isValid()) {
            FitButton(b);
        }
    }
    for (QCheckBox* box : {compileState, replayLoop, autoReconnect}) {
        FitCheckBox(box);
    }
    for (QCheckBox* box : {consoleActive, terminalActive}) {
        FitActiveBox(box);
    }
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>(QStringLiteral("help"))) {
        FitHelp(memo);
    }
    LayOutViewGroup();
    LayOutTransport();
    LayOutAddButtons();
    LayOutPortButtons();
    for (int i = 0; i < count(); ++i) {
        PlaceGroups(widget(i));
        FitContent(widget(i));
    }
    UpdateScroll();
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
    // `connected` counts only while `active` is set: off is grey even with a connection.
    QColor c = !active ? QColor(0x82, 0x82, 0x82)
                       : (connected ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0xFF, 0x00));
    // Only the frame itself is coloured, not the check box inside it.
    frame->setObjectName(QStringLiteral("statusFrame"));
    // The rule finds the frame by the object name set just before, so any other name given to the
    // frame is replaced on each call.
    frame->setStyleSheet(
        QStringLiteral("QFrame#statusFrame { border: 2px solid %1; }").arg(c.name()));
    // Keeps the colour readable as text, "#ffff00" for active but not connected, without parsing
    // the style sheet.
    frame->setProperty("statusColor", c.name());
}

QWidget* TPageBand::BuildRunPage() {
    QWidget* page = NewPage();
    int x = 4;
    runConnect = AddConnectGroup(page, x);

    Group* values = new Group(page, QT_TR_NOOP("Instrumente"), x, 100);
    resetValues = Button(values, QT_TR_NOOP("Werte löschen"), 6, 8, 88, 28);
    recordToggle = Button(values, QT_TR_NOOP("Mitschnitt"), 6, 40, 88, 28);
    recordToggle->setCheckable(true);
    recordToggle->setObjectName(QStringLiteral("recordToggle"));

    Group* manual = new Group(page, QT_TR_NOOP("Manuelle Befehle"), x, 420);
    auto addField = [manual](const char* caption, const QString& text, int left, QLineEdit*& field,
                             QPushButton*& button, QWidget*& bar, const char* name) {
        auto* label = Label(manual, caption);
        label->setGeometry(left, 6, 60, 16);
        bar = IndicatorBar(manual, left, 22, 196);
        field = new QLineEdit(text, manual);
        field->setGeometry(left, 30, 160, 26);
        field->setObjectName(QString::fromLatin1(name));
        button = new QPushButton(manual);
        button->setGeometry(left + 164, 28, 30, 30);
        button->setFocusPolicy(Qt::NoFocus);
    };
    addField(QT_TR_NOOP("Eingang"), QStringLiteral("#1F10;"), 6, receiveField, receiveButton,
             receiveBar, "receiveField");
    addField(QT_TR_NOOP("Ausgang"), QStringLiteral("#25STest;"), 214, sendField, sendButton,
             sendBar, "sendField");

    Group* view = new Group(page, QT_TR_NOOP("Anzeige"), x, 130);
    compileState = CheckBox(view, QT_TR_NOOP("Kompilierstatus"), 120);
    compileState->setGeometry(8, 12, 120, 22);
    compileState->setChecked(true);
    refreshLabel_ = Label(view, QT_TR_NOOP("Aktualisierung"));
    refreshInterval = new QComboBox(view);
    for (int ms : TConnection::kRefreshChoices) {
        refreshInterval->addItem(QStringLiteral("%1 ms").arg(ms), ms);
    }
    refreshInterval->setFocusPolicy(Qt::NoFocus);
    LayOutViewGroup();

    BuildTransport(new Group(page, QT_TR_NOOP("Wiedergabe"), x, 420));
    return page;
}

// "Aktualisierung" with its choice beside it, as long as the word is.
void TPageBand::LayOutViewGroup() {
    refreshLabel_->adjustSize();
    refreshLabel_->move(8, 44);
    refreshInterval->adjustSize();
    refreshInterval->move(refreshLabel_->x() + refreshLabel_->width() + 6, 40);
    refreshLabel_->move(
        refreshLabel_->x(),
        refreshInterval->y() + (refreshInterval->height() - refreshLabel_->height()) / 2);
}

void TPageBand::BuildTransport(QWidget* group) {
    replayGroup = group;
    // Its caption follows the state (ShowPlayCaption).
    replayPlay = Button(group, QT_TR_NOOP("Pause"), 6, 8, 76, 28);
    replayPlay->setCheckable(true);  // checked: paused
    replayPlay->setObjectName(QStringLiteral("replayPlay"));
    replaySpeed = new QComboBox(group);
    const std::pair<const char*, double> speeds[] = {{"0,1×", 0.1}, {"0,5×", 0.5}, {"1×", 1},
                                                     {"2×", 2},     {"10×", 10},   {"100×", 100}};
    for (const auto& [caption, speed] : speeds) {
        replaySpeed->addItem(QString::fromUtf8(caption), speed);
    }
    const char* fastest = QT_TR_NOOP("so schnell wie möglich");
    replaySpeed->addItem(tr(fastest), 0.0);
    replaySpeed->setItemData(replaySpeed->count() - 1, QByteArray(fastest), kItemSourceRole);
    replaySpeed->setCurrentIndex(2);
    replaySpeed->setFocusPolicy(Qt::NoFocus);
    replayLoop = CheckBox(group, QT_TR_NOOP("Schleife"), 0);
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
    LayOutTransport();
    ShowTransport(false);
}

// The speed as wide as its longest choice, "Schleife" after it.
void TPageBand::LayOutTransport() {
    replaySpeed->adjustSize();
    replaySpeed->move(88, 9);
    replayLoop->adjustSize();
    replayLoop->move(replaySpeed->x() + replaySpeed->width() + 8, 13);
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
    Group* edit = new Group(page, QT_TR_NOOP("Bearbeiten"), x, 100);
    editRemove = Button(edit, QT_TR_NOOP("Entfernen"), 6, 8, 88, 28);
    undoButton = IconButton(edit, QStringLiteral(":/icons/rueckgaengig.png"),
                            QT_TR_NOOP("Rückgängig"), 6, 40);
    redoButton = IconButton(edit, QStringLiteral(":/icons/wiederholen.png"),
                            QT_TR_NOOP("Wiederholen"), 52, 40);
    editAddGroup_ = new Group(page, QT_TR_NOOP("Instrumente Hinzufügen"), x, 100);
    Group* tools = new Group(page, QT_TR_NOOP("Hilfsmittel"), x, 100);
    channelList = Button(tools, QT_TR_NOOP("Kanalliste"), 6, 8, 88, 28);
    background = Button(tools, QT_TR_NOOP("Hintergrund"), 6, 40, 88, 28);
    return page;
}

void TPageBand::SetElementCaptions(const QStringList& captions) {
    for (QPushButton* b : addButtons) {
        delete b;
    }
    addButtons.clear();
    for (const QString& caption : captions) {
        auto* b = new QPushButton(editAddGroup_);
        SetSourceText(b, "melvort::TElementClass", caption.toUtf8().constData());
        b->setProperty(kLeastWidth, kAddButtonWidth);
        b->setFocusPolicy(Qt::NoFocus);
        addButtons.push_back(b);
    }
    LayOutAddButtons();
    PlaceGroups(editAddGroup_->parentWidget());
    FitContent(editAddGroup_->parentWidget());
    UpdateScroll();
}

// Two rows, each button as wide as its caption needs (at least kAddButtonWidth), in class
// order within each row. The first row takes as many buttons, in class order, as keeps the
// wider row narrowest; where moving buttons between the rows (the first staying in the first
// row, the last in the second) makes the wider row narrower still, they move, so the page
// stays within the window as classes are added. The narrower row's buttons then share out
// the difference, so both rows end at one edge.
void TPageBand::LayOutAddButtons() {
    constexpr int kLeft = 4;
    constexpr int kGap = 2;
    const int n = static_cast<int>(addButtons.size());
    for (QPushButton* b : addButtons) {
        b->setGeometry(0, 0, 0, 28);
        FitButton(b);
    }
    // The rows' widths when the buttons in `firstRow` (a bit per button) take the first row.
    auto rowWidths = [this, n](uint32_t firstRow) {
        int first = -kGap;
        int second = -kGap;
        for (int i = 0; i < n; ++i) {
            (firstRow >> i & 1u ? first : second) +=
                addButtons[static_cast<size_t>(i)]->width() + kGap;
        }
        return std::pair(std::max(first, 0), std::max(second, 0));
    };
    auto wider = [&](uint32_t firstRow) {
        const auto [first, second] = rowWidths(firstRow);
        return std::max(first, second);
    };
    auto prefix = [](int k) { return k >= 32 ? ~0u : (1u << k) - 1; };
    uint32_t best = prefix((n + 1) / 2);
    for (int k = 0; k <= n; ++k) {
        if (wider(prefix(k)) < wider(best)) {
            best = prefix(k);
        }
    }
    // Few enough buttons to try every way of sharing them out.
    if (n >= 2 && n <= 20) {
        const uint32_t last = 1u << (n - 1);
        for (uint32_t firstRow = 1; firstRow < last; firstRow += 2) {
            if (wider(firstRow) < wider(best)) {
                best = firstRow;
            }
        }
    }
    const int width = wider(best);
    auto place = [&](bool firstRowWanted, int top) {
        std::vector<QPushButton*> row;
        for (int i = 0; i < n; ++i) {
            if (((best >> i & 1u) != 0) == firstRowWanted) {
                row.push_back(addButtons[static_cast<size_t>(i)]);
            }
        }
        const int count = static_cast<int>(row.size());
        if (count == 0) {
            return;
        }
        const auto [first, second] = rowWidths(best);
        const int spare = width - (firstRowWanted ? first : second);
        int x = kLeft;
        for (int i = 0; i < count; ++i) {
            QPushButton* b = row[static_cast<size_t>(i)];
            const int share = spare / count + (i < spare % count ? 1 : 0);
            b->setGeometry(x, top, b->width() + share, 28);
            b->show();
            x += b->width() + kGap;
        }
    };
    place(true, 6);
    place(false, 38);
}

void TPageBand::SetPortCaptions(const QStringList& captions) {
    for (QPushButton* b : portAddButtons) {
        delete b;
    }
    portAddButtons.clear();
    QFont small = portAddGroup_->font();
    small.setPointSize(8);
    for (const QString& caption : captions) {
        auto* b = new QPushButton(portAddGroup_);
        SetSourceText(b, "PortClass", caption.toUtf8().constData());
        b->setFont(small);
        b->setFocusPolicy(Qt::NoFocus);
        portAddButtons.push_back(b);
    }
    LayOutPortButtons();
    PlaceGroups(portAddGroup_->parentWidget());
    FitContent(portAddGroup_->parentWidget());
    UpdateScroll();
}

// Small buttons, as a ribbon stacks them: three to a column in the size of the group
// captions, each column as wide as its widest caption needs, so that six kinds take two
// columns and the page still shows every button at the default window size.
void TPageBand::LayOutPortButtons() {
    constexpr int kRows = 3;
    constexpr int kTop = 5;
    constexpr int kHeight = 21;
    constexpr int kStep = kHeight + 1;
    constexpr int kMargin = 2;
    const int n = static_cast<int>(portAddButtons.size());
    int left = kMargin;
    for (int first = 0; first < n; first += kRows) {
        int width = 0;
        const int end = std::min(first + kRows, n);
        for (int i = first; i < end; ++i) {
            const QPushButton* b = portAddButtons[static_cast<size_t>(i)];
            width = std::max(width, b->fontMetrics().horizontalAdvance(b->text()) + 12);
        }
        for (int i = first; i < end; ++i) {
            QPushButton* b = portAddButtons[static_cast<size_t>(i)];
            b->setGeometry(left, kTop + (i - first) * kStep, width, kHeight);
            b->show();
        }
        left += width + kMargin;
    }
}

// The console and terminal pages: connect buttons, the active check box in its status frame
// with "Anzeige Löschen", and the help text.
QWidget* TPageBand::BuildViewPage(const char* activeCaption, ConnectButtons& connectButtons,
                                  QCheckBox*& active, QFrame*& status, QPushButton*& clear,
                                  const QByteArrayList& help) {
    QWidget* page = NewPage();
    int x = 4;
    connectButtons = AddConnectGroup(page, x);
    Group* view = new Group(page, QT_TR_NOOP("Anzeige"), x, 140);
    active = AddActiveBox(view, activeCaption, status);
    clear = Button(view, QT_TR_NOOP("Anzeige Löschen"), 6, 40, 128, 28);
    AddHelp(page, x, help);
    return page;
}

QWidget* TPageBand::BuildConsolePage() {
    return BuildViewPage(
        QT_TR_NOOP("Konsole aktiv"), consoleConnect, consoleActive, consoleStatus, consoleClear,
        {QT_TR_NOOP("Wenn aktiviert, zeigt die Konsole alle Werte und Zeichenketten an, die "),
         QT_TR_NOOP("über Kanal 0 eingehen. Kanal 0 ist reserviert für die Konsole."),
         QT_TR_NOOP("Zeilenumbrüche werden mit \"\\n\" erzeugt."),
         QT_TR_NOOP("Bsp: \"#0F12,3;\" (=\"12,3\") oder \"#0SEins\\n;\" (=\"Eins\" mit Umbruch)")});
}

QWidget* TPageBand::BuildTerminalPage() {
    return BuildViewPage(
        QT_TR_NOOP("Terminal aktiv"), terminalConnect, terminalActive, terminalStatus,
        terminalClear,
        {QT_TR_NOOP("Wenn aktiviert, zeigt das Terminal alle eingehenden Zeichen jener "),
         QT_TR_NOOP("Schnittstelle an, welche in der Schnittstellenliste an erster Stelle steht."),
         QT_TR_NOOP("Gültige Befehle werden im rechten Fenster aufgelistet."),
         QT_TR_NOOP("Das 'x' zeigt an, dass der Befehl an ein Instrument weitergeleitet wurde.")});
}

QWidget* TPageBand::BuildInterfacePage() {
    QWidget* page = NewPage();
    int x = 4;
    Group* edit = new Group(page, QT_TR_NOOP("Bearbeiten"), x, 100);
    portRemove = Button(edit, QT_TR_NOOP("Entfernen"), 6, 8, 88, 28);
    portAddGroup_ = new Group(page, QT_TR_NOOP("Schnittstelle Hinzufügen"), x, 150);
    Group* action = new Group(page, QT_TR_NOOP("Aktion"), x, 120);
    testConnections = Button(action, QT_TR_NOOP("Verbindungstest"), 6, 8, 108, 28);
    autoReconnect = CheckBox(action, QT_TR_NOOP("Automatisch wieder verbinden"), 0);
    autoReconnect->adjustSize();
    autoReconnect->move(8, 44);
    autoReconnect->setChecked(true);
    AddHelp(page, x,
            {QT_TR_NOOP("Es können mehrere Schnittstellen eingerichtet werden. Bei aktiviertem "),
             QT_TR_NOOP("Kanalfilter werden nur Befehle mit Kanälen innerhalb der "),
             QT_TR_NOOP("angegebenen Bereiche entgegengenommen (Eingang) und gesendet "),
             QT_TR_NOOP("(Ausgang). Kanal #0 bis #49 sind Broadcast-Kanäle (nicht filterbar).")});
    return page;
}

}  // namespace melvort
