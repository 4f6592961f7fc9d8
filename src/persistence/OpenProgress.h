#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstddef>
#include <memory>

class QProgressDialog;
class QWidget;

namespace melvort {

// What opening a project shows while the file is read: told how far the read got, it answers
// whether to go on. Tests put in their own.
class TOpenProgress {
  public:
    virtual ~TOpenProgress() = default;
    virtual bool Step(size_t done, size_t total) = 0;
};

// A progress dialog that appears once an open has taken half a second and is likely to take
// longer, with "Abbrechen". It is application-modal: while it is up, the events that keep the
// window painted are handled, and no input reaches the window behind it.
class TOpenProgressDialog : public TOpenProgress {
  public:
    static constexpr int kShowAfterMs = 500;
    // The dialog is looked at no more often than this, so a quick step costs a clock read.
    static constexpr int kStepMs = 40;

    TOpenProgressDialog(QWidget* parent, const QString& fileName);
    ~TOpenProgressDialog() override;

    bool Step(size_t done, size_t total) override;
    QProgressDialog& Dialog() const { return *dialog_; }

  private:
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer sinceStep_;
};

}  // namespace melvort
