#include "RunSheet.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "elements/EditMode.h"
#include "elements/Sheet.h"
#include "elements/Workspace.h"
#include "properties/QtConvert.h"

namespace melvort {
namespace {

// A text field with the focus takes every key typed into it: letters, Return, Delete, the
// arrows and the clipboard keys. Edit mode must not take them away.
bool TakesTyping(const QWidget* widget) {
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        return !line->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        return !text->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

}  // namespace

TRunSheet::TRunSheet(QWidget* parent) : TRetranslating<QWidget>(parent) {
    WS().RunSheet = this;
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Segoe UI")));
    SetModeColor(true);

    elementMenu_ = new QMenu(this);
    MenuItem_ToFront = elementMenu_->addAction(QString(), [] { MenuToFront(); });
    MenuItem_ToBack = elementMenu_->addAction(QString(), [] { MenuToBack(); });
    elementMenu_->addSeparator();
    MenuItem_Copy = elementMenu_->addAction(QString(), [] { MenuCopy(); });
    MenuItem_Paste = elementMenu_->addAction(QString(), [] { MenuPaste(); });
    elementMenu_->addSeparator();
    MenuItem_Del = elementMenu_->addAction(QString(), [] { MenuDelete(); });

    backgroundMenu_ = new QMenu(this);
    MenuItem_Paste1 = backgroundMenu_->addAction(QString(), [] { MenuPaste(); });
    RetranslateUi();

    qApp->installEventFilter(this);
}

void TRunSheet::RetranslateUi() {
    MenuItem_ToFront->setText(tr("Nach Vorne"));
    MenuItem_ToBack->setText(tr("Nach Hinten"));
    MenuItem_Copy->setText(tr("Kopieren"));
    MenuItem_Paste->setText(tr("Einfügen"));
    MenuItem_Del->setText(tr("Löschen"));
    MenuItem_Paste1->setText(tr("Einfügen"));
}

TRunSheet::~TRunSheet() {
    qApp->removeEventFilter(this);
    // The sheets go first, while the workspace still knows this form.
    // A copy of the list: each deletion changes the children.
    const QList<TSheet*> sheets = findChildren<TSheet*>(QString(), Qt::FindDirectChildrenOnly);
    for (TSheet* sheet : sheets) {
        delete sheet;
    }
    if (HasWorkspace() && WS().RunSheet == this) {
        WS().RunSheet = nullptr;
    }
}

void TRunSheet::SetModeColor(bool editMode) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(editMode ? EditPageColor : RunPageColor));
    setPalette(p);
}

void TRunSheet::SetTabStrip(QWidget* strip) {
    tabStrip_ = strip;
    if (strip != nullptr) {
        strip->setParent(this);
        strip->show();
    }
    LayoutChildren();
}

void TRunSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void TRunSheet::LayoutChildren() {
    for (QObject* child : children()) {
        if (auto* sheet = qobject_cast<TSheet*>(child)) {
            sheet->FitToHost();
        }
    }
    if (tabStrip_) {
        tabStrip_->setGeometry(0, height() - TSheet::TabStripSpace, width(),
                               TSheet::TabStripSpace - 1);
    }
}

bool TRunSheet::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    if (EditKeyDown(key, modifiers)) {
        return true;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        Workspace& ws = WS();
        if (key == Qt::Key_S && ws.SaveProject) {
            ws.SaveProject();
            return true;
        }
        if (key == Qt::Key_O && ws.OpenProject) {
            ws.OpenProject();
            return true;
        }
    }
    return false;
}

// Key preview: a key press for this form or any widget on it comes here before the widget
// sees it, unless a text field has it. An unused press travels up the parent chain and passes the
// filter again at every step; those repeats are recognised and let through.
bool TRunSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        keyEvent_ = nullptr;
        keyReceiver_ = nullptr;
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    // isAncestorOf counts a widget as its own ancestor.
    if (!isAncestorOf(widget)) {
        return false;
    }
    const bool passingUp = event == keyEvent_ && keyReceiver_ && keyReceiver_ != watched &&
                           keyReceiver_->isWidgetType() &&
                           widget->isAncestorOf(static_cast<QWidget*>(keyReceiver_.data()));
    keyEvent_ = event;
    keyReceiver_ = watched;
    if (passingUp || TakesTyping(widget)) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    return HandleKey(key->key(), key->modifiers());
}

}  // namespace melvort
