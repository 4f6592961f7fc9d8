#include "Retranslating.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace melvort {
namespace {

constexpr char kContext[] = "sourceContext";
constexpr char kText[] = "sourceText";
constexpr char kToolTip[] = "sourceToolTip";

QString Translated(const QWidget* widget, const char* property) {
    return QCoreApplication::translate(widget->property(kContext).toByteArray().constData(),
                                       widget->property(property).toByteArray().constData());
}

void ShowText(QWidget* widget) {
    const QString text = Translated(widget, kText);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    }
}

void ShowToolTip(QWidget* widget) {
    const QString text = Translated(widget, kToolTip);
    widget->setToolTip(text);
    widget->setAccessibleName(text);
}

void Retranslate(QWidget* widget) {
    if (widget->property(kText).isValid()) {
        ShowText(widget);
    }
    if (widget->property(kToolTip).isValid()) {
        ShowToolTip(widget);
    }
}

}  // namespace

void SetSourceText(QWidget* widget, const char* context, const char* source) {
    widget->setProperty(kContext, QByteArray(context));
    widget->setProperty(kText, QByteArray(source));
    ShowText(widget);
}

void SetSourceToolTip(QWidget* widget, const char* context, const char* source) {
    widget->setProperty(kContext, QByteArray(context));
    widget->setProperty(kToolTip, QByteArray(source));
    ShowToolTip(widget);
}

void RetranslateSourceTexts(QWidget* root) {
    Retranslate(root);
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        Retranslate(widget);
    }
}

}  // namespace melvort
