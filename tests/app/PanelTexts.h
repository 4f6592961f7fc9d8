#pragma once

// The texts of the property panel shown now, for the language tests.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

#include "elements/Workspace.h"
#include "properties/PropertyEditor.h"

namespace melvort {

// Every text of the shown panel's rows: labels, check boxes, buttons, descriptions and list
// items.
inline QStringList PanelTexts() {
    QStringList texts;
    for (TEEEintrag* row : WS().Panel.ShownListing()->Entries) {
        for (QWidget* w : row->findChildren<QWidget*>()) {
            if (auto* label = qobject_cast<QLabel*>(w)) {
                texts << label->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                texts << button->text();
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
                texts << memo->toPlainText();
            } else if (auto* list = qobject_cast<QComboBox*>(w)) {
                for (int i = 0; i < list->count(); ++i) {
                    texts << list->itemText(i);
                }
            }
        }
    }
    return texts;
}

}  // namespace melvort
