#pragma once

#include <QPointer>
#include <QWidget>

#include "core/FontSpec.h"
#include "properties/Retranslating.h"

class QAction;
class QMenu;

namespace melvort {

// The run page form: fills the main window's sheet area and carries the sheets (each at
// 0, 0, full width, height less 21) and, in the bottom 21 pixels, the sheet tab strip. It
// owns the two popup menus of edit mode and sees every key first: edit mode may consume it,
// otherwise Ctrl+S and Ctrl+O reach the save and open hooks.
class TRunSheet : public TRetranslating<QWidget> {
    Q_OBJECT
  public:
    static constexpr TColor EditPageColor = 0xD2EAEC;
    static constexpr TColor RunPageColor = 0xE9DCD1;

    explicit TRunSheet(QWidget* parent = nullptr);
    ~TRunSheet() override;

    // The element menu ("Nach Vorne", "Nach Hinten", "Kopieren", "Einfügen", "Löschen") and
    // the background menu ("Einfügen"). Opened by edit mode, never by themselves.
    QMenu* ElementMenu() const { return elementMenu_; }
    QMenu* BackgroundMenu() const { return backgroundMenu_; }
    QAction* MenuItem_ToFront = nullptr;
    QAction* MenuItem_ToBack = nullptr;
    QAction* MenuItem_Copy = nullptr;
    QAction* MenuItem_Paste = nullptr;
    QAction* MenuItem_Del = nullptr;
    QAction* MenuItem_Paste1 = nullptr;

    // Background by mode: edit colour or run colour.
    void SetModeColor(bool editMode);

    // Places the sheet tab strip in the bottom strip and keeps it there.
    void SetTabStrip(QWidget* strip);
    QWidget* TabStrip() const { return tabStrip_; }

    // The key handler: edit mode first, then Ctrl+S and Ctrl+O. True when the key was used.
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);

  protected:
    void RetranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void LayoutChildren();

    QMenu* elementMenu_;
    QMenu* backgroundMenu_;
    QPointer<QWidget> tabStrip_;
    // The key press being passed up the widget chain, so it is handled once only.
    const QEvent* keyEvent_ = nullptr;
    QPointer<QObject> keyReceiver_;
};

}  // namespace melvort
