/*
 * Stores source texts on the widgets themselves as dynamic properties and derives the visible
 * words from them, so no list of widgets has to be kept. The setters store context and source
 * first and then show the result; RetranslateSourceTexts walks a widget tree and shows the stored
 * texts again in the language then installed. Text, tooltip and items of one widget share a single
 * context property, so the context set last holds for all three.
 */
#include "Retranslating.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVariant>
#include <QWidget>

namespace melvort {

QString PlainLines(QString text) {
    // The pair goes first: replacing "\r" alone would turn "a\r\nb" into "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

namespace {

constexpr char kContext[] = "sourceContext";
constexpr char kText[] = "sourceText";
constexpr char kToolTip[] = "sourceToolTip";
constexpr char kItems[] = "sourceItems";
constexpr char kNumber[] = "sourceNumber";

QString Translated(const QWidget* widget, const char* property) {
    return QCoreApplication::translate(widget->property(kContext).toByteArray().constData(),
                                       widget->property(property).toByteArray().constData());
}

void ShowText(QWidget* widget) {
    QString text = Translated(widget, kText);
    // Tests whether a number is stored, not its value, so 0 still fills the %1.
    if (const QVariant number = widget->property(kNumber); number.isValid()) {
        text = text.arg(number.toInt());
    }
    // Check boxes are covered here, being QAbstractButtons. Widgets of other kinds are left as
    // they are.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        memo->setPlainText(PlainLines(text));
    }
}

void ShowToolTip(QWidget* widget) {
    const QString text = Translated(widget, kToolTip);
    widget->setToolTip(text);
    widget->setAccessibleName(text);
}

// The items keep their order and data, so a choice stored as the index stays what it was.
void ShowItems(QComboBox* list) {
    const QByteArray context = list->property(kContext).toByteArray();
    const QList<QByteArray> sources = list->property(kItems).value<QList<QByteArray>>();
    // Stops at the shorter of the two, so with 3 sources and 5 items the last 2 keep their text.
    for (int i = 0; i < sources.size() && i < list->count(); ++i) {
        list->setItemText(i, QCoreApplication::translate(context.constData(), sources[i]));
    }
}

// Separate tests, not alternatives: one widget may carry a text and a tooltip, or a list items and
// a tooltip.
void Retranslate(QWidget* widget) {
    if (auto* list = qobject_cast<QComboBox*>(widget); list && list->property(kItems).isValid()) {
        ShowItems(list);
    }
    if (widget->property(kText).isValid()) {
        ShowText(widget);
    }
    if (widget->property(kToolTip).isValid()) {
        ShowToolTip(widget);
    }
}

}  // namespace

void SetSourceText(QWidget* widget, const char* context, const char* source) {
    // An invalid QVariant removes the property, so a number from an earlier numbered text isn't
    // filled into this one.
    widget->setProperty(kNumber, QVariant());
    widget->setProperty(kContext, QByteArray(context));
    widget->setProperty(kText, QByteArray(source));
    ShowText(widget);
}

void SetSourceText(QWidget* widget, const char* context, const char* source, int number) {
    widget->setProperty(kNumber, number);
    widget->setProperty(kContext, QByteArray(context));
    widget->setProperty(kText, QByteArray(source));
    ShowText(widget);
}

void SetSourceToolTip(QWidget* widget, const char* context, const char* source) {
    widget->setProperty(kContext, QByteArray(context));
    widget->setProperty(kToolTip, QByteArray(source));
    ShowToolTip(widget);
}

void SetSourceItems(QComboBox* list, const char* context, const std::vector<const char*>& sources) {
    QList<QByteArray> items;
    for (const char* source : sources) {
        items.append(QByteArray(source));
    }
    list->setProperty(kContext, QByteArray(context));
    list->setProperty(kItems, QVariant::fromValue(items));
    ShowItems(list);
}

void RetranslateSourceTexts(QWidget* root) {
    // findChildren returns descendants at all depths but not the root, which needs its own call.
    Retranslate(root);
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        Retranslate(widget);
    }
}

}  // namespace melvort
