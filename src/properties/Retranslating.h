#pragma once

#include <QEvent>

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

}  // namespace melvort
