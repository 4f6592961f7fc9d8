#pragma once

#include <QEvent>

class QWidget;

namespace melvort {

// A widget whose texts follow the language the user picks while the program runs. The class
// derives from TRetranslating<QWidget> (or any other widget class), sets every text it shows
// in RetranslateUi, and calls RetranslateUi once from its own constructor. Installing or
// removing a translator sends each widget QEvent::LanguageChange; this base then calls
// RetranslateUi again, so the texts are set in one place only.
template <class Base>
class TRetranslating : public Base {
  public:
    using Base::Base;

  protected:
    virtual void RetranslateUi() = 0;

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            RetranslateUi();
        }
        Base::changeEvent(event);
    }
};

// For the many small labels, buttons and check boxes that helper functions make, where a
// RetranslateUi would have to keep a pointer to each: the widget keeps its German source text
// and the context it is translated in (the class that says it, "melvort::TPageBand"; mark the
// text with QT_TR_NOOP or QT_TRANSLATE_NOOP so that lupdate finds it). It shows the text
// translated at once, and RetranslateSourceTexts sets it anew.
void SetSourceText(QWidget* widget, const char* context, const char* source);
// The same for the tooltip, which is also the widget's accessible name (icon buttons).
void SetSourceToolTip(QWidget* widget, const char* context, const char* source);
// Sets the text and tooltip of `root` and of every widget inside it that has a source text,
// in the language installed now.
void RetranslateSourceTexts(QWidget* root);

}  // namespace melvort
