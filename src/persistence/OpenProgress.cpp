/*
 * Shows how far the reading of a project has come and tells the reader whether the user cancelled.
 * Step may be called as often as the reader likes, since it touches the dialog only once kStepMs
 * have passed.
 */
#include "OpenProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace melvort {
namespace {

constexpr int kSteps = 1000;

QString Translated(const char* source) {
    return QCoreApplication::translate("FileHandling", source);
}

}  // namespace

TOpenProgressDialog::TOpenProgressDialog(QWidget* parent, const QString& fileName)
    : dialog_(std::make_unique<QProgressDialog>(
          Translated(QT_TRANSLATE_NOOP("FileHandling", "„%1“ wird geöffnet …"))
              .arg(QFileInfo(fileName).fileName()),
          Translated(QT_TRANSLATE_NOOP("FileHandling", "Abbrechen")), 0, kSteps, parent)) {
    dialog_->setWindowTitle(Translated(QT_TRANSLATE_NOOP("FileHandling", "Öffnen")));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(kShowAfterMs);
    // With these two off, the dialog neither hides nor resets itself on reaching its maximum; it
    // stays until this object is destroyed.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    // The first value starts the dialog's clock for its half second.
    dialog_->setValue(0);
    sinceStep_.start();
}

TOpenProgressDialog::~TOpenProgressDialog() = default;

bool TOpenProgressDialog::Step(size_t done, size_t total) {
    if (sinceStep_.elapsed() >= kStepMs) {
        sinceStep_.restart();
        const double part = total == 0 ? 1.0 : static_cast<double>(done) / total;
        // Shows the dialog when it is due; once shown, handles the pending events.
        dialog_->setValue(std::min(kSteps - 1, static_cast<int>(part * kSteps)));
    }
    // Asked at every call, even when the bar was not moved.
    return !dialog_->wasCanceled();
}

}  // namespace melvort
